#pragma once
// The score refresh run after every change of a verdict.

#include "questions/question_pane_state_win.h"

namespace varlo {

class PaneLookup;

// Counts solved questions from the pane's verdict labels, tells the header
// (kScoreChangedMessage), then re-lays the pane out.
void refreshScore(QuestionPaneState& state, const PaneLookup& pane);

}  // namespace varlo
