/*
 * Drives answer-box judging through real windows. Each test sets a small quiz, builds the panes,
 * writes text into an answer box and judges it. It then reads the verdict label, the question's
 * solved flag, the header's score label and the visibility and text of the question's panel. Box
 * ids start at 4001, a box's verdict label is its id plus 1000, and panel ids start at 8001, one
 * per question. The tests pin four rules: judging rewrites nothing when a verdict does not change,
 * two-answer picture questions need both answers right, solved stays set after a later wrong
 * verdict, and the extra type decides when panels show.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "checking/verdicts.h"
#include "questions/pane_judging_win.h"
#include "support/player_panes_win.h"

namespace varlo::testing {
namespace {

using BoxJudging = PlayerPanes;

// Id of the score label inside the header pane, looked up on header_ rather than on the question
// pane.
constexpr int kScoreLabel = 32;
// Marker written straight into the score label so a later check can tell whether judging rewrote
// it.
constexpr char kUntouched[] = "untouched";

TEST_F(BoxJudging, VerdictLabelShowsTheVerdictOfTheTypedText) {
    // Four one-answer questions, so boxes 4001 to 4004 each judge one question.
    setQuiz(kTextQuiz, 1, {{"Charles de Gaulle"}, {"Londres"}, {"Oui"}, {"Tour Eiffel"}});
    ASSERT_NE(buildPanes(), nullptr);
    struct Case {
        int box;
        const char* typed;
        const char* verdict;
    };
    // Each row pairs typed text with the verdict judging must produce. The first row shows that
    // case and outer spaces do not count against a right answer. Spaces alone count as nothing
    // typed.
    const Case cases[] = {
        {4001, "  charles de gaulle ", kVerdictRight},
        {4001, "Charles de Gaul", kVerdictTwoEdits},
        {4001, "rles de Gaulle", kVerdictTooShort},
        {4001, "les de Gaulle", kVerdictNotFar},
        {4002, "Lodnres", kVerdictAnagram},
        {4002, "Londre", kVerdictOneEdit},
        {4002, "   ", kVerdictNothingTyped},
        {4003, "ou", kVerdictWrong},
        {4004, "tour eiffel de paris", kVerdictTooLong},
    };
    for (const Case& c : cases) {
        type(c.box, c.typed);
        // The verdict label's id is the box id plus 1000, e.g. box 4002 reports in label 5002.
        EXPECT_EQ(textOf(c.box + 1000), c.verdict) << c.typed;
    }
}

TEST_F(BoxJudging, TextQuizAskingTwoAnswersJudgesEachLineByItsOwnQuestion) {
    // In this two-answer text quiz, box 4002 belongs to question 2, and one right answer solves it
    // on its own. In the two-answer picture quiz further down, box 4002 is question 1's second
    // answer instead.
    setQuiz(kTextQuiz, 2, {{"Paris", "Seine"}, {"Rome", "Tibre"}});
    ASSERT_NE(buildPanes(), nullptr);
    type(4002, "Rome");
    EXPECT_EQ(textOf(5002), kVerdictRight);
    EXPECT_EQ(questionByNumber(*quiz_, 2)->solved, 1);
    EXPECT_EQ(questionByNumber(*quiz_, 1)->solved, 0);
    // The score text has a leading space and counts solved questions over the question count, here
    // 1 of 2.
    EXPECT_EQ(textOf(GetDlgItem(header_, kScoreLabel)), " 1 / 2");
}

TEST_F(BoxJudging, AnUnchangedVerdictWritesNothingAndKeepsTheScore) {
    setQuiz(kPictureQuiz, 1, {{"Paris"}, {"Rome"}}, 2);
    ASSERT_NE(buildPanes(), nullptr);
    type(4001, "Londres");
    ASSERT_EQ(textOf(5001), kVerdictWrong);
    // Overwrite the score label and force the panel visible, so any rewrite or re-hide by the next
    // judging would show up.
    SetDlgItemTextA(header_, kScoreLabel, kUntouched);
    ShowWindow(item(8001), SW_SHOWNORMAL);

    type(4001, "Berlin");  // wrong again
    EXPECT_EQ(textOf(5001), kVerdictWrong);
    EXPECT_EQ(textOf(GetDlgItem(header_, kScoreLabel)), kUntouched);
    EXPECT_TRUE(IsWindowVisible(item(8001)));  // not hidden again either

    // An empty box that shows "?" stays untouched too.
    judgeAnswerBox(pane_, 4002);
    EXPECT_EQ(textOf(5002), "?");
    EXPECT_EQ(textOf(GetDlgItem(header_, kScoreLabel)), kUntouched);

    // A change to a right verdict does update the score, so the untouched label above came only
    // from the verdict staying the same.
    type(4001, "paris");
    EXPECT_EQ(textOf(GetDlgItem(header_, kScoreLabel)), " 1 / 2");
}

TEST_F(BoxJudging, PanelShowsWhenSolvedAndHidesOnAWrongVerdictWhileSolvedStays) {
    // The fourth field is the extra text; the panel holds it from build time but stays hidden
    // until the question is solved.
    setQuiz(kPictureQuiz, 1, {{"Paris", "", "", "Ville lumi\xe8re"}, {"Rome"}}, 2);
    ASSERT_NE(buildPanes(), nullptr);
    EXPECT_FALSE(IsWindowVisible(item(8001)));
    EXPECT_EQ(textOf(8001), "Ville lumi\xe8re");
    type(4001, "Paris");
    EXPECT_TRUE(IsWindowVisible(item(8001)));
    EXPECT_EQ(questionByNumber(*quiz_, 1)->solved, 1);
    // A near miss hides the panel again but leaves solved at 1, and question 2's panel never
    // shows.
    type(4001, "Pari");
    EXPECT_EQ(textOf(5001), kVerdictOneEdit);
    EXPECT_FALSE(IsWindowVisible(item(8001)));
    EXPECT_EQ(questionByNumber(*quiz_, 1)->solved, 1);
    EXPECT_FALSE(IsWindowVisible(item(8002)));
}

TEST_F(BoxJudging, TwoAnswerQuestionIsSolvedOnlyWhenBothAreRight) {
    setQuiz(kPictureQuiz, 2, {{"Paris", "Seine", "", "panneau 1"}, {"Rome", "Tibre", "", "panneau 2"}}, 2);
    ASSERT_NE(buildPanes(), nullptr);
    type(4001, "Paris");
    EXPECT_EQ(textOf(5001), kVerdictRight);
    // One right answer of two leaves the question unsolved, its panel hidden and the score at
    // zero.
    EXPECT_EQ(questionByNumber(*quiz_, 1)->solved, 0);
    EXPECT_FALSE(IsWindowVisible(item(8001)));
    EXPECT_EQ(textOf(GetDlgItem(header_, kScoreLabel)), " 0 / 2");

    // Trailing space and lower case still judge as right, and this second right answer is what
    // solves question 1.
    type(4002, "seine ");
    EXPECT_EQ(textOf(5002), kVerdictRight);
    EXPECT_EQ(questionByNumber(*quiz_, 1)->solved, 1);
    EXPECT_TRUE(IsWindowVisible(item(8001)));
    EXPECT_EQ(textOf(GetDlgItem(header_, kScoreLabel)), " 1 / 2");
    EXPECT_EQ(questionByNumber(*quiz_, 2)->solved, 0);
}

TEST_F(BoxJudging, HiddenDashSecondAnswerLetsTheFirstSolveTheQuestion) {
    // A second answer of "-" reads as right before anything is typed (label 5002), so the first
    // answer alone decides question 1.
    setQuiz(kPictureQuiz, 2, {{"Paris", "-"}, {"Rome", "Tibre"}}, 2);
    ASSERT_NE(buildPanes(), nullptr);
    EXPECT_EQ(textOf(5002), kVerdictRight);
    EXPECT_EQ(questionByNumber(*quiz_, 1)->solved, 0);
    type(4001, "PARIS");
    EXPECT_EQ(questionByNumber(*quiz_, 1)->solved, 1);
    EXPECT_TRUE(IsWindowVisible(item(8001)));
}

TEST_F(BoxJudging, HintPanelTakesTheExtraTextOnSolvingAndKeepsIt) {
    // Under this extra type the panel starts with a built hint text and takes the extra text once
    // solved. A later wrong verdict does not put the hint back.
    setQuiz(kPictureQuiz, 1, {{"tour eiffel", "", "", "La dame de fer"}}, 7);
    ASSERT_NE(buildPanes(), nullptr);
    EXPECT_EQ(textOf(8001), "en 2 mots");
    type(4001, "tour");
    EXPECT_EQ(textOf(8001), "en 2 mots");
    type(4001, "Tour Eiffel");
    EXPECT_EQ(textOf(8001), "La dame de fer");
    type(4001, "tour");
    EXPECT_EQ(textOf(8001), "La dame de fer");
    EXPECT_TRUE(IsWindowVisible(item(8001)));
}

TEST_F(BoxJudging, WordCountHintPanelIsNeverTouched) {
    // With this extra type the panel is visible from the start and keeps its hint whatever the
    // verdict, including an empty box.
    setQuiz(kPictureQuiz, 1, {{"tour eiffel"}}, 5);
    ASSERT_NE(buildPanes(), nullptr);
    for (const char* typed : {"Tour Eiffel", "tour", ""}) {
        type(4001, typed);
        EXPECT_EQ(textOf(8001), "en 2 mots") << typed;
        EXPECT_TRUE(IsWindowVisible(item(8001))) << typed;
    }
}

TEST_F(BoxJudging, AllPanelsShowOnlyWhenEveryBoxOfTheQuizIsRight) {
    // Question 2's "-" second answer is right from the start, so boxes 4001, 4002 and 4003 are the
    // ones that decide allRevealed.
    setQuiz(kPictureQuiz, 2, {{"Paris", "Seine", "", "un"}, {"Rome", "-", "", "deux"}}, 4);
    ASSERT_NE(buildPanes(), nullptr);
    type(4001, "Paris");
    type(4003, "Rome");
    // With box 4002 still empty, the flag stays clear and neither panel shows, even though
    // question 2 already has both answers right.
    EXPECT_EQ(quiz_->allRevealed, 0);
    EXPECT_FALSE(IsWindowVisible(item(8001)));
    EXPECT_FALSE(IsWindowVisible(item(8002)));

    type(4002, "Seine");
    EXPECT_EQ(quiz_->allRevealed, 1);
    EXPECT_TRUE(IsWindowVisible(item(8001)));
    EXPECT_TRUE(IsWindowVisible(item(8002)));

    // A wrong verdict clears the flag and hides only its own question's panel.
    type(4003, "Ro");
    EXPECT_EQ(quiz_->allRevealed, 0);
    EXPECT_FALSE(IsWindowVisible(item(8002)));
    EXPECT_TRUE(IsWindowVisible(item(8001)));
    type(4003, "Rome");
    EXPECT_EQ(quiz_->allRevealed, 1);
    EXPECT_TRUE(IsWindowVisible(item(8002)));
}

TEST_F(BoxJudging, MissingSecondPictureLeavesTheFirstInPlace) {
    // Only question 1's picture control 9901 is checked: solving moves it nowhere and leaves it
    // without a bitmap.
    setQuiz(kPictureQuiz, 1, {{"Paris"}, {"Rome"}}, 3);
    ASSERT_NE(buildPanes(), nullptr);
    const RECT before = placeOf(9901);
    type(4001, "Paris");
    EXPECT_EQ(questionByNumber(*quiz_, 1)->solved, 1);
    EXPECT_TRUE(IsWindowVisible(item(8001)));
    const RECT after = placeOf(9901);
    EXPECT_TRUE(EqualRect(&before, &after));
    // STM_GETIMAGE returns 0 when the static control holds no bitmap.
    EXPECT_EQ(SendMessageA(item(9901), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
}

}  // namespace
}  // namespace varlo::testing
