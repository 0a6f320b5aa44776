#pragma once
// The answer boxes' window procedure: judging on Enter and focus loss, F1, F2.

#include <windows.h>

namespace varlo {

// The edit control's own procedure, kept once for all answer boxes.
extern WNDPROC editClassProc;

LRESULT CALLBACK answerBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

// Replaces the procedure of `box` with answerBoxProc, keeping editClassProc.
void subclassAnswerBox(HWND box);

// F1: types the text of `box` into every box whose verdict is not "BRAVO".
void fillUnsolvedBoxes(HWND box);

}  // namespace varlo
