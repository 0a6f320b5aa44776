#pragma once
// The re-layout of a picture quiz as data: the hide pass takes the pictures of
// solved questions away and closes up rows whose three questions are hidden;
// the restore pass puts everything back. Each pass updates questionViewState
// and contentHeight and returns the steps the pane applies to its controls.

#include <vector>

#include "content/quiz_model.h"

namespace varlo {

// questionViewState values.
inline constexpr int kQuestionShown = 0;
inline constexpr int kQuestionHidden = 1;
inline constexpr int kQuestionClosesRow = 2;  // hidden, and the third of a closed row

inline constexpr int kQuestionsPerRow = 3;
inline constexpr int kExtraPanelBand = 65;  // rows are this much taller with an extra panel

enum class StepAction {
    kHide,             // hide question j's picture and extra panel, move its answer parts
    kShow,             // show them again, move the answer parts back
    kMove,             // move everything of question j
    kMoveRowCaptions,  // move the answer captions of question j's row
};

// Distance = amount * sign pixels, downward when positive.
struct QuestionStep {
    StepAction action = StepAction::kMove;
    int amount = 0;
    int sign = 0;
    int question = 0;
    int distance() const { return amount * sign; }
    friend bool operator==(const QuestionStep&, const QuestionStep&) = default;
};

// What a pass's steps add up to for each control, so that each moves at most
// once whatever the number of steps: question j's picture and its answer
// parts (boxes, verdict and number labels, extra panel, play and stop
// buttons) move by their totals, and its picture and panel are hidden or
// shown; each grid row's captions move by theirs.
enum class Visibility { kUnchanged, kHidden, kShown };
struct QuestionChange {
    int pictureMove = 0;
    int answerMove = 0;
    Visibility visibility = Visibility::kUnchanged;
    friend bool operator==(const QuestionChange&, const QuestionChange&) = default;
};
struct LayoutChange {
    std::vector<QuestionChange> questions;  // indexed by question number; [0] unused
    std::vector<int> captionMoves;          // indexed by grid row
};
LayoutChange foldSteps(const std::vector<QuestionStep>& steps, int questionCount);

// The questions the passes walk: questionCount, cut to what the per-question
// and per-row tables hold.
int layoutQuestionCount(const QuizState& quiz);

// Hides every solved question still shown and closes every row that becomes
// fully hidden. Rows closed earlier stay as they are.
std::vector<QuestionStep> hidePass(QuizState& quiz);

// Whether the restore pass shows a question's extra panel again, from what
// holds now rather than from what showed before the hide pass: a solved
// question's panel (extraType 2 and 3) while all its verdicts read "BRAVO",
// every panel once all were revealed (4), the word-count hints always (5, 7).
bool extraPanelShowsWhenRestored(const QuizState& quiz, bool questionRight);

// Shows every hidden question and reopens every closed row; all states go to 0.
std::vector<QuestionStep> restorePass(QuizState& quiz);

}  // namespace varlo
