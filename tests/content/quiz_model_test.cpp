/*
 * Tests the QuizState defaults and its doubly linked question list: appendQuestion adds at the
 * tail and links both ways, questionByNumber walks the list with 1-based numbers held to its ends,
 * and freeQuestions empties it.
 */
#include "content/quiz_model.h"

#include <gtest/gtest.h>

#include <cstring>

namespace varlo {
namespace {

TEST(QuizModel, DefaultsOfAnUnloadedQuiz) {
    QuizState quiz;
    EXPECT_STREQ(quiz.title, "nom du varlo");
    EXPECT_STREQ(quiz.author, " createur");
    // The count starts at 2 even though no question list stands behind it.
    EXPECT_EQ(quiz.questionCount, 2);
    EXPECT_EQ(quiz.firstQuestion, nullptr);
    EXPECT_EQ(quiz.lastQuestion, nullptr);
    EXPECT_EQ(quiz.quizKind, kTextQuiz);
    EXPECT_EQ(quiz.answersPerQuestion, 1);
    EXPECT_EQ(quiz.extraType, 0);
    EXPECT_EQ(quiz.allRevealed, 0);
    EXPECT_EQ(quiz.backgroundRed, 90);
    EXPECT_EQ(quiz.backgroundGreen, 95);
    EXPECT_EQ(quiz.backgroundBlue, 150);
    EXPECT_STREQ(quiz.mediaDirectory, "");
    EXPECT_STREQ(quiz.linkText, "");
    for (int slot = 0; slot < kViewStateSlots; ++slot) EXPECT_EQ(quiz.questionViewState[slot], 0);
}

// The texts land in the question's own fields; extraText starts empty and solved starts at 0.
TEST(QuizModel, AppendLinksBothWays) {
    QuizState quiz;
    QuizQuestion& a = appendQuestion(quiz, "un", "-", "premier");
    QuizQuestion& b = appendQuestion(quiz, "deux", "", "second");
    EXPECT_EQ(quiz.firstQuestion, &a);
    EXPECT_EQ(quiz.lastQuestion, &b);
    EXPECT_EQ(a.next, &b);
    EXPECT_EQ(b.previous, &a);
    EXPECT_EQ(a.previous, nullptr);
    EXPECT_EQ(b.next, nullptr);
    EXPECT_STREQ(a.secondAnswer, "-");
    EXPECT_STREQ(b.prompt, "second");
    EXPECT_STREQ(b.extraText, "");
    EXPECT_EQ(b.solved, 0);
}

// Numbers below 1 give the first question, numbers past the end give the last, and an empty list
// gives null.
TEST(QuizModel, QuestionByNumberClampsToTheEnds) {
    QuizState quiz;
    EXPECT_EQ(questionByNumber(quiz, 1), nullptr);
    QuizQuestion& q1 = appendQuestion(quiz, "a", "", "");
    appendQuestion(quiz, "b", "", "");
    QuizQuestion& q3 = appendQuestion(quiz, "c", "", "");
    EXPECT_EQ(questionByNumber(quiz, 5), &q3);
    EXPECT_EQ(questionByNumber(quiz, 3), &q3);
    EXPECT_EQ(questionByNumber(quiz, 1), &q1);
    EXPECT_EQ(questionByNumber(quiz, 0), &q1);
    EXPECT_STREQ(questionByNumber(quiz, 2)->firstAnswer, "b");
}

TEST(QuizModel, TextsAreCutToTheirBuffers) {
    QuizState quiz;
    std::string longText(400, 'x');
    QuizQuestion& q = appendQuestion(quiz, longText.c_str(), "", "");
    // A 400-byte text is cut to 259 characters, which leaves room for the terminating zero in its
    // field.
    EXPECT_EQ(std::strlen(q.firstAnswer), 259u);
    // Afterwards both ends of the list are null.
    freeQuestions(quiz);
    EXPECT_EQ(quiz.firstQuestion, nullptr);
    EXPECT_EQ(quiz.lastQuestion, nullptr);
}

}  // namespace
}  // namespace varlo
