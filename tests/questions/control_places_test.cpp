/*
 * Pins the pixel geometry of the question pane: the line layout of text quizzes and the grid
 * layout of picture, sound and video quizzes. In the grid, question j sits in column (j - 1) % 3
 * and row (j - 1) / 3. The place of the number, boxes, verdicts, captions, media, buttons and
 * extra panel depends on the quiz kind and on how many answers are asked.
 */
#include "questions/control_places.h"

#include <gtest/gtest.h>

#include <string>

#include "checking/box_numbering.h"
#include "content/extra_type.h"

namespace varlo {
namespace {

TEST(TextLayout, LinesAreTwentyFivePixelsApartFromFive) {
    // The first line's prompt and box are at y 5, its number 2 lower.
    const TextLineLayout first = textLineLayout(kTextFirstLineTop);
    EXPECT_EQ(first.number, (PaneRect{26, 7, 19, 17}));
    EXPECT_EQ(first.prompt, (PaneRect{50, 5, 550, 20}));
    EXPECT_EQ(first.box, (PaneRect{610, 5, 170, 20}));
    EXPECT_EQ(first.verdict, (PaneRect{790, 5, 100, 20}));
    // The third box at 55 = 5 + 2 * 25 shows the line step of 25.
    const TextLineLayout third = textLineLayout(kTextFirstLineTop + 2 * kTextLineStep);
    EXPECT_EQ(third.box, (PaneRect{610, 55, 170, 20}));
    // 880 wide plus the margin: 900, or 960 with two answers asked.
    EXPECT_EQ(kTextContentWidth + contentWidthMargin(1), 900);
    EXPECT_EQ(kTextContentWidth + contentWidthMargin(2), 960);
}

TEST(GridLayout, ColumnsAndRows) {
    struct Case {
        int question;
        int column;
        int row;
        int leftOne;
        int leftTwo;
    };
    const Case cases[] = {
        {1, 0, 0, 46, 106}, {2, 1, 0, 336, 396}, {3, 2, 0, 626, 686}, {4, 0, 1, 46, 106}, {95, 1, 31, 336, 396},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gridColumn(c.question), c.column);
        EXPECT_EQ(gridRow(c.question), c.row);
        EXPECT_EQ(gridColumnLeft(c.question, 1), c.leftOne);
        EXPECT_EQ(gridColumnLeft(c.question, 2), c.leftTwo);
    }
    // rowHeightIndex(6) is 1, as (6 - 1) / 3 is; a value past the table is held at kMaxRows - 1.
    EXPECT_EQ(rowHeightIndex(1), 0);
    EXPECT_EQ(rowHeightIndex(6), 1);
    EXPECT_EQ(rowHeightIndex(500), kMaxRows - 1);
}

TEST(GridLayout, PictureQuestionWithOneAnswer) {
    // Question 2 of a row whose tallest picture is 195 high, top 5.
    const GridQuestionLayout g = gridQuestionLayout(2, kPictureQuiz, 1, 5, 195);
    // Answers start 10 below the row's tallest picture: 5 + 195 + 10 = 210. The number sits 2
    // lower and 28 left of the column, and the verdict 19 below the box, so the two overlap by one
    // pixel.
    EXPECT_EQ(g.answerTop, 5 + 195 + 10);
    EXPECT_EQ(g.number, (PaneRect{336 - 28, 212, 27, 17}));
    EXPECT_EQ(g.box[0], (PaneRect{336, 210, 260, 20}));
    EXPECT_EQ(g.verdict[0], (PaneRect{336, 229, 260, 20}));
    EXPECT_EQ(g.extraPanel, (PaneRect{336, 256, 260, 65}));
    // From an answer top of 210 the next row starts at 270 with 0 as second argument and at 350
    // with 2, so each unit adds 40.
    EXPECT_EQ(nextRowTop(g.answerTop, 0), 270);
    EXPECT_EQ(nextRowTop(g.answerTop, 2), 350);
}

TEST(GridLayout, PictureQuestionWithTwoAnswers) {
    // t is 5 + 100 + 10; with two answers each box has a caption to its left, and the second box
    // and verdict sit 19 below the first.
    const GridQuestionLayout g = gridQuestionLayout(1, kPictureQuiz, 2, 5, 100);
    const int t = 115;
    EXPECT_EQ(g.firstCaption, (PaneRect{4, t + 2, 95, 20}));
    EXPECT_EQ(g.secondCaption, (PaneRect{3, t + 22, 95, 20}));
    EXPECT_EQ(g.number, (PaneRect{78, t + 2, 27, 17}));
    EXPECT_EQ(g.box[0], (PaneRect{106, t, 201, 20}));
    EXPECT_EQ(g.verdict[0], (PaneRect{306, t, 60, 20}));
    EXPECT_EQ(g.box[1], (PaneRect{106, t + 19, 201, 20}));
    EXPECT_EQ(g.verdict[1], (PaneRect{306, t + 19, 60, 20}));
}

TEST(GridLayout, SoundAndVideoLeaveRoomForTheButtons) {
    // Video media is 260 by 200 whatever picture height is passed, so answers start at 5 + 200 +
    // 10 = 215. Play and stop take the column's first 20 pixels, and the box starts 20 further
    // right.
    const GridQuestionLayout video = gridQuestionLayout(3, kVideoQuiz, 1, 5, 999);
    EXPECT_EQ(video.media, (PaneRect{626, 5, 260, 200}));
    EXPECT_EQ(video.answerTop, 215);
    EXPECT_EQ(video.box[0], (PaneRect{646, 215, 240, 20}));
    EXPECT_EQ(video.verdict[0], (PaneRect{646, 234, 240, 20}));
    EXPECT_EQ(video.play, (PaneRect{626, 215, 20, 20}));
    EXPECT_EQ(video.stop, (PaneRect{626, 235, 20, 19}));

    // Sound media has no size, so answers start at the row top itself.
    const GridQuestionLayout sound = gridQuestionLayout(1, kSoundQuiz, 2, 65, 999);
    EXPECT_EQ(sound.media, (PaneRect{106, 65, 0, 0}));
    EXPECT_EQ(sound.answerTop, 65);
    EXPECT_EQ(sound.box[0], (PaneRect{126, 65, 181, 20}));
    EXPECT_EQ(sound.verdict[1], (PaneRect{126 + 180, 84, 60, 20}));
}

TEST(GridLayout, ExtraPanelsAndHints) {
    // An unknown quiz kind such as 7 has no extra panel.
    EXPECT_FALSE(hasExtraPanel(kTextQuiz, 2));
    EXPECT_FALSE(hasExtraPanel(kPictureQuiz, 1));
    EXPECT_TRUE(hasExtraPanel(kPictureQuiz, 2));
    EXPECT_TRUE(hasExtraPanel(kSoundQuiz, 9));
    EXPECT_FALSE(hasExtraPanel(7, 2));
    // The word-count hint shows for 5 and 7 but not for 4.
    EXPECT_TRUE(showsWordCountHint(5));
    EXPECT_TRUE(showsWordCountHint(7));
    EXPECT_FALSE(showsWordCountHint(4));
}

TEST(GridLayout, PicturesAreCentredWithTruncatingDivisions) {
    // A missing picture counts as 260 x 0: a line in the middle of the row.
    EXPECT_EQ(pictureRect(46, 5, 195, 260, 0), (PaneRect{46, 102, 260, 0}));
    EXPECT_EQ(pictureRect(336, 5, 260, 195, 260), (PaneRect{368, 5, 195, 260}));
    EXPECT_EQ(pictureRect(46, 0, 131, 260, 130), (PaneRect{46, 0, 260, 130}));
    // A second picture larger than the old rectangle moves left and up: the
    // division truncates toward zero (-3 / 2 is -1).
    EXPECT_EQ(centredOn(PaneRect{100, 50, 200, 100}, 203, 103), (PaneRect{99, 49, 203, 103}));
    // A smaller picture moves right and down by half the difference: 100 + 100 / 2 = 150 and 50 +
    // 50 / 2 = 75.
    EXPECT_EQ(centredOn(PaneRect{100, 50, 200, 100}, 100, 50), (PaneRect{150, 75, 100, 50}));
}

}  // namespace
}  // namespace varlo
