/*
 * Asserts, through gtest, that two in-memory quizzes agree: number settings with EXPECT_EQ, each
 * text with a string comparison tagged by its name, then the score codes and the two linked
 * question lists walked side by side. A difference in a value is reported and the comparison goes
 * on; only question lists of different length stop it early.
 */
#pragma once
// Compares two quizzes in memory field by field: every field a quiz package
// carries, the question list and the score codes.

#include <gtest/gtest.h>

#include <string>

#include "content/quiz_model.h"

namespace varlo::testing {

// Compares the texts by content, not by pointer, and tags any failure with the field's name so the
// message says which text differs.
inline void expectSameText(const char* a, const char* b, const std::string& what) { EXPECT_STREQ(a, b) << what; }

inline void expectSameQuiz(const QuizState& a, const QuizState& b) {
    EXPECT_EQ(a.quizKind, b.quizKind);
    EXPECT_EQ(a.questionCount, b.questionCount);
    EXPECT_EQ(a.answersPerQuestion, b.answersPerQuestion);
    EXPECT_EQ(a.extraType, b.extraType);
    EXPECT_EQ(a.backgroundRed, b.backgroundRed);
    EXPECT_EQ(a.backgroundGreen, b.backgroundGreen);
    EXPECT_EQ(a.backgroundBlue, b.backgroundBlue);
    expectSameText(a.title, b.title, "title");
    expectSameText(a.author, b.author, "author");
    expectSameText(a.description, b.description, "description");
    expectSameText(a.firstAnswerCaption, b.firstAnswerCaption, "first caption");
    expectSameText(a.secondAnswerCaption, b.secondAnswerCaption, "second caption");
    expectSameText(a.linkText, b.linkText, "link");
    expectSameText(a.footerText, b.footerText, "footer");
    // Only as many score codes as a has questions are compared, capped at kScoreCodeLines; e.g. a
    // quiz of 3 questions compares codes 1 to 3 and ignores the rest.
    for (int k = 0; k < a.questionCount && k < kScoreCodeLines; ++k)
        expectSameText(a.scoreCodes[k], b.scoreCodes[k], "score code " + std::to_string(k + 1));
    const QuizQuestion* x = a.firstQuestion;
    const QuizQuestion* y = b.firstQuestion;
    // Walks both lists in step until both end; the ASSERT returns from the function as soon as one
    // list has run out, before the null pointer is followed.
    for (int number = 1; x || y; ++number, x = x->next, y = y->next) {
        ASSERT_TRUE(x && y) << "question lists differ in length at " << number;
        std::string which = "question " + std::to_string(number);
        expectSameText(x->firstAnswer, y->firstAnswer, which + " answer");
        expectSameText(x->secondAnswer, y->secondAnswer, which + " second answer");
        expectSameText(x->prompt, y->prompt, which + " prompt");
        expectSameText(x->extraText, y->extraText, which + " extra text");
    }
}

}  // namespace varlo::testing
