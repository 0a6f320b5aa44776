#pragma once
// Judging one answer box: verdict label, solve effects, score refresh.

#include <windows.h>

namespace varlo {

class PaneLookup;

// When the score refresh that ends a judging runs: at once, or held back
// while many boxes are judged in a row (the pane being built, F1) until
// finishHeldJudging runs it once for all of them.
enum class ScoreRefresh { now, held };

// Judges answer box `boxId` (4001 .. 4000 + N x P) of the question pane
// `pane`. Returns whether its verdict changed. Held, it leaves out the
// reveal-all test of extraType 4 and the score refresh.
bool judgeAnswerBox(HWND pane, int boxId, ScoreRefresh refresh = ScoreRefresh::now);
// The same, for callers judging many boxes with the pane's controls at hand.
bool judgeAnswerBox(const PaneLookup& pane, int boxId, ScoreRefresh refresh);

// What held judgings left out: the reveal-all test, then one score refresh.
void finishHeldJudging(HWND pane);

}  // namespace varlo
