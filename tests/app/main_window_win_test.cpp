/*
 * Drives the real Win32 player windows built by createPlayerWindows and runPlayer on the test
 * thread. It checks placement, child layout, wheel handling, colours, saving on close and each
 * start-up failure path. The MainWindow fixture fills a Player with a small quiz, creates its
 * windows and later drains the message queue, so each test starts with a live main window and no
 * saved-answers file. QuestionPaneRefused hooks window creation to make the question pane fail,
 * and MessageBoxCloser dismisses the error boxes that start-up shows, so the failure tests run
 * unattended. Tests that unregister the window class register it again before they end, because
 * later tests rely on it.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/main_layout.h"
#include "app/main_window_win.h"
#include "app/player_win.h"
#include "questions/saved_answers_win.h"
#include "support/message_box_closer_win.h"

namespace varlo {
namespace {

class MainWindow : public ::testing::Test {
protected:
    // The number of questions is fixed before SetUp runs, so a derived fixture chooses the quiz
    // size through this argument.
    explicit MainWindow(int questions = 3) : questions_(questions) {}

    // Registered once for every suite of this file.
    static void SetUpTestSuite() {
        WNDCLASSEXA known{sizeof known};
        // Registering the same class twice fails, so registration is attempted only when the class
        // is not yet known to the module.
        if (!GetClassInfoExA(GetModuleHandleA(nullptr), kMainWindowClass, &known)) {
            ASSERT_TRUE(registerMainWindowClass(GetModuleHandleA(nullptr)));
        }
    }

    void SetUp() override {
        player_ = std::make_unique<Player>();
        QuizState& quiz = player_->quiz;
        copyText(quiz.title, kTextSize, "Mon quiz \xe0 moi");
        copyText(quiz.footerText, kFooterTextSize, "pied de page");
        // The count is set before the questions are appended, and question j gets answers[j % 3]
        // as its expected answer.
        quiz.questionCount = questions_;
        const char* const answers[] = {"Paris", "Rome", "Oslo"};
        for (int j = 0; j < questions_; ++j) appendQuestion(quiz, answers[j % 3], "", "Capitale ?");
        // Removes any file left by an earlier test, so the close test reads only what this window
        // wrote.
        DeleteFileA(savedAnswersPath().c_str());
        windows_ = createPlayerWindows(GetModuleHandleA(nullptr), *player_);
        ASSERT_NE(windows_.main, nullptr);
    }

    void TearDown() override {
        player_.reset();  // the player's own teardown
        MSG message;
        // Messages left in the queue, such as the quit request posted on close, are removed
        // without being dispatched, so they cannot reach the next test's windows.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        DeleteFileA(savedAnswersPath().c_str());
    }

    // A child's place in the main window's client area.
    RECT placeOf(HWND child) const {
        RECT r{};
        GetWindowRect(child, &r);
        // The window rectangle is in screen coordinates. Mapping its two corners into the main
        // window's client coordinates makes it comparable with the MainRect values of the layout
        // functions.
        MapWindowPoints(nullptr, windows_.main, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    void expectLayout(int w, int h) const {
        struct Case {
            HWND child;
            MainRect expected;
        };
        // These use the same formulas as questionPaneRect, headerPaneRect and footerRect, written
        // from the client size, so the real children can be checked at any size.
        const Case cases[] = {
            {windows_.questions, {5, 50, w - 11, h - 68}},
            {windows_.header, {5, 2, w - 11, 49}},
            {GetDlgItem(windows_.main, kFooterLabelId), {w - 145, h - 16, 150, 15}},
        };
        for (const Case& c : cases) {
            const RECT r = placeOf(c.child);
            EXPECT_EQ((MainRect{r.left, r.top, r.right - r.left, r.bottom - r.top}), c.expected);
        }
    }

    SIZE clientSize() const {
        RECT client{};
        GetClientRect(windows_.main, &client);
        // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
        return {client.right, client.bottom};
    }

    // Dispatches everything queued for this thread, so messages posted by a handler, such as a
    // scroll request, take effect before the test looks.
    static void pump() {
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }

    int questions_;
    std::unique_ptr<Player> player_;
    // Handles of the main window and its two panes as returned by createPlayerWindows. The failure
    // tests expect every member to be null when creation fails.
    PlayerWindows windows_;
};

// Sixty text questions: 1505 pixels of content, more than the pane shows.
class MainWindowLongQuiz : public MainWindow {
protected:
    MainWindowLongQuiz() : MainWindow(60) {}
};

// Refuses to make the question pane (the only child of the main window with
// scroll bars) while it is installed, as when the system is out of windows.
class QuestionPaneRefused {
public:
    // The hook is local to the current thread, so only windows this test creates can be refused. A
    // null handle means it could not be installed, which installed() reports.
    QuestionPaneRefused() : hook_(SetWindowsHookExA(WH_CBT, refuse, nullptr, GetCurrentThreadId())) {}
    ~QuestionPaneRefused() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    QuestionPaneRefused(const QuestionPaneRefused&) = delete;
    QuestionPaneRefused& operator=(const QuestionPaneRefused&) = delete;
    bool installed() const { return hook_ != nullptr; }

private:
    // Returning nonzero for HCBT_CREATEWND makes the system abort that window's creation, so the
    // creating call gets no window. Every other event is passed down the chain.
    static LRESULT CALLBACK refuse(int code, WPARAM window, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            const CREATESTRUCTA& made = *reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
            char parentClass[32] = {};
            // A window without a parent leaves the class name empty, so only children of the main
            // window can match.
            if (made.hwndParent) GetClassNameA(made.hwndParent, parentClass, sizeof parentClass);
            const LONG scrollBars = WS_VSCROLL | WS_HSCROLL;
            // Both scroll bars must be in the style, so a child with only one of them is still
            // made.
            if ((made.style & scrollBars) == scrollBars && std::string(parentClass) == kMainWindowClass) return 1;
        }
        return CallNextHookEx(nullptr, code, window, lParam);
    }
    HHOOK hook_;
};

TEST_F(MainWindow, OpensCentredAt930By600WithBothPanesAndTheFooter) {
    char className[32] = {};
    GetClassNameA(windows_.main, className, sizeof className);
    EXPECT_STREQ(className, "Varlo");
    char caption[64] = {};
    GetWindowTextA(windows_.main, caption, sizeof caption);
    EXPECT_STREQ(caption, "Mon quiz \xe0 moi");
    EXPECT_TRUE(IsWindowVisible(windows_.main));
    EXPECT_TRUE(IsWindowVisible(windows_.questions));
    EXPECT_TRUE(IsWindowVisible(windows_.header));
    EXPECT_EQ(player_->windows.questions, windows_.questions);
    EXPECT_EQ(player_->windows.header, windows_.header);
    // The quiz keeps the pane handles in another type, so they are cast back before comparing.
    EXPECT_EQ(reinterpret_cast<HWND>(player_->quiz.questionPane), windows_.questions);
    EXPECT_EQ(reinterpret_cast<HWND>(player_->quiz.headerPane), windows_.header);
    // Each pane was handed its own state.
    EXPECT_EQ(player_->questions.window, windows_.questions);
    EXPECT_EQ(player_->questions.header, windows_.header);
    // Looking up the state from the pane handle must give back the player's own questions state.
    EXPECT_EQ(questionPaneState(windows_.questions), &player_->questions);

    RECT desktop{};
    RECT own{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(windows_.main, &own);
    EXPECT_EQ(own.right - own.left, 930);
    EXPECT_EQ(own.bottom - own.top, 600);
    // The expected position halves the spare room with integer division, as centredOrigin does.
    EXPECT_EQ(own.left, desktop.left + (desktop.right - desktop.left - 930) / 2);
    EXPECT_EQ(own.top, desktop.top + (desktop.bottom - desktop.top - 600) / 2);

    const SIZE client = clientSize();
    expectLayout(client.cx, client.cy);
    HWND footer = GetDlgItem(windows_.main, kFooterLabelId);
    char text[64] = {};
    GetWindowTextA(footer, text, sizeof text);
    EXPECT_STREQ(text, "pied de page");
    // The footer label must be using the stock GUI font. Comparing handles is enough because
    // GetStockObject returns the same stock object each time.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(footer, WM_GETFONT, 0, 0)),
              static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    // The question pane was built from the quiz.
    EXPECT_NE(GetDlgItem(windows_.questions, 4003), nullptr);
}

TEST_F(MainWindow, ResizingMovesThePanesAndMinimisingLeavesThem) {
    // SWP_NOMOVE keeps the position, so only the size changes, and the WM_SIZE this causes lays
    // the children out again.
    SetWindowPos(windows_.main, nullptr, 0, 0, 700, 450, SWP_NOZORDER | SWP_NOMOVE);
    const SIZE client = clientSize();
    expectLayout(client.cx, client.cy);

    // A minimised WM_SIZE reports a tiny size, yet the children must keep the layout of the client
    // size read before it.
    SendMessageA(windows_.main, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(160, 30));
    expectLayout(client.cx, client.cy);
}

TEST_F(MainWindow, OneWheelNotchBecomesAScrollRequestToTheQuestionPane) {
    struct Case {
        WORD delta;
        WPARAM request;  // 0: nothing posted
    };
    // The deltas are WORDs: 120 is one notch up and 0xFF88 is -120, one notch down. Two notches
    // (240, and 0xFF10 = -240) and a partial turn of 30 post nothing, so only an exact single
    // notch is forwarded.
    for (const Case c : {Case{120, 501}, Case{0xFF88, 500}, Case{240, 0}, Case{0xFF10, 0}, Case{30, 0}}) {
        SendMessageA(windows_.main, WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), 0);
        MSG message{};
        // The request is posted rather than sent, so it waits in the queue. The filter takes only
        // WM_VSCROLL for the question pane and removes it before the next case.
        const BOOL posted = PeekMessageA(&message, windows_.questions, WM_VSCROLL, WM_VSCROLL, PM_REMOVE);
        EXPECT_EQ(posted != FALSE, c.request != 0) << c.delta;
        if (posted) {
            EXPECT_EQ(message.wParam, c.request) << c.delta;
            EXPECT_EQ(message.lParam, 0);
        }
    }
}

TEST_F(MainWindowLongQuiz, OneWheelNotchOverTheQuestionPaneScrollsFiftyPixels) {
    // The pane takes the turn itself; its parent, the main window, must not
    // get the same turn a second time.
    struct Case {
        WORD delta;
        int position;
    };
    ASSERT_EQ(GetScrollPos(windows_.questions, SB_VERT), 0);
    // From 0, two notches down reach 50 then 100, one notch up returns to 50, and the double turns
    // leave it there. If the parent also handled the turn, the first notch would already reach
    // 100.
    for (const Case c : {Case{0xFF88, 50}, Case{0xFF88, 100}, Case{120, 50}, Case{240, 50}, Case{0xFF10, 50}}) {
        SendMessageA(windows_.questions, WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), 0);
        // Any request the handling posts is dispatched before the position is read.
        pump();
        EXPECT_EQ(GetScrollPos(windows_.questions, SB_VERT), c.position) << c.delta;
    }
    // Over the main window itself a notch scrolls the same 50 pixels.
    SendMessageA(windows_.main, WM_MOUSEWHEEL, MAKEWPARAM(0, 0xFF88), 0);
    pump();
    EXPECT_EQ(GetScrollPos(windows_.questions, SB_VERT), 100);
}

TEST_F(MainWindow, FooterHasItsOwnBrush) {
    HDC dc = GetDC(windows_.main);
    auto colourFor = [&](HWND control) {
        // WM_CTLCOLORSTATIC is sent with a device context and the control, and the handler's
        // return value is the brush it picks for that control.
        return reinterpret_cast<HBRUSH>(SendMessageA(windows_.main, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(control)));
    };
    HBRUSH footer = colourFor(GetDlgItem(windows_.main, kFooterLabelId));
    LOGBRUSH info{};
    ASSERT_NE(GetObjectA(footer, sizeof info, &info), 0);
    // The colour is read back from the brush through GetObjectA, so the test checks the colour
    // rather than a particular handle.
    EXPECT_EQ(info.lbColor, RGB(212, 208, 200));
    // The header gets a null result, so no brush is picked for it here.
    EXPECT_EQ(colourFor(windows_.header), nullptr);
    ReleaseDC(windows_.main, dc);
}

TEST_F(MainWindow, ClosingSavesTheAnswersBeforeThePaneGoes) {
    // Puts Rome into control 4002. The saved file then holds one CRLF-ended line per question,
    // with Rome on the second line and the other two lines empty.
    SetDlgItemTextA(windows_.questions, 4002, "Rome");
    // WM_CLOSE is sent rather than posted, so saving and destroying the pane finish before the
    // file is read.
    SendMessageA(windows_.main, WM_CLOSE, 0, 0);

    std::ifstream saved(savedAnswersPath(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "\r\nRome\r\n\r\n");
    EXPECT_FALSE(IsWindow(windows_.questions));
    // Both records of the pane are cleared, so nothing later can use the destroyed handle.
    EXPECT_EQ(player_->windows.questions, nullptr);
    EXPECT_EQ(player_->questions.window, nullptr);
    EXPECT_TRUE(IsWindow(windows_.main));  // destroyed only at teardown
    MSG message{};
    // Closing posts WM_QUIT for the message loop; otherwise TearDown would drain it unseen.
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(MainWindow, StartUpTellsThePlayerWhenItsWindowCannotBeMade) {
    // The class is registered already, so a second start cannot register it.
    std::string message;
    int result = -1;
    {
        // The closer dismisses the box titled Varlo that runPlayer shows and keeps its text, so
        // the call returns instead of waiting for an answer.
        testing::MessageBoxCloser closer("Varlo");
        result = runPlayer(GetModuleHandleA(nullptr), nullptr);
        message = closer.text();
    }
    // Failing to register is reported with a box but returns 0, unlike the pane failure further
    // down.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(message, "Erreur dans la cr\xe9"
                       "ation de la fen\xea"
                       "tre principale");
    // Nothing of the running player was touched.
    EXPECT_TRUE(IsWindow(windows_.questions));
    // The failed start left the player created in SetUp and its windows as they were.
    EXPECT_EQ(player_->windows.questions, windows_.questions);
}

TEST_F(MainWindow, AFailedPaneLeavesNoWindowAndNoQuitRequest) {
    // The fixture's window is destroyed first, so FindWindowA below can only find a window that
    // the failed call left behind.
    DestroyWindow(windows_.main);
    pump();
    PlayerWindows none;
    const auto other = std::make_unique<Player>();
    {
        QuestionPaneRefused refused;
        ASSERT_TRUE(refused.installed());
        // With the pane refused, createPlayerWindows must return only null handles, clear the
        // player's header records, leave no window of the class and post no quit request.
        none = createPlayerWindows(GetModuleHandleA(nullptr), *other);
    }
    EXPECT_EQ(none.main, nullptr);
    EXPECT_EQ(none.header, nullptr);
    EXPECT_EQ(none.questions, nullptr);
    EXPECT_EQ(other->windows.header, nullptr);
    EXPECT_EQ(other->quiz.headerPane, nullptr);
    EXPECT_EQ(FindWindowA(kMainWindowClass, nullptr), nullptr);
    MSG message{};
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(MainWindow, StartUpShowsWhyAPaneCouldNotBeMadeAndFails) {
    DestroyWindow(windows_.main);
    pump();
    // Unregistering lets runPlayer register the class again, so start-up gets past registration
    // and reaches pane creation.
    ASSERT_TRUE(UnregisterClassA(kMainWindowClass, GetModuleHandleA(nullptr)));
    std::vector<std::string> messages;
    int result = 0;
    {
        QuestionPaneRefused refused;
        // This test program carries no quiz: the loader says so first.
        testing::MessageBoxCloser closer("Varlo", 2);
        result = runPlayer(GetModuleHandleA(nullptr), nullptr);
        messages = closer.texts();
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), kStartupFailureText);  // shown until answered
    EXPECT_EQ(result, kStartupFailedExitCode);
    EXPECT_NE(result, 0);
    EXPECT_EQ(FindWindowA(kMainWindowClass, nullptr), nullptr);
    // The class stays registered, as after any start-up.
    EXPECT_TRUE(UnregisterClassA(kMainWindowClass, GetModuleHandleA(nullptr)));
    ASSERT_TRUE(registerMainWindowClass(GetModuleHandleA(nullptr)));
}

TEST_F(MainWindow, NoWindowIsLeftWhenTheMainWindowCannotBeMade) {
    DestroyWindow(windows_.main);
    // Without the class the main window cannot be made, so every returned handle must be null,
    // with no pane created for it.
    ASSERT_TRUE(UnregisterClassA(kMainWindowClass, GetModuleHandleA(nullptr)));
    const PlayerWindows none = createPlayerWindows(GetModuleHandleA(nullptr), *player_);
    EXPECT_EQ(none.main, nullptr);
    EXPECT_EQ(none.header, nullptr);
    EXPECT_EQ(none.questions, nullptr);
    // Restores the class for the tests that follow.
    ASSERT_TRUE(registerMainWindowClass(GetModuleHandleA(nullptr)));
}

}  // namespace
}  // namespace varlo
