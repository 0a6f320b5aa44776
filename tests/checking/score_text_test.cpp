/*
 * Checks the score helpers and the box scroll helpers. countSolvedQuestions reads verdict labels
 * in box order, one question's boxes at a time, and counts a question only when each of its labels
 * is exactly the right verdict. scoreText and scoreCodeText turn that count into text. boxInView,
 * marginAboveBox and scrollPositionsFor decide whether an answer box is visible and where to
 * scroll so that it is.
 */
#include "checking/score_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "checking/verdicts.h"
#include "questions/box_scroll.h"

namespace varlo {
namespace {

// Verdict labels of `questions` x `boxes` boxes, all "?" but those given as right.
std::vector<std::string> labels(int questions, int boxes, std::initializer_list<int> rightBoxes) {
    // Box numbers in rightBoxes start at 1.
    std::vector<std::string> texts(static_cast<size_t>(questions * boxes), kVerdictNothingTyped);
    for (int box : rightBoxes) texts[static_cast<size_t>(box - 1)] = kVerdictRight;
    return texts;
}

TEST(CountSolvedQuestions, OneAnswerPerQuestion) {
    EXPECT_EQ(countSolvedQuestions(labels(12, 1, {}), 12, 1), 0);
    EXPECT_EQ(countSolvedQuestions(labels(12, 1, {7}), 12, 1), 1);
    EXPECT_EQ(countSolvedQuestions(labels(12, 1, {1, 2, 11, 12}), 12, 1), 4);
}

TEST(CountSolvedQuestions, TwoAnswersNeedBothRight) {
    // Question 3 has both answers right, question 5 only its first.
    EXPECT_EQ(countSolvedQuestions(labels(12, 2, {5, 6, 9}), 12, 2), 1);
    // Only the second answer of question 1 right: not solved.
    EXPECT_EQ(countSolvedQuestions(labels(12, 2, {2}), 12, 2), 0);
}

TEST(CountSolvedQuestions, OnlyExactBravoCounts) {
    std::vector<std::string> texts{"BRAVO", "bravo", "BRAVO ", "Presque", "FAUX"};
    EXPECT_EQ(countSolvedQuestions(texts, 5, 1), 1);
}

TEST(CountSolvedQuestions, MissingLabelsDoNotCount) {
    // Labels past the end of the list count as not right: with two boxes, question 1 needs a
    // second label, and that label is missing.
    EXPECT_EQ(countSolvedQuestions({"BRAVO"}, 3, 1), 1);
    EXPECT_EQ(countSolvedQuestions({"BRAVO"}, 1, 2), 0);
    EXPECT_EQ(countSolvedQuestions({}, 0, 1), 0);
}

TEST(ScoreText, LeadingSpaceThenSolvedOverAll) {
    EXPECT_EQ(scoreText(0, 12), " 0 / 12");
    EXPECT_EQ(scoreText(1, 12), " 1 / 12");
    EXPECT_EQ(scoreText(95, 95), " 95 / 95");
}

TEST(ScoreCodeText, LineOfTheSolvedCountOrSixSpaces) {
    auto quiz = std::make_unique<QuizState>();
    copyText(quiz->scoreCodes[0], kTextSize, "un point");
    copyText(quiz->scoreCodes[3], kTextSize, "quatre : 4X2B");
    // No solved question gives six spaces, as does -1; n solved gives scoreCodes[n-1], which is
    // empty when that line was never set or when n exceeds kScoreCodeLines.
    EXPECT_EQ(scoreCodeText(*quiz, 0), "      ");
    EXPECT_EQ(scoreCodeText(*quiz, 1), "un point");
    EXPECT_EQ(scoreCodeText(*quiz, 4), "quatre : 4X2B");
    EXPECT_EQ(scoreCodeText(*quiz, 2), "");
    EXPECT_EQ(scoreCodeText(*quiz, kScoreCodeLines + 1), "");
    EXPECT_EQ(scoreCodeText(*quiz, -1), "      ");
}

TEST(BoxScroll, InViewNeedsTheBoxInsideBothRanges) {
    const PaneView view{0, 100, 900, 400};
    EXPECT_TRUE(boxInView(view, {600, 100}));
    EXPECT_TRUE(boxInView(view, {755, 485}));  // 755 + 130 = 900 - 15; 485 = 100 + 400 - 15
    EXPECT_FALSE(boxInView(view, {756, 200}));
    EXPECT_FALSE(boxInView(view, {600, 486}));
    EXPECT_FALSE(boxInView(view, {600, 99}));
    EXPECT_FALSE(boxInView(view, {-131, 200}));
}

TEST(BoxScroll, MarginIsTheBandOfTheBoxOwnRow) {
    auto quiz = std::make_unique<QuizState>();
    quiz->questionCount = 6;
    quiz->rowHeights[0] = 200;
    quiz->rowHeights[1] = 150;
    quiz->quizKind = kPictureQuiz;
    quiz->answersPerQuestion = 1;
    // The margin is the row height plus 10: question 3 gets 200 + 10, question 4 gets 150 + 10.
    EXPECT_EQ(marginAboveBox(*quiz, 4003), 210);
    EXPECT_EQ(marginAboveBox(*quiz, 4004), 160);
    quiz->answersPerQuestion = 2;
    EXPECT_EQ(marginAboveBox(*quiz, 4006), 210);  // question 3, second answer
    EXPECT_EQ(marginAboveBox(*quiz, 4007), 160);  // question 4
    quiz->quizKind = kVideoQuiz;
    EXPECT_EQ(marginAboveBox(*quiz, 4007), 210);
    quiz->quizKind = kSoundQuiz;
    // Sound and text quizzes get no margin.
    EXPECT_EQ(marginAboveBox(*quiz, 4007), 0);
    quiz->quizKind = kTextQuiz;
    EXPECT_EQ(marginAboveBox(*quiz, 4012), 0);
}

TEST(BoxScroll, TargetPutsTheBoxBelowItsMargin) {
    // The target is 130 left of the box and its margin plus 15 above it: 600 - 130 = 470 and 1000
    // - 210 - 15 = 775.
    EXPECT_EQ(scrollPositionsFor({600, 1000}, 210), (ScrollPositions{470, 775}));
    EXPECT_EQ(scrollPositionsFor({18, 5}, 0), (ScrollPositions{-112, -10}));
}

}  // namespace
}  // namespace varlo
