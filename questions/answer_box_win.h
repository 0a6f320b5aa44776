#pragma once
// The answer boxes' procedure, in front of the edit control's own: judging on
// Enter and focus loss, F1, F2, and the keys the edit control never sees.

#include <windows.h>

#include "questions/question_pane_state_win.h"

namespace varlo {

LRESULT CALLBACK answerBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

// Puts answerBoxProc in front of the edit control's own procedure. The box
// keeps its pane's state in its GWLP_USERDATA; the state keeps the edit
// control's procedure (editProc), which answerBoxProc passes messages on to.
void subclassAnswerBox(HWND box, QuestionPaneState& state);

// F1: types the text of `box` into every box whose verdict is not "BRAVO".
void fillUnsolvedBoxes(QuestionPaneState& state, HWND box);

}  // namespace varlo
