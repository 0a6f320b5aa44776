#pragma once
// The header pane above the questions: title, description, author, link,
// score and code, "Sauver" and, in a picture quiz, "Cacher".

#include <windows.h>

#include "content/quiz_model.h"
#include "questions/question_pane_state_win.h"
#include "win32/gdi_object_win.h"

namespace varlo {

// What the header pane keeps: made by start-up (or a test), handed over in
// CreateDialogParamA's parameter and kept in DWLP_USER. The pane's link font
// and brush live from WM_INITDIALOG until the pane goes.
struct HeaderPaneState {
    // `questions` is the question pane "Sauver" saves and "Cacher" lays out;
    // it may be null (then both do nothing).
    explicit HeaderPaneState(QuizState& shown, QuestionPaneState* questionPane = nullptr)
        : quiz(shown), questions(questionPane) {}
    HeaderPaneState(const HeaderPaneState&) = delete;
    HeaderPaneState& operator=(const HeaderPaneState&) = delete;

    QuizState& quiz;
    QuestionPaneState* questions;
    FontHolder linkFont;
    BrushHolder brush;
};

// Dialog procedure of the header pane (template 1002). Takes its state from
// WM_INITDIALOG's parameter; without one it stays an empty pane. Shows the
// score and the code line when the question pane tells it
// (kScoreChangedMessage).
INT_PTR CALLBACK headerPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace varlo
