#pragma once
// The answer boxes' subclass procedure: judging on Enter and focus loss, F1,
// F2, and the keys the edit control never sees.

#include <windows.h>

#include "questions/question_pane_state_win.h"

namespace varlo {

// The answer boxes' subclass, with the pane's state as its reference data.
inline constexpr UINT_PTR kAnswerBoxSubclassId = 1;
LRESULT CALLBACK answerBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR state);

// Puts answerBoxProc in front of the edit control's own procedure.
void subclassAnswerBox(HWND box, QuestionPaneState& state);

// F1: types the text of `box` into every box whose verdict is not "BRAVO".
void fillUnsolvedBoxes(QuestionPaneState& state, HWND box);

}  // namespace varlo
