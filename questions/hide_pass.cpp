/*
 * Computes a picture quiz's hide and restore passes as step lists, updating questionViewState and
 * contentHeight during the walk; foldSteps sums a pass's steps per control. Hiding moves a
 * question's answer parts up by its row's height, and a fully hidden row also moves every later
 * question and later row caption up.
 */
#include "questions/hide_pass.h"

#include <algorithm>

#include "content/extra_type.h"

namespace varlo {
namespace {

// The distance a closed row gives back is its height, plus 65 when the extra type has a panel;
// steps within the row itself use the height alone.
int rowClosingDistance(const QuizState& quiz, int row) {
    return quiz.rowHeights[row] + (extraTypeRules(quiz.extraType).panel ? kExtraPanelBand : 0);
}

bool isRowEnd(int question) { return question % kQuestionsPerRow == 0; }
bool isRowStart(int question) { return question % kQuestionsPerRow == 1; }

// Every question after `question` moves by amount * sign, and so do the
// captions of every later row.
void moveLaterQuestions(const QuizState& quiz, int question, int amount, int sign, std::vector<QuestionStep>& steps) {
    const int count = layoutQuestionCount(quiz);
    for (int later = question + 1; later <= count; ++later) {
        steps.push_back({StepAction::kMove, amount, sign, later});
        if (isRowStart(later)) steps.push_back({StepAction::kMoveRowCaptions, amount, sign, later});
    }
}

}  // namespace

int layoutQuestionCount(const QuizState& quiz) {
    // The cap keeps j below kViewStateSlots and the row index below kMaxRows, the bounds of
    // questionViewState and rowHeights; a negative questionCount walks nothing.
    const int byStates = kViewStateSlots - 1;  // states are indexed 1..N
    const int byRows = kMaxRows * kQuestionsPerRow;
    return std::clamp(quiz.questionCount, 0, std::min(byStates, byRows));
}

LayoutChange foldSteps(const std::vector<QuestionStep>& steps, int questionCount) {
    LayoutChange change;
    const int count = std::max(questionCount, 0);
    change.questions.resize(static_cast<size_t>(count) + 1);
    // Rows round up, so 7 questions give 3 caption entries; steps naming a question outside
    // 1..count are dropped.
    change.captionMoves.resize(static_cast<size_t>((count + kQuestionsPerRow - 1) / kQuestionsPerRow));
    for (const QuestionStep& step : steps) {
        if (step.question < 1 || step.question > count) continue;
        QuestionChange& question = change.questions[static_cast<size_t>(step.question)];
        const int distance = step.distance();
        switch (step.action) {
            case StepAction::kHide:
            case StepAction::kShow:
                // Hide and show move only the answer parts and leave the picture where it is; if a
                // question gets both, the later step's visibility wins.
                question.visibility = step.action == StepAction::kHide ? Visibility::kHidden : Visibility::kShown;
                question.answerMove += distance;
                break;
            case StepAction::kMove:
                question.pictureMove += distance;
                question.answerMove += distance;
                break;
            case StepAction::kMoveRowCaptions:
                change.captionMoves[static_cast<size_t>((step.question - 1) / kQuestionsPerRow)] += distance;
                break;
        }
    }
    return change;
}

bool extraPanelShowsWhenRestored(const QuizState& quiz, bool questionRight) {
    const ExtraTypeRules rules = extraTypeRules(quiz.extraType);
    // The rules are checked in this order, so hintFirst shows the panel whatever the other rules
    // say.
    if (rules.hintFirst) return true;  // the hint, or the text that took its place
    if (rules.revealAllAtEnd) return quiz.allRevealed != 0;
    if (rules.solveShowsPanel) return questionRight;
    return false;  // no panel, or one that never shows
}

std::vector<QuestionStep> hidePass(QuizState& quiz) {
    std::vector<QuestionStep> steps;
    const int count = layoutQuestionCount(quiz);
    const QuizQuestion* question = quiz.firstQuestion;
    int row = 0;
    int hiddenInRow = 0;
    for (int j = 1; j <= count; ++j) {
        // The question list is walked alongside j; once it runs out, later questions count as
        // unsolved.
        const bool solved = question != nullptr && question->solved == 1;
        if (question != nullptr) question = question->next;

        const int state = quiz.questionViewState[j];
        // Questions hidden by earlier passes count toward the row, but a row's closing question
        // does not, so a row closed earlier never reaches three again.
        if (state == kQuestionHidden) ++hiddenInRow;
        if (solved && state == kQuestionShown) {
            steps.push_back({StepAction::kHide, quiz.rowHeights[row], -1, j});
            ++hiddenInRow;
            quiz.questionViewState[j] = kQuestionHidden;
        }
        if (isRowEnd(j)) {
            // With row 0 150 high, no panel and questions 1-3 solved, the pass gives three hide
            // steps of -150, a caption step of -150, -150 moves for question 4 onward, and a
            // contentHeight 150 smaller.
            if (hiddenInRow == kQuestionsPerRow) {
                const int distance = rowClosingDistance(quiz, row);
                // The row's captions go up with its answer parts.
                steps.push_back({StepAction::kMoveRowCaptions, quiz.rowHeights[row], -1, j});
                moveLaterQuestions(quiz, j, distance, -1, steps);
                quiz.contentHeight -= distance;
                quiz.questionViewState[j] = kQuestionClosesRow;
            }
            ++row;
            hiddenInRow = 0;
        }
    }
    return steps;
}

std::vector<QuestionStep> restorePass(QuizState& quiz) {
    std::vector<QuestionStep> steps;
    const int count = layoutQuestionCount(quiz);
    int row = 0;
    for (int j = 1; j <= count; ++j) {
        const int state = quiz.questionViewState[j];
        if (state == kQuestionHidden || state == kQuestionClosesRow) {
            steps.push_back({StepAction::kShow, quiz.rowHeights[row], +1, j});
        }
        // Only a row-closing question gives its row's distance back to later questions and to
        // contentHeight.
        if (state == kQuestionClosesRow) {
            const int distance = rowClosingDistance(quiz, row);
            quiz.contentHeight += distance;
            steps.push_back({StepAction::kMoveRowCaptions, quiz.rowHeights[row], +1, j});
            moveLaterQuestions(quiz, j, distance, +1, steps);
        }
        quiz.questionViewState[j] = kQuestionShown;
        if (isRowEnd(j)) ++row;
    }
    return steps;
}

}  // namespace varlo
