/*
 * Tests the hide pass and the restore pass. The hide pass hides the pictures of solved questions
 * in a picture quiz and closes up full rows whose questions are all hidden; the restore pass
 * undoes it. Both return QuestionStep lists, which PaneModel replays as the pane would, so tests
 * can compare where each picture, answer and row caption ends up. Meanwhile the quiz's
 * per-question view states and content height record what is hidden. foldSteps sums a step list
 * into one change per question and one caption move per row.
 */
#include "questions/hide_pass.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace varlo {
namespace {

// Where the parts of each question are relative to their built place, as the
// pane would have them after applying the steps.
struct QuestionView {
    bool pictureShown = true;
    int pictureOffset = 0;
    int answerOffset = 0;
    friend bool operator==(const QuestionView&, const QuestionView&) = default;
};

struct PaneModel {
    std::map<int, QuestionView> questions;
    std::map<int, int> captionOffsets;  // by row

    void apply(const std::vector<QuestionStep>& steps) {
        for (const QuestionStep& step : steps) {
            // A question not yet in the map starts from the default view: picture shown, nothing
            // moved.
            QuestionView& view = questions[step.question];
            switch (step.action) {
                // Hiding and showing move only the answers, by the step's distance; a move shifts
                // picture and answers together.
                case StepAction::kHide:
                    view.pictureShown = false;
                    view.answerOffset += step.distance();
                    break;
                case StepAction::kShow:
                    view.pictureShown = true;
                    view.answerOffset += step.distance();
                    break;
                case StepAction::kMove:
                    view.pictureOffset += step.distance();
                    view.answerOffset += step.distance();
                    break;
                // Caption moves are kept by the row of the step's question, (question - 1) / 3.
                case StepAction::kMoveRowCaptions: captionOffsets[(step.question - 1) / 3] += step.distance(); break;
            }
        }
    }
    // The subscript adds a default entry for a question that no step touched.
    QuestionView view(int question) { return questions[question]; }
};

class HidePass : public ::testing::Test {
protected:
    // A picture quiz of `count` questions with the given row heights.
    void makeQuiz(int count, std::vector<int> rowHeights, int extraType) {
        quiz.quizKind = kPictureQuiz;
        quiz.questionCount = count;
        quiz.extraType = extraType;
        // Every question gets the answer "a"; row heights fill rowHeights from index 0, and
        // content height starts at 1000 so tests can read how far it shrinks.
        for (int j = 1; j <= count; ++j) appendQuestion(quiz, "a", "", "");
        for (size_t r = 0; r < rowHeights.size(); ++r) quiz.rowHeights[r] = rowHeights[r];
        quiz.contentHeight = 1000;
    }
    void solve(std::initializer_list<int> questions) {
        for (int j : questions) questionByNumber(quiz, j)->solved = 1;
    }
    std::vector<int> states() const {
        // View states are indexed by question number from 1; slot 0 is left out.
        return {quiz.questionViewState + 1, quiz.questionViewState + 1 + quiz.questionCount};
    }

    QuizState quiz;
    PaneModel pane;
};

struct ClosingCase {
    int extraType;
    int closing;  // how far later rows move when row 1 closes
};

class HidePassClosing : public HidePass, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(HidePassClosing, SolvedFirstRowHidesItsPicturesClosesUpAndComesBack) {
    const ClosingCase c = GetParam();
    makeQuiz(6, {200, 150}, c.extraType);
    solve({1, 2, 3});

    pane.apply(hidePass(quiz));
    // Hidden questions' answers rise by the full row height of 200; the next row rises by the
    // closing distance, which is 200 + 65 = 265 for extra types 2 and 7.
    for (int j : {1, 2, 3}) EXPECT_EQ(pane.view(j), (QuestionView{false, 0, -200})) << j;
    for (int j : {4, 5, 6}) EXPECT_EQ(pane.view(j), (QuestionView{true, -c.closing, -c.closing})) << j;
    EXPECT_EQ(pane.captionOffsets[0], -200);  // the row's captions stay with its answers
    EXPECT_EQ(pane.captionOffsets[1], -c.closing);
    EXPECT_EQ(quiz.contentHeight, 1000 - c.closing);
    // The third question of the closed row holds state 2, the other hidden ones 1, and unsolved
    // ones 0.
    EXPECT_EQ(states(), (std::vector<int>{1, 1, 2, 0, 0, 0}));

    // Nothing new solved: a second hide pass changes nothing.
    EXPECT_TRUE(hidePass(quiz).empty());
    EXPECT_EQ(quiz.contentHeight, 1000 - c.closing);

    pane.apply(restorePass(quiz));
    // Restoring returns every part to its built place, clears all states and gives back the
    // content height.
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(pane.view(j), QuestionView{}) << j;
    EXPECT_EQ(pane.captionOffsets[0], 0);
    EXPECT_EQ(pane.captionOffsets[1], 0);
    EXPECT_EQ(quiz.contentHeight, 1000);
    EXPECT_EQ(states(), (std::vector<int>(6, 0)));
}

INSTANTIATE_TEST_SUITE_P(ExtraTypes, HidePassClosing,
                         ::testing::Values(ClosingCase{0, 200}, ClosingCase{1, 200}, ClosingCase{2, 265},
                                           ClosingCase{7, 265}),
                         [](const auto& info) { return "extraType" + std::to_string(info.param.extraType); });

TEST_F(HidePass, QuestionSolvedLaterWithTheBoxCheckedHidesOnlyItself) {
    makeQuiz(6, {200, 150}, 0);
    solve({1, 2, 3});
    pane.apply(hidePass(quiz));

    solve({5});
    const std::vector<QuestionStep> steps = hidePass(quiz);
    // Hiding question 5 alone gives a single kHide step of 150, row 2's height, and moves no other
    // question.
    EXPECT_EQ(steps, (std::vector<QuestionStep>{{StepAction::kHide, 150, -1, 5}}));
    pane.apply(steps);
    // Question 5's picture moved -200 with row 1's closing; its answers then rose 150 more, to
    // -350. Content height fell only by row 1's 200, not by the lone hide.
    EXPECT_EQ(pane.view(5), (QuestionView{false, -200, -350}));
    EXPECT_EQ(pane.view(4), (QuestionView{true, -200, -200}));
    EXPECT_EQ(states(), (std::vector<int>{1, 1, 2, 0, 1, 0}));
    EXPECT_EQ(quiz.contentHeight, 800);

    // Row 2 closes once 4, 5 and 6 are all hidden; nothing comes after it.
    solve({4, 6});
    pane.apply(hidePass(quiz));
    EXPECT_EQ(states(), (std::vector<int>{1, 1, 2, 1, 1, 2}));
    // Closing row 2 takes off its 150 (800 - 150), and its captions follow the answers to -200 -
    // 150.
    EXPECT_EQ(quiz.contentHeight, 650);
    EXPECT_EQ(pane.captionOffsets[1], -350);

    pane.apply(restorePass(quiz));
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(pane.view(j), QuestionView{}) << j;
    EXPECT_EQ(quiz.contentHeight, 1000);
}

TEST_F(HidePass, ShortLastRowNeverCloses) {
    makeQuiz(4, {100, 120}, 0);
    solve({1, 2, 3, 4});
    pane.apply(hidePass(quiz));
    EXPECT_EQ(states(), (std::vector<int>{1, 1, 2, 1}));
    // With four questions, row 2 holds only question 4. Hiding it moves its answers -100 - 120 =
    // -220, while content shrinks only by row 1's 100.
    EXPECT_EQ(pane.view(4), (QuestionView{false, -100, -220}));
    EXPECT_EQ(quiz.contentHeight, 900);
}

TEST_F(HidePass, UnsolvedQuizOrNothingHiddenGivesNoSteps) {
    makeQuiz(6, {200, 150}, 2);
    // Nothing solved gives no hide steps, and nothing hidden gives no restore steps.
    EXPECT_TRUE(hidePass(quiz).empty());
    EXPECT_TRUE(restorePass(quiz).empty());
    EXPECT_EQ(quiz.contentHeight, 1000);
}

TEST_F(HidePass, PassesStayWithinTheTablesWhateverTheCount) {
    // More questions than the per-question states hold: the passes stop at the
    // last slot instead of writing past it.
    makeQuiz(kViewStateSlots + 3, {}, 0);
    for (QuizQuestion* q = quiz.firstQuestion; q != nullptr; q = q->next) q->solved = 1;
    const std::vector<QuestionStep> steps = hidePass(quiz);
    for (const QuestionStep& step : steps) EXPECT_LT(step.question, kViewStateSlots);
    // The count the passes use is held at kViewStateSlots - 1, and a negative count gives no steps
    // at all.
    EXPECT_EQ(layoutQuestionCount(quiz), kViewStateSlots - 1);

    QuizState negative;
    negative.questionCount = -4;
    EXPECT_TRUE(hidePass(negative).empty());
    EXPECT_TRUE(restorePass(negative).empty());
}

TEST_F(HidePass, QuestionsMissingFromTheListCountAsUnsolved) {
    makeQuiz(3, {100}, 0);
    solve({1, 2, 3});
    // Questions 4 to 6 are absent from the list, so they count as unsolved and row 2 is not
    // hidden.
    quiz.questionCount = 6;  // the list holds only three
    pane.apply(hidePass(quiz));
    EXPECT_EQ(states(), (std::vector<int>{1, 1, 2, 0, 0, 0}));
}

TEST_F(HidePass, FoldedStepsMoveEachPartOnceByWhatItsStepsAddUpTo) {
    makeQuiz(11, {200, 150, 100, 120}, 2);
    solve({1, 2, 3, 4, 5, 6, 8, 10, 11});
    const std::vector<QuestionStep> hiding = hidePass(quiz);
    pane.apply(hiding);
    const LayoutChange folded = foldSteps(hiding, 11);
    // The folded result has count + 1 question entries, indexed by question number, and one
    // caption move per row: 4 rows for 11 questions. Each entry must equal the sum of that
    // question's replayed steps.
    ASSERT_EQ(folded.questions.size(), 12u);
    ASSERT_EQ(folded.captionMoves.size(), 4u);
    for (int j = 1; j <= 11; ++j) {
        const QuestionView view = pane.view(j);
        const QuestionChange& change = folded.questions[static_cast<size_t>(j)];
        EXPECT_EQ(change.pictureMove, view.pictureOffset) << j;
        EXPECT_EQ(change.answerMove, view.answerOffset) << j;
        EXPECT_EQ(change.visibility, view.pictureShown ? Visibility::kUnchanged : Visibility::kHidden) << j;
    }
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(folded.captionMoves[static_cast<size_t>(row)], pane.captionOffsets[row]) << row;

    // The restore pass must fold to moves that exactly cancel the hide pass and to kShown for each
    // hidden picture.
    const LayoutChange restored = foldSteps(restorePass(quiz), 11);
    for (int j = 1; j <= 11; ++j) {
        const QuestionChange& change = restored.questions[static_cast<size_t>(j)];
        EXPECT_EQ(change.answerMove, -pane.view(j).answerOffset) << j;
        EXPECT_EQ(change.visibility, pane.view(j).pictureShown ? Visibility::kUnchanged : Visibility::kShown) << j;
    }
    // An empty step list folds to unchanged entries.
    EXPECT_TRUE(foldSteps({}, 11).questions[5] == QuestionChange{});
}

TEST(ExtraPanelAfterRestore, FollowsTheVerdictsOfNowNotWhatShowedBefore) {
    struct Case {
        int extraType;
        int allRevealed;
        bool questionRight;
        bool shows;
    };
    const Case cases[] = {
        {2, 0, true, true},  {2, 0, false, false}, {3, 1, true, true},  {3, 1, false, false},
        {4, 1, false, true}, {4, 0, true, false},  {5, 0, false, true}, {7, 0, false, true},
        {0, 1, true, false}, {1, 1, true, false},  {6, 1, true, false},
    };
    for (const Case& c : cases) {
        QuizState quiz;
        quiz.extraType = c.extraType;
        quiz.allRevealed = c.allRevealed;
        EXPECT_EQ(extraPanelShowsWhenRestored(quiz, c.questionRight), c.shows)
            << c.extraType << " " << c.allRevealed << " " << c.questionRight;
    }
}

}  // namespace
}  // namespace varlo
