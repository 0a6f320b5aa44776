#pragma once
// Judging an answer box of the question pane: the pane reads what its boxes
// hold, asks the judging (checking/box_judging.h) and applies what changed:
// the verdict label, the question's `solved`, its panel and second picture,
// then the score and the layout.

#include <windows.h>

#include "questions/question_pane_state_win.h"

namespace varlo {

class PaneLookup;

// When the score refresh that ends a judging runs: at once, or held back
// while many boxes are judged in a row (the pane being built, F1) until
// finishHeldJudging runs it once for all of them.
enum class ScoreRefresh { kNow, kHeld };

// Judges answer box `boxId` (4001 .. 4000 + N x P) of the pane. Returns
// whether its verdict changed. Held, it leaves out the reveal-all test of
// extraType 4 and the score refresh.
bool judgeAnswerBox(QuestionPaneState& state, const PaneLookup& pane, int boxId,
                    ScoreRefresh refresh = ScoreRefresh::kNow);
// The same for a pane made by questionPaneProc, found from its window; does
// nothing (false) for any other window.
bool judgeAnswerBox(HWND pane, int boxId);

// What held judgings left out: the reveal-all test, then one score refresh.
void finishHeldJudging(QuestionPaneState& state, const PaneLookup& pane);

}  // namespace varlo
