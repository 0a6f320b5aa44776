#pragma once
// The score refresh run after every change of a verdict.

#include <windows.h>

#include "content/quiz_model.h"

namespace varlo {

// Counts solved questions from the verdict labels of `pane`, writes the score
// and the code line into the header pane, then re-lays the question pane out.
void refreshScore(QuizState& quiz, HWND pane);

}  // namespace varlo
