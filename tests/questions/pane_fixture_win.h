/*
 * Test fixture that builds the header pane and question pane from resource dialogs under a visible
 * parent window, with the quiz state set in the globals the panes read. SetUp creates the quiz
 * state, its shared GDI objects, the parent and the header. A test then calls setQuiz, optionally
 * writeSavedAnswers, and then buildPane, since both must be in place before the pane is created.
 * TearDown destroys the parent, clears the globals, frees the GDI objects and deletes the
 * saved-answers file, so no test leaves state for the next.
 */
#pragma once
// Builds the real header and question panes from a small in-memory quiz, in a
// shown top-level window of the test process, and tears them down again.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/header_pane_win.h"
#include "app/player_globals_win.h"
#include "app/saved_answers_win.h"
#include "checking/box_judging_win.h"
#include "content/quiz_model.h"
#include "content/quiz_state_win.h"
#include "questions/question_pane_win.h"
#include "resources/resource_ids.h"

namespace varlo::testing {

// One question's texts, each defaulting to empty: first answer, second answer, prompt, and extra
// text copied in after the question is appended.
struct QuestionSpec {
    const char* first;
    const char* second = "";
    const char* prompt = "";
    const char* extra = "";
};

class PaneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        quiz_ = std::make_unique<QuizState>();
        // Brushes are created before any pane exists, so the colour handlers have something to
        // return.
        createSharedGdiObjects(*quiz_);
        gQuiz = quiz_.get();
        // Removes any leftover saved-answers file, so a pane reads only what this test writes.
        DeleteFileA(savedAnswersPath().c_str());
        // A plain visible Static window sized 930 by 600 hosts both panes; it must be shown for
        // the IsWindowVisible checks on child controls to pass.
        parent_ = CreateWindowExA(0, "Static", "panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 930,
                                  600, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        header_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_HEADER_PANE),
                                     parent_, headerPaneProc, 0);
        ASSERT_NE(header_, nullptr);
        gHeaderPane = header_;
        quiz_->headerPane = header_;
    }

    void TearDown() override {
        // Destroying the parent also destroys the header and pane as its child windows.
        if (parent_) DestroyWindow(parent_);
        gQuestionPane = gHeaderPane = nullptr;
        // The shared GDI objects are freed only after the windows that used them are gone.
        deleteSharedGdiObjects(*quiz_);
        gQuiz = nullptr;
        quiz_.reset();
        DeleteFileA(savedAnswersPath().c_str());
    }

    // Call before buildPane. questionCount is taken from the vector size, and each spec's extra
    // text is copied into the appended question.
    void setQuiz(int kind, int answers, const std::vector<QuestionSpec>& questions, int extraType = 0) {
        quiz_->quizKind = kind;
        quiz_->answersPerQuestion = answers;
        quiz_->extraType = extraType;
        quiz_->questionCount = static_cast<int>(questions.size());
        for (const QuestionSpec& q : questions) {
            QuizQuestion& added = appendQuestion(*quiz_, q.first, q.second, q.prompt);
            copyText(added.extraText, kTextSize, q.extra);
        }
    }

    // Writes the saved-answers file the pane reads while it builds.
    static void writeSavedAnswers(const std::string& content) {
        // CREATE_ALWAYS replaces any file already there.
        HANDLE file = CreateFileA(savedAnswersPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        CloseHandle(file);
    }

    HWND buildPane() {
        pane_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_QUESTION_PANE),
                                   parent_, questionPaneProc, 0);
        // Both globals are set even when creation fails, in which case they hold null.
        gQuestionPane = pane_;
        quiz_->questionPane = pane_;
        if (pane_) {
            // The pane sits at (5, 50) in the parent at 919 by 532. placeOf works in the pane's
            // own client coordinates, so this offset never enters EXPECT_PLACE.
            SetWindowPos(pane_, nullptr, 5, 50, 919, 532, SWP_NOZORDER);
            ShowWindow(pane_, SW_SHOWNORMAL);
        }
        return pane_;
    }

    HWND item(int id) const { return GetDlgItem(pane_, id); }

    // A control's place in the pane's client area.
    RECT placeOf(int id) const {
        RECT r{};
        GetWindowRect(item(id), &r);
        // A null source window means screen coordinates; both corners are mapped into the pane's
        // client area.
        MapWindowPoints(nullptr, pane_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    static std::string textOf(HWND control) {
        // Text longer than 299 characters is cut off.
        char text[300] = {};
        GetWindowTextA(control, text, sizeof text);
        return text;
    }
    std::string textOf(int id) const { return textOf(item(id)); }

    // Types into a box and judges it as the answer box does on Enter.
    void type(int boxId, const char* text) {
        SetWindowTextA(item(boxId), text);
        // The same judging path as Enter, so the verdict, solved flag and score update before type
        // returns.
        judgeAnswerBox(pane_, boxId);
    }

    // Counts direct children carrying the id, which catches duplicated controls that GetDlgItem
    // would hide by returning only the first.
    int countChildren(int id) const {
        int count = 0;
        for (HWND child = GetWindow(pane_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgCtrlID(child) == id) ++count;
        return count;
    }

    std::unique_ptr<QuizState> quiz_;
    HWND parent_ = nullptr;
    HWND header_ = nullptr;
    HWND pane_ = nullptr;
};

// Expects a control at (x, y) of width x height in the pane.
#define EXPECT_PLACE(fixture, id, x, y, w, h)                                           \
    do {                                                                                \
        const RECT r_ = (fixture).placeOf(id);                                          \
        EXPECT_EQ(r_.left, (x)) << "left of " << (id);                                  \
        EXPECT_EQ(r_.top, (y)) << "top of " << (id);                                    \
        EXPECT_EQ(r_.right - r_.left, (w)) << "width of " << (id);                      \
        EXPECT_EQ(r_.bottom - r_.top, (h)) << "height of " << (id);                     \
    } while (0)

}  // namespace varlo::testing
