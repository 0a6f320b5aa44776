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
    hide,             // hide question j's picture and extra panel, move its answer parts
    show,             // show them again, move the answer parts back
    move,             // move everything of question j
    moveRowCaptions,  // move the answer captions of question j's row
};

// Distance = amount * sign pixels, downward when positive.
struct QuestionStep {
    StepAction action = StepAction::move;
    int amount = 0;
    int sign = 0;
    int question = 0;
    int distance() const { return amount * sign; }
    friend bool operator==(const QuestionStep&, const QuestionStep&) = default;
};

// The questions the passes walk: questionCount, cut to what the per-question
// and per-row tables hold.
int layoutQuestionCount(const QuizState& quiz);

// Hides every solved question still shown and closes every row that becomes
// fully hidden. Rows closed earlier stay as they are.
std::vector<QuestionStep> hidePass(QuizState& quiz);

// Shows every hidden question and reopens every closed row; all states go to 0.
std::vector<QuestionStep> restorePass(QuizState& quiz);

}  // namespace varlo
