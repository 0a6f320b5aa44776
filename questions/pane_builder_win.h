#pragma once
// Builds every control of the question pane from the quiz, once, when the
// pane is made: numbers, prompts, pictures or media windows, answer boxes
// (typed back from the saved answers and judged as they are made), verdict
// labels, extra panels, play and stop buttons. Sets the quiz's content size.

#include <windows.h>

#include "questions/question_pane_state_win.h"

namespace varlo {

class PaneControls;

// Returns whether judging the restored answers changed any verdict (the
// score and the layout then need their one refresh).
bool buildQuestionPane(QuestionPaneState& state, HWND pane, PaneControls& table);

}  // namespace varlo
