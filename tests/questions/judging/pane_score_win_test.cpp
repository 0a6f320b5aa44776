/*
 * Checks the header's score label and code box as answers are typed and confirmed with Enter. The
 * score counts solved questions out of the question count, and the code box shows the code line
 * whose number equals that count. The Score fixture fills twelve code lines before the panes are
 * built, so each test can read the count back from the code box.
 */
#include "questions/pane_score_win.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/header_ids.h"
#include "checking/verdicts.h"
#include "support/player_panes_win.h"

namespace varlo {
namespace {

using testing::PlayerPanes;
using testing::TestQuestion;

class Score : public PlayerPanes {
protected:
    // Fills all twelve scoreCodes so code line n reads "code n"; the code box then names the
    // solved count directly.
    void setCodes() {
        for (int line = 0; line < 12; ++line)
            copyText(quiz_->scoreCodes[line], kTextSize, ("code " + std::to_string(line + 1)).c_str());
    }
};

TEST_F(Score, StartsAtZeroWithAnEmptyCodeBox) {
    setQuiz(kTextQuiz, 1, std::vector<TestQuestion>(12, TestQuestion{"OUI"}));
    setCodes();
    ASSERT_NE(buildPanes(), nullptr);
    EXPECT_EQ(headerText(kScoreLabelId), " 0 / 12");
    EXPECT_EQ(headerText(kCodeBoxId), "");
}

TEST_F(Score, CountsSolvedQuestionsAndShowsTheirCodeLine) {
    setQuiz(kTextQuiz, 1, std::vector<TestQuestion>(12, TestQuestion{"OUI"}));
    setCodes();
    ASSERT_NE(buildPanes(), nullptr);

    typeAndEnter(5, "oui");
    EXPECT_EQ(headerText(kScoreLabelId), " 1 / 12");
    EXPECT_EQ(headerText(kCodeBoxId), "code 1");

    typeAndEnter(5, "non");  // back to none solved after a change: six spaces
    EXPECT_EQ(headerText(kScoreLabelId), " 0 / 12");
    // Falling back to no solved questions after a change writes six spaces, unlike the empty box
    // at the start.
    EXPECT_EQ(headerText(kCodeBoxId), "      ");

    for (int number : {1, 2, 11, 12}) typeAndEnter(number, " Oui ");
    EXPECT_EQ(headerText(kScoreLabelId), " 4 / 12");
    EXPECT_EQ(headerText(kCodeBoxId), "code 4");
}

TEST_F(Score, TwoAnswersCountWhenBothAreRight) {
    std::vector<TestQuestion> questions;
    for (int n = 1; n <= 12; ++n) questions.push_back({"UN", "DEUX"});
    setQuiz(kPictureQuiz, 2, questions);
    setCodes();
    ASSERT_NE(buildPanes(), nullptr);

    typeAndEnter(5, "un");  // question 3, both answers
    typeAndEnter(6, "deux");
    typeAndEnter(9, "un");  // question 5, first answer only
    typeAndEnter(10, "trois");
    typeAndEnter(1, "faux");
    // Box 9 is right, but question 5 stays unsolved because box 10 is wrong, so only question 3
    // counts.
    ASSERT_EQ(verdict(9), kVerdictRight);
    EXPECT_EQ(headerText(kScoreLabelId), " 1 / 12");
    EXPECT_EQ(headerText(kCodeBoxId), "code 1");
}

TEST_F(Score, LeavingARightBoxUnchangedKeepsTheScore) {
    setQuiz(kTextQuiz, 1, {{"OUI"}, {"NON"}});
    setCodes();
    ASSERT_NE(buildPanes(), nullptr);
    typeAndEnter(1, "oui");
    SetDlgItemTextA(header_, kCodeBoxId, "marque");  // only a refresh would overwrite it
    // Focus leaves box 1 with its text unchanged, which must not trigger a refresh of the header.
    SetFocus(box(1));
    SetFocus(box(2));
    EXPECT_EQ(headerText(kCodeBoxId), "marque");
    EXPECT_EQ(headerText(kScoreLabelId), " 1 / 2");
}

}  // namespace
}  // namespace varlo
