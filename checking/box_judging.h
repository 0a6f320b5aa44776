#pragma once
// Judging one answer box, free of any window: from what the question's boxes
// hold and the verdict the box showed, the verdict it shows now and what that
// changes. The question pane reads its controls, asks, and applies the answer
// (the label, the quiz record, the panel and picture, the score, the layout).

#include <string>
#include <string_view>
#include <vector>

#include "content/quiz_model.h"

namespace varlo {

struct BoxJudgement {
    const char* verdict = nullptr;  // the box's verdict text now
    bool changed = false;           // it differs from the one shown before; nothing else applies if not
    bool questionSolved = false;    // every box of the question now holds its answer: `solved` becomes 1
    bool hidesPanel = false;        // a wrong verdict hides the question's panel
    bool endsRevealAll = false;     // a verdict other than "BRAVO": allRevealed goes back to 0
    bool showsPanel = false;        // solving shows the question's panel...
    bool swapsPicture = false;      // ...then swaps in its second picture...
    bool writesExtraText = false;   // ...and writes its extraText into the panel
};

// Judges box `answer` (1 or 2) of `question` (null: a question the list does
// not hold, judged against empty answers and never solved). `typed` holds
// what each box of the question holds, one entry a box (boxesPerQuestion),
// box `answer` among them; `previousVerdict` is the label's text before.
BoxJudgement judgeBox(int32_t extraType, const QuizQuestion* question, int answer,
                      const std::vector<std::string>& typed, std::string_view previousVerdict);

// Whether every verdict of the quiz reading "BRAVO" now shows every panel:
// extraType 4, not revealed yet.
bool revealAllIsDue(const QuizState& quiz);

}  // namespace varlo
