/*
 * Defines the three process-wide values, each null until start-up or a test sets it.
 */
#include "app/player_globals_win.h"

namespace varlo {

QuizState* gQuiz = nullptr;
HWND gHeaderPane = nullptr;
HWND gQuestionPane = nullptr;

}  // namespace varlo
