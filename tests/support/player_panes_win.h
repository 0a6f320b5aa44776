#pragma once
// The player's two real panes, built from a small in-memory quiz inside a
// shown top-level window of the test process, with the current directory in
// a fresh temporary folder so the saved-answers file starts absent. Keys go
// through the same IsDialogMessageA route as in the player's message loop.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/header_pane_win.h"
#include "content/quiz_model.h"
#include "content/quiz_state_win.h"
#include "questions/media_win.h"
#include "questions/pane_judging_win.h"
#include "questions/question_pane_state_win.h"
#include "questions/question_pane_win.h"
#include "questions/saved_answers_win.h"
#include "resources/resource_ids.h"
#include "support/control_place_win.h"
#include "support/whole_files_win.h"

namespace varlo::testing {

struct TestQuestion {
    const char* first;
    const char* second = "";
    const char* prompt = "";
    const char* extra = "";
};

// A folder of its own under the temporary directory, made the current one.
class TemporaryCurrentDirectory {
public:
    TemporaryCurrentDirectory() {
        char previous[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, previous);
        previous_ = previous;
        char base[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, base);
        for (unsigned attempt = GetTickCount(); path_.empty(); ++attempt) {
            const std::string candidate = std::string(base) + "varlo-test-" + std::to_string(attempt);
            if (CreateDirectoryA(candidate.c_str(), nullptr)) path_ = candidate;
        }
        SetCurrentDirectoryA(path_.c_str());
    }
    ~TemporaryCurrentDirectory() {
        SetCurrentDirectoryA(previous_.c_str());
        WIN32_FIND_DATAA found{};
        HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                if (name == "." || name == "..") continue;
                const std::string full = path_ + "\\" + name;
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveDirectoryA(full.c_str());
                else
                    DeleteFileA(full.c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(path_.c_str());
    }
    TemporaryCurrentDirectory(const TemporaryCurrentDirectory&) = delete;
    TemporaryCurrentDirectory& operator=(const TemporaryCurrentDirectory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string previous_;
    std::string path_;
};

inline std::string textOf(HWND control) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Each pane gets its state in CreateDialogParamA's parameter, as at start-up:
// nothing of the player's is reached through anything else.
class PlayerPanes : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::make_unique<TemporaryCurrentDirectory>();
        quiz_ = std::make_unique<QuizState>();
        quizObjects_ = std::make_unique<SharedGdiObjects>(*quiz_);
        questions_ = std::make_unique<QuestionPaneState>(*quiz_, &media_);
        headerState_ = std::make_unique<HeaderPaneState>(*quiz_, questions_.get());
        parent_ = CreateWindowExA(0, "Static", "varlo test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 930, 600, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
    }

    void TearDown() override {
        if (parent_) DestroyWindow(parent_);
        pump();
        headerState_.reset();
        questions_.reset();
        quizObjects_.reset();
        quiz_.reset();
        directory_.reset();
    }

    void setQuiz(int kind, int answers, const std::vector<TestQuestion>& questions, int extraType = 0) {
        quiz_->quizKind = kind;
        quiz_->answersPerQuestion = answers;
        quiz_->extraType = extraType;
        quiz_->questionCount = static_cast<int>(questions.size());
        for (const TestQuestion& q : questions) {
            QuizQuestion& added = appendQuestion(*quiz_, q.first, q.second, q.prompt);
            copyText(added.extraText, kTextSize, q.extra);
        }
    }

    // Writes the saved-answers file the pane reads while it builds.
    static void writeSavedAnswers(const std::string& content) {
        ASSERT_TRUE(writeWholeFile(savedAnswersPath(), content));
    }

    // The header pane, placed as the main window places it for a 919-wide
    // client; with a width of 0 it keeps the size it was made with.
    HWND buildHeader(int width = 919) {
        header_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_HEADER_PANE), parent_,
                                     headerPaneProc, reinterpret_cast<LPARAM>(headerState_.get()));
        quiz_->headerPane = header_;
        questions_->header = header_;
        if (header_ && width > 0) {
            SetWindowPos(header_, nullptr, 5, 2, width, 49, SWP_NOZORDER);
            ShowWindow(header_, SW_SHOWNORMAL);
        }
        return header_;
    }

    // Both panes, the header first as at start-up.
    HWND buildPanes(int paneHeight = 532) {
        if (!header_) buildHeader();
        pane_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_QUESTION_PANE), parent_,
                                   questionPaneProc, reinterpret_cast<LPARAM>(questions_.get()));
        quiz_->questionPane = pane_;
        if (pane_) {
            SetWindowPos(pane_, nullptr, 5, 50, 919, paneHeight, SWP_NOZORDER);
            ShowWindow(pane_, SW_SHOWNORMAL);
            SendMessageA(pane_, WM_VSCROLL, SB_TOP, 0);
        }
        SetForegroundWindow(parent_);  // focus tests need our window active
        pump();
        return pane_;
    }

    // Runs the posted messages as the player's loop does.
    void pump() const {
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (pane_ && IsDialogMessageA(pane_, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    // A pane control by id, and by answer box number.
    HWND item(int id) const { return GetDlgItem(pane_, id); }
    HWND box(int number) const { return item(4000 + number); }

    static std::string textOf(HWND control) { return varlo::testing::textOf(control); }
    std::string textOf(int id) const { return textOf(item(id)); }
    std::string boxText(int number) const { return textOf(box(number)); }
    std::string verdict(int number) const { return textOf(item(5000 + number)); }
    std::string headerText(int id) const { return textOf(GetDlgItem(header_, id)); }

    // A control's place in the pane's client area.
    RECT placeOf(int id) const { return rectIn(pane_, item(id)); }

    int countChildren(int id) const {
        int count = 0;
        for (HWND child = GetWindow(pane_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgCtrlID(child) == id) ++count;
        return count;
    }

    // Types into a box and judges it as the answer box does on Enter.
    void type(int boxId, const char* text) {
        SetWindowTextA(item(boxId), text);
        judgeAnswerBox(pane_, boxId);
    }

    // Types a text into a box and releases Enter in it, as a player does.
    void typeAndEnter(int number, const char* text) const {
        SetWindowTextA(box(number), text);
        PostMessageA(box(number), WM_KEYUP, VK_RETURN, 0xC0000001);
        pump();
    }

    std::unique_ptr<TemporaryCurrentDirectory> directory_;
    std::unique_ptr<QuizState> quiz_;
    std::unique_ptr<SharedGdiObjects> quizObjects_;
    MediaHost media_;  // started by the tests that play clips
    std::unique_ptr<QuestionPaneState> questions_;
    std::unique_ptr<HeaderPaneState> headerState_;
    HWND parent_ = nullptr;
    HWND header_ = nullptr;
    HWND pane_ = nullptr;
};

// Expects a control at (x, y) of width x height in the pane.
#define EXPECT_PLACE(fixture, id, x, y, w, h)                       \
    do {                                                            \
        const RECT r_ = (fixture).placeOf(id);                      \
        EXPECT_EQ(r_.left, (x)) << "left of " << (id);              \
        EXPECT_EQ(r_.top, (y)) << "top of " << (id);                \
        EXPECT_EQ(r_.right - r_.left, (w)) << "width of " << (id);  \
        EXPECT_EQ(r_.bottom - r_.top, (h)) << "height of " << (id); \
    } while (0)

}  // namespace varlo::testing
