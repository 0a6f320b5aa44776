/*
 * Checks how a picture quiz places and swaps its pictures once the PlayerPanes fixture has built
 * the panes. Each picture is fitted into a 260 x 260 box, keeping its proportions, and is centred
 * there. A row is as high as its tallest fitted picture. Solving a question replaces its picture
 * with a second one centred on the first.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "checking/verdicts.h"
#include "support/player_panes_win.h"

namespace varlo::testing {
namespace {

// This program carries pictures 401 (520 x 260), 402 (300 x 400), 403
// (100 x 50) and the second picture 10401 (130 x 90).
using PictureRow = PlayerPanes;

SIZE bitmapSize(HWND picture) {
    auto bitmap = reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info{};
    // A control with no bitmap, or a handle that GetObjectA cannot read, reports 0 x 0.
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

TEST_F(PictureRow, PicturesAreCentredInARowAsHighAsTheTallest) {
    setQuiz(kPictureQuiz, 1, {{"un"}, {"deux"}, {"trois"}, {"quatre"}});
    ASSERT_NE(buildPanes(), nullptr);

    EXPECT_EQ(quiz_->rowHeights[0], 260);
    // 520 x 260 halves to 260 x 130 and is centred down by (260 - 130) / 2 = 65.
    EXPECT_PLACE(*this, 9901, 46, 5 + 65, 260, 130);
    // 300 x 400 scales to 195 x 260, and (260 - 195) / 2 rounds down to 32.
    EXPECT_PLACE(*this, 9902, 336 + 32, 5, 195, 260);
    // 100 x 50 is scaled up to 260 x 130.
    EXPECT_PLACE(*this, 9903, 626, 5 + 65, 260, 130);
    EXPECT_EQ(bitmapSize(item(9901)).cx, 260);
    EXPECT_EQ(bitmapSize(item(9902)).cy, 260);
    EXPECT_EQ(bitmapSize(item(9903)).cy, 130);
    const int t = 5 + 260 + 10;
    EXPECT_PLACE(*this, 4001, 46, t, 260, 20);
    EXPECT_PLACE(*this, 5003, 626, t + 19, 260, 20);

    // Row 2 holds question 4 with pictures 404 to 406, none of which exists.
    EXPECT_EQ(quiz_->rowHeights[1], 0);
    // With no picture the row is zero high; it starts 60 below the first row's answers, and its
    // answers sit 10 lower.
    EXPECT_PLACE(*this, 9904, 46, t + 60, 260, 0);
    EXPECT_PLACE(*this, 4004, 46, t + 70, 260, 20);
    EXPECT_EQ(quiz_->contentHeight, t + 130);
}

TEST_F(PictureRow, SolvingSwapsInTheSecondPictureCentredOnTheFirst) {
    for (int extraType : {1, 3}) {
        setQuiz(kPictureQuiz, 1, {{"Paris"}, {"Rome"}}, extraType);
        ASSERT_NE(buildPanes(), nullptr);
        auto first = reinterpret_cast<HBITMAP>(SendMessageA(item(9901), STM_GETIMAGE, IMAGE_BITMAP, 0));
        ASSERT_NE(first, nullptr);

        type(4001, "Pari");
        // A partial answer leaves the same bitmap in place.
        EXPECT_EQ(SendMessageA(item(9901), STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(first));

        type(4001, "Paris");
        // 130 x 90 fitted into 260 x 260 (the row's height): 260 x 180,
        // centred on the old 260 x 130 at (46, 70).
        EXPECT_PLACE(*this, 9901, 46, 70 - 25, 260, 180);
        const SIZE size = bitmapSize(item(9901));
        EXPECT_EQ(size.cx, 260);
        EXPECT_EQ(size.cy, 180);
        EXPECT_EQ(GetObjectType(first), 0u) << "the first picture is deleted";
        EXPECT_EQ(IsWindowVisible(item(8001)) != FALSE, extraType == 3);

        // Never swapped back; solving again reloads it in the same place.
        type(4001, "Rome");
        type(4001, "paris");
        EXPECT_PLACE(*this, 9901, 46, 45, 260, 180);
        // Each pass builds fresh panes, so the previous ones are destroyed and their questions
        // freed first.
        DestroyWindow(pane_);
        freeQuestions(*quiz_);
    }
}

TEST_F(PictureRow, SecondPictureIsNotLoadedOutsideAPictureQuiz) {
    setQuiz(kTextQuiz, 1, {{"Paris"}}, 1);
    ASSERT_NE(buildPanes(), nullptr);
    type(4001, "Paris");
    EXPECT_EQ(textOf(5001), kVerdictRight);
    // Outside a picture quiz there is no picture control at all.
    EXPECT_EQ(item(9901), nullptr);
}

}  // namespace
}  // namespace varlo::testing
