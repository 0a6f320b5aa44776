// Start-up, message loop and teardown of the player.

#include <memory>

#include "app/header_pane_win.h"
#include "app/main_layout.h"
#include "app/main_window_win.h"
#include "app/player_globals_win.h"
#include "app/saved_answers_win.h"
#include "content/package_loader_win.h"
#include "content/quiz_state_win.h"
#include "questions/media_win.h"
#include "questions/question_pane_win.h"
#include "resources/resource_ids.h"

namespace varlo {
namespace {

void reportStartupFailure() {
    MessageBoxA(nullptr, kStartupFailureText, kStartupFailureCaption, MB_ICONINFORMATION);
}

void centreOnDesktop(HWND window) {
    RECT desktop{};
    RECT own{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(window, &own);
    const ScreenPoint origin =
        centredOrigin(desktop.left, desktop.top, desktop.right - desktop.left,
                      desktop.bottom - desktop.top, own.right - own.left, own.bottom - own.top);
    SetWindowPos(window, nullptr, origin.x, origin.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

HWND createPane(HINSTANCE instance, int templateId, HWND main, DLGPROC procedure) {
    return CreateDialogParamA(instance, MAKEINTRESOURCEA(templateId), main, procedure, 0);
}

void publishPanes(HWND header, HWND questions) {
    gHeaderPane = header;
    gQuestionPane = questions;
    if (gQuiz) {
        gQuiz->headerPane = header;
        gQuiz->questionPane = questions;
    }
}

// The quiz record with its shared fonts and brushes, published while it lives.
struct PublishedQuiz {
    std::unique_ptr<QuizState> quiz = std::make_unique<QuizState>();
    PublishedQuiz() {
        createSharedGdiObjects(*quiz);
        gQuiz = quiz.get();
    }
    ~PublishedQuiz() {
        deleteSharedGdiObjects(*quiz);
        gQuiz = nullptr;
    }
    PublishedQuiz(const PublishedQuiz&) = delete;
    PublishedQuiz& operator=(const PublishedQuiz&) = delete;
};

int runMessageLoop() {
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(gQuestionPane, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

PlayerWindows createPlayerWindows(HINSTANCE instance) {
    PlayerWindows windows;
    windows.main = CreateWindowExA(0, kMainWindowClass, gQuiz->title, WS_OVERLAPPEDWINDOW,
                                   CW_USEDEFAULT, CW_USEDEFAULT, kMainWindowWidth, kMainWindowHeight,
                                   nullptr, nullptr, instance, nullptr);
    if (!windows.main) return {};
    centreOnDesktop(windows.main);

    windows.header = createPane(instance, IDD_HEADER_PANE, windows.main, headerPaneProc);
    if (windows.header) {
        ShowWindow(windows.header, SW_SHOWNORMAL);
        publishPanes(windows.header, nullptr);
        windows.questions = createPane(instance, IDD_QUESTION_PANE, windows.main, questionPaneProc);
    }
    if (!windows.header || !windows.questions) {
        publishPanes(nullptr, nullptr);
        DestroyWindow(windows.main);  // destroys whichever pane exists with it
        // Destroying the main window asked a message loop that never ran to
        // quit; left in the queue, that request would close start-up's message
        // box before the player could read it.
        MSG quit{};
        PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        return {};
    }
    publishPanes(windows.header, windows.questions);

    // The panes get their places from the main window's size rule, which has
    // to run once now that both exist.
    RECT client{};
    GetClientRect(windows.main, &client);
    layoutMainWindow(windows.main, client.right, client.bottom);
    ShowWindow(windows.main, SW_SHOWNORMAL);
    ShowWindow(windows.questions, SW_SHOWNORMAL);
    SendMessageA(windows.questions, WM_VSCROLL, SB_TOP, 0);
    return windows;
}

int runPlayer(HINSTANCE instance, const unsigned char* block0) {
    if (!registerMainWindowClass(instance)) {
        reportStartupFailure();
        return 0;
    }
    createFooterBrush();
    PublishedQuiz published;
    QuizState& quiz = *published.quiz;
    loadQuizPackage(quiz, instance, block0);
    startMediaHost(quiz);

    const PlayerWindows windows = createPlayerWindows(instance);
    if (!windows.main) {
        reportStartupFailure();
        shutdownMediaHost(quiz, nullptr);
        deleteFooterBrush();
        return kStartupFailedExitCode;
    }
    warnIfSavedAnswersUnreadable(quiz, windows.main);
    const int result = runMessageLoop();

    if (gQuestionPane) EndDialog(gQuestionPane, 0);
    DestroyWindow(windows.header);
    gHeaderPane = nullptr;
    quiz.headerPane = nullptr;
    shutdownMediaHost(quiz, windows.main);
    // Every kind of quiz: the main window goes before the record it shows.
    if (IsWindow(windows.main)) DestroyWindow(windows.main);
    deleteFooterBrush();
    return result;  // the quiz record goes last, with `published`
}

}  // namespace varlo
