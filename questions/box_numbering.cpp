/*
 * Converts between questions, answers and answer-box numbers; only a grid quiz whose
 * answersPerQuestion is 2 has two boxes per question.
 */
#include "questions/box_numbering.h"

#include "questions/control_ids.h"

namespace varlo {

int answersAsked(int answersPerQuestion) { return answersPerQuestion == 2 ? 2 : 1; }

int answersAsked(const QuizState& quiz) { return answersAsked(quiz.answersPerQuestion); }

int boxesPerQuestion(int quizKind, int answersPerQuestion) {
    if (quizKind == kTextQuiz) return 1;
    return answersAsked(answersPerQuestion);
}

int boxesPerQuestion(const QuizState& quiz) {
    return boxesPerQuestion(quiz.quizKind, quiz.answersPerQuestion);
}

// With two boxes, question 3's answer 2 is box (3-1)*2+2 = 6; with one box `answer` is ignored and
// question 3 is box 3.
int answerBoxNumber(int question, int answer, int boxes) {
    return (question - 1) * boxes + (boxes == 2 ? answer : 1);
}

// Takes a control id: id 4006 with two boxes gives question (4006-3999)/2 = 3, and the even id
// gives answer 2.
BoxPlace boxPlace(int boxId, int boxes) {
    if (boxes == 2) return {(boxId - (kAnswerBoxBase - 1)) / 2, boxId % 2 == 1 ? 1 : 2};
    return {boxId - kAnswerBoxBase, 1};
}

const char* expectedAnswer(const QuizQuestion& question, int answer) {
    return answer == 2 ? question.secondAnswer : question.firstAnswer;
}

}  // namespace varlo
