/*
 * Checks judgeBox, which takes the quiz's extraType, the question (or null), the answer number of
 * the box being judged, the texts typed in that question's boxes and the verdict now shown, and
 * returns the new verdict plus flags for what the screen should do. The tests cover which flags
 * each extraType raises when a question becomes solved or turns wrong, and that a verdict equal to
 * the shown one raises nothing. They also check that a two-answer question is solved only when
 * both texts match, and when revealAllIsDue holds.
 */
#include "checking/box_judging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checking/verdicts.h"

namespace varlo {
namespace {

// The second answer defaults to empty, giving a question with a single expected answer.
QuizQuestion question(const char* first, const char* second = "") {
    QuizQuestion made;
    copyText(made.firstAnswer, kTextSize, first);
    copyText(made.secondAnswer, kTextSize, second);
    return made;
}

// What each extraType makes of a question solved, and of a wrong verdict (a
// hint, 5 and 7, stays whatever is typed).
TEST(BoxJudging, EffectsFollowTheExtraType) {
    struct Case {
        int extraType;
        bool showsPanel, swapsPicture, writesExtraText, wrongHidesPanel;
    };
    // Solving shows the panel for 2 and 3, swaps the picture for 1 and 3 and writes the extra text
    // for 7; a wrong verdict hides the panel except for 5 and 7, and 99 acts like 0.
    const Case cases[] = {
        {0, false, false, false, true}, {1, false, true, false, true},  {2, true, false, false, true},
        {3, true, true, false, true},   {4, false, false, false, true}, {5, false, false, false, false},
        {6, false, false, false, true}, {7, false, false, true, false}, {99, false, false, false, true},
    };
    const QuizQuestion paris = question("Paris");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extraType);
        // The shown "?" differs from the right verdict, so the judgement counts as changed;
        // lowercase "paris" still matches "Paris".
        const BoxJudgement right = judgeBox(c.extraType, &paris, 1, {"paris"}, "?");
        EXPECT_STREQ(right.verdict, kVerdictRight);
        EXPECT_TRUE(right.changed);
        EXPECT_TRUE(right.questionSolved);
        EXPECT_FALSE(right.hidesPanel);
        EXPECT_FALSE(right.endsRevealAll);
        EXPECT_EQ(right.showsPanel, c.showsPanel);
        EXPECT_EQ(right.swapsPicture, c.swapsPicture);
        EXPECT_EQ(right.writesExtraText, c.writesExtraText);

        // Going from right to wrong ends reveal-all and raises no solve effect, whatever the
        // extraType.
        const BoxJudgement wrong = judgeBox(c.extraType, &paris, 1, {"rome"}, kVerdictRight);
        EXPECT_STREQ(wrong.verdict, kVerdictWrong);
        EXPECT_TRUE(wrong.changed);
        EXPECT_FALSE(wrong.questionSolved);
        EXPECT_TRUE(wrong.endsRevealAll);
        EXPECT_EQ(wrong.hidesPanel, c.wrongHidesPanel);
        EXPECT_FALSE(wrong.showsPanel || wrong.swapsPicture || wrong.writesExtraText);
    }
}

TEST(BoxJudging, AnUnchangedVerdictChangesNothing) {
    const QuizQuestion paris = question("Paris");
    for (const auto& [typed, shown] :
         {std::pair{"paris", kVerdictRight}, std::pair{"rome", kVerdictWrong}, std::pair{"", kVerdictNothingTyped}}) {
        // extraType 3 raises both the panel and the picture effects, so any effect leaking from an
        // unchanged verdict would show here.
        const BoxJudgement judgement = judgeBox(3, &paris, 1, {typed}, shown);
        EXPECT_STREQ(judgement.verdict, shown);
        EXPECT_FALSE(judgement.changed) << typed;
        EXPECT_FALSE(judgement.questionSolved || judgement.hidesPanel || judgement.endsRevealAll ||
                     judgement.showsPanel || judgement.swapsPicture || judgement.writesExtraText)
            << typed;
    }
}

TEST(BoxJudging, TwoAnswersSolveOnlyTogether) {
    const QuizQuestion capital = question("Paris", "Seine");
    const BoxJudgement firstOnly = judgeBox(2, &capital, 1, {"Paris", "Loire"}, "?");
    EXPECT_STREQ(firstOnly.verdict, kVerdictRight);
    EXPECT_FALSE(firstOnly.questionSolved);
    EXPECT_FALSE(firstOnly.showsPanel);

    // Leading and trailing spaces and letter case are ignored, so both boxes match and the
    // question is solved.
    const BoxJudgement both = judgeBox(2, &capital, 2, {" paris ", "SEINE"}, kVerdictWrong);
    EXPECT_STREQ(both.verdict, kVerdictRight);
    EXPECT_TRUE(both.questionSolved);
    EXPECT_TRUE(both.showsPanel);

    // A box not built yet reads as empty: never solved.
    const BoxJudgement unbuilt = judgeBox(2, &capital, 1, {"Paris", ""}, "?");
    EXPECT_FALSE(unbuilt.questionSolved);
}

TEST(BoxJudging, AQuestionTheListDoesNotHoldIsJudgedAgainstNothingAndNeverSolved) {
    // With no question, any typed text is wrong, and an empty text still changes an empty shown
    // verdict.
    const BoxJudgement typed = judgeBox(2, nullptr, 1, {"Paris"}, "?");
    EXPECT_STREQ(typed.verdict, kVerdictWrong);
    EXPECT_TRUE(typed.changed);
    const BoxJudgement empty = judgeBox(2, nullptr, 1, {""}, "");
    EXPECT_TRUE(empty.changed);
    EXPECT_FALSE(empty.questionSolved);
    // Fewer texts than boxes: the missing one is empty.
    const QuizQuestion paris = question("Paris");
    EXPECT_STREQ(judgeBox(0, &paris, 2, {"Paris"}, "?").verdict, kVerdictNothingTyped);
}

TEST(BoxJudging, RevealAllIsDueOnlyForTextsAtTheEndNotYetRevealed) {
    QuizState quiz;
    for (int extraType : {0, 1, 2, 3, 5, 6, 7}) {
        quiz.extraType = extraType;
        EXPECT_FALSE(revealAllIsDue(quiz)) << extraType;
    }
    quiz.extraType = 4;
    EXPECT_TRUE(revealAllIsDue(quiz));
    quiz.allRevealed = 1;
    EXPECT_FALSE(revealAllIsDue(quiz));
}

}  // namespace
}  // namespace varlo
