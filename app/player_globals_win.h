#pragma once
// The process-wide values every window procedure reaches: the one quiz record
// and the two pane windows. Set once by start-up (or by a test fixture).

#include <windows.h>

#include "content/quiz_model.h"

namespace varlo {

extern QuizState* gQuiz;
extern HWND gHeaderPane;
extern HWND gQuestionPane;

}  // namespace varlo
