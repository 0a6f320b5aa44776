/*
 * Counts answers and answer boxes per question: two only when exactly 2 is asked, and always one
 * box in a text quiz.
 */
#include "questions/pane_geometry.h"

namespace varlo {

int answersAsked(const QuizState& quiz) { return quiz.answersPerQuestion == 2 ? 2 : 1; }

int boxesPerQuestion(int quizKind, int answersPerQuestion) {
    if (quizKind == kTextQuiz) return 1;
    return answersPerQuestion == 2 ? 2 : 1;
}

int boxesPerQuestion(const QuizState& quiz) {
    return boxesPerQuestion(quiz.quizKind, quiz.answersPerQuestion);
}

}  // namespace varlo
