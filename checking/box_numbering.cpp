/*
 * Maps answer-box numbers to question/answer pairs and back, and picks the expected answer.
 */
#include "checking/box_numbering.h"

namespace varlo {

int answersAsked(int answersPerQuestion) { return answersPerQuestion == 2 ? 2 : 1; }

int answersAsked(const QuizState& quiz) { return answersAsked(quiz.answersPerQuestion); }

int boxesPerQuestion(int quizKind, int answersPerQuestion) {
    if (quizKind == kTextQuiz) return 1;
    return answersAsked(answersPerQuestion);
}

int boxesPerQuestion(const QuizState& quiz) { return boxesPerQuestion(quiz.quizKind, quiz.answersPerQuestion); }

// With 2 boxes, question 3's answer 2 is box (3 - 1) x 2 + 2 = 6; with 1 box it is box 3 whatever
// the answer.
int answerBoxNumber(int question, int answer, int boxes) { return (question - 1) * boxes + (boxes == 2 ? answer : 1); }

BoxPlace boxPlace(int boxNumber, int boxes) {
    // Odd numbers are first answers: box 5 is question 3, answer 1, and box 6 is question 3,
    // answer 2.
    if (boxes == 2) return {(boxNumber + 1) / 2, boxNumber % 2 != 0 ? 1 : 2};
    return {boxNumber, 1};
}

const char* expectedAnswer(const QuizQuestion& question, int answer) {
    return answer == 2 ? question.secondAnswer : question.firstAnswer;
}

}  // namespace varlo
