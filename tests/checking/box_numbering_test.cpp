/*
 * Checks how many answer boxes a question gets, and the two-way mapping between a box number,
 * counted from 4000, and its question and answer number.
 */
#include "checking/box_numbering.h"

#include <gtest/gtest.h>

#include <string>

namespace varlo {
namespace {

TEST(BoxesPerQuestion, TextQuizHasOneBoxWhateverTheAnswersAsked) {
    struct Case {
        int kind;
        int answersPerQuestion;
        int boxes;
    };
    // Two boxes only when the kind is not a text quiz and exactly two answers are asked; 0, 3 and
    // -1 fall back to one.
    const Case cases[] = {
        {kTextQuiz, 1, 1},  {kTextQuiz, 2, 1},    {kPictureQuiz, 1, 1}, {kPictureQuiz, 2, 2},  {kSoundQuiz, 2, 2},
        {kVideoQuiz, 2, 2}, {kPictureQuiz, 0, 1}, {kPictureQuiz, 3, 1}, {kPictureQuiz, -1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boxesPerQuestion(c.kind, c.answersPerQuestion), c.boxes)
            << "kind " << c.kind << " P " << c.answersPerQuestion;
    }
    QuizState quiz;
    quiz.quizKind = kTextQuiz;
    quiz.answersPerQuestion = 2;
    // A text quiz asks two answers yet shows only one box.
    EXPECT_EQ(boxesPerQuestion(quiz), 1);
    EXPECT_EQ(answersAsked(quiz), 2);
}

TEST(BoxNumbers, IdsAndQuestionsMapBothWays) {
    struct Case {
        int boxes;
        int boxId;
        int question;
        int answer;
    };
    // With two boxes, box n belongs to question (n+1)/2, odd n to the first answer: 4190 gives
    // 190, so question 95, answer 2.
    const Case cases[] = {
        {1, 4001, 1, 1}, {1, 4007, 7, 1}, {1, 4095, 95, 1}, {2, 4001, 1, 1},  {2, 4002, 1, 2},
        {2, 4003, 2, 1}, {2, 4004, 2, 2}, {2, 4189, 95, 1}, {2, 4190, 95, 2},
    };
    for (const Case& c : cases) {
        const BoxPlace place = boxPlace(c.boxId - 4000, c.boxes);
        EXPECT_EQ(place.question, c.question) << c.boxId;
        EXPECT_EQ(place.answer, c.answer) << c.boxId;
        EXPECT_EQ(4000 + answerBoxNumber(c.question, c.answer, c.boxes), c.boxId);
    }
}

TEST(BoxNumbers, ExpectedAnswerFollowsTheAnswerNumber) {
    QuizQuestion question;
    copyText(question.firstAnswer, kTextSize, "Paris");
    copyText(question.secondAnswer, kTextSize, "-");
    EXPECT_STREQ(expectedAnswer(question, 1), "Paris");
    EXPECT_STREQ(expectedAnswer(question, 2), "-");
}

}  // namespace
}  // namespace varlo
