// A picture quiz on the real panes: pictures decoded from the test resources,
// scaled and centred in their grid, second pictures swapped in on solving, and
// "Cacher" hiding solved pictures and closing up a fully solved row.
#include <gtest/gtest.h>

#include "app/header_ids.h"
#include "questions/control_ids.h"
#include "support/player_panes_win.h"
#include "win32/device_context_win.h"

namespace varlo {
namespace {

using testing::Place;

// Six questions, one answer each; pictures 401..406 of test_pictures.rc give
// 260x130, 195x260, 260x130 | none, 195x260, 260x130: both rows 260 high.
class PictureQuiz : public testing::PlayerPanes {
protected:
    void build(int extraType) {
        setQuiz(kPictureQuiz, 1, {{"un"}, {"deux"}, {"trois"}, {"quatre"}, {"cinq"}, {"six"}});
        quiz_->extraType = extraType;
        for (QuizQuestion* q = quiz_->firstQuestion; q != nullptr; q = q->next)
            copyText(q->extraText, kTextSize, "bonus");
        ASSERT_NE(buildPanes(), nullptr);
        contentHeight_ = quiz_->contentHeight;
    }

    Place placeOf(int id) const { return testing::placeOf(pane_, id); }
    bool shown(int id) const { return (GetWindowLongA(GetDlgItem(pane_, id), GWL_STYLE) & WS_VISIBLE) != 0; }

    // The size of the bitmap a picture control shows, 0 x 0 for none.
    std::pair<int, int> bitmapSize(int question) const {
        auto bitmap = reinterpret_cast<HBITMAP>(
            SendDlgItemMessageA(pane_, kPictureBase + question, STM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP info{};
        if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return {0, 0};
        return {info.bmWidth, info.bmHeight};
    }

    // The pane's pixel at (x, y) as drawn: read through the top-level
    // window's DC, which does not clip its children away.
    // Only what is waiting to be painted is painted first, so stale pixels
    // left by moving controls stay visible.
    COLORREF paneColourAt(int x, int y) const {
        RedrawWindow(parent_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        POINT at{x, y};
        MapWindowPoints(pane_, parent_, &at, 1);
        WindowDc window(parent_);
        return GetPixel(window.get(), at.x, at.y);
    }

    void expectColour(int x, int y, COLORREF expected) const {
        const COLORREF seen = paneColourAt(x, y);
        const auto close = [](int a, int b) { return a - b < 48 && b - a < 48; };
        EXPECT_TRUE(close(GetRValue(seen), GetRValue(expected)) && close(GetGValue(seen), GetGValue(expected)) &&
                    close(GetBValue(seen), GetBValue(expected)))
            << "at " << x << "," << y << " saw 0x" << std::hex << seen;
    }

    // Clicks "Cacher" on a fully painted window, as a player does.
    void clickHideSolved() {
        RedrawWindow(parent_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SendDlgItemMessageA(header_, kHideSolvedBoxId, BM_CLICK, 0, 0);
        pump();
    }

    int contentHeight_ = 0;
};

TEST_F(PictureQuiz, PicturesAreDecodedScaledAndCentredInTheirRow) {
    build(0);
    EXPECT_EQ(quiz_->rowHeights[0], 260);
    EXPECT_EQ(quiz_->rowHeights[1], 260);
    EXPECT_EQ(bitmapSize(1), std::make_pair(260, 130));  // JPEG 520 x 260
    EXPECT_EQ(bitmapSize(2), std::make_pair(195, 260));  // GIF 300 x 400
    EXPECT_EQ(bitmapSize(3), std::make_pair(260, 130));  // BMP 100 x 50, enlarged
    EXPECT_EQ(bitmapSize(4), std::make_pair(0, 0));      // broken picture: nothing
    EXPECT_EQ(placeOf(kPictureBase + 1), (Place{46, 5 + 65, 260, 130}));
    EXPECT_EQ(placeOf(kPictureBase + 2), (Place{336 + 32, 5, 195, 260}));
    EXPECT_EQ(placeOf(kPictureBase + 4), (Place{46, 335 + 130, 260, 0}));

    // What the player sees: red and blue halves of the JPEG, green over blue
    // in the GIF, yellow beside black in the BMP (inside the controls' borders).
    expectColour(46 + 30, 70 + 65, RGB(255, 0, 0));
    expectColour(46 + 230, 70 + 65, RGB(0, 0, 255));
    expectColour(368 + 97, 5 + 30, RGB(0, 255, 0));
    expectColour(368 + 97, 5 + 230, RGB(0, 0, 255));
    expectColour(626 + 30, 70 + 65, RGB(255, 255, 0));
    expectColour(626 + 230, 70 + 65, RGB(0, 0, 0));
}

class SecondPicture : public PictureQuiz, public ::testing::WithParamInterface<int> {};

TEST_P(SecondPicture, SolvingSwapsItInCentredOnTheFirst) {
    build(GetParam());
    typeAndEnter(1, "un");
    ASSERT_EQ(verdict(1), "BRAVO");
    // 10401 is a 130 x 90 GIF: 260 x 180 in a 260 x 260 box, centred on the
    // 260 x 130 first picture.
    EXPECT_EQ(bitmapSize(1), std::make_pair(260, 180));
    EXPECT_EQ(placeOf(kPictureBase + 1), (Place{46, 70 - 25, 260, 180}));
    EXPECT_EQ(shown(kExtraPanelBase + 1), GetParam() == 3);

    typeAndEnter(2, "deux");  // 10402, the wide JPEG: 260 x 130 centred on 195 x 260
    EXPECT_EQ(bitmapSize(2), std::make_pair(260, 130));
    EXPECT_EQ(placeOf(kPictureBase + 2), (Place{368 - 32, 5 + 65, 260, 130}));

    typeAndEnter(3, "trois");  // no second picture: the first stays
    EXPECT_EQ(verdict(3), "BRAVO");
    EXPECT_EQ(bitmapSize(3), std::make_pair(260, 130));
    EXPECT_EQ(placeOf(kPictureBase + 3), (Place{626, 70, 260, 130}));
}

INSTANTIATE_TEST_SUITE_P(ExtraTypes, SecondPicture, ::testing::Values(1, 3),
                         [](const auto& info) { return "extraType" + std::to_string(info.param); });

TEST_F(PictureQuiz, CacherHidesSolvedPicturesClosesTheRowAndRestoresIt) {
    build(0);
    const Place builtBox1 = placeOf(kAnswerBoxBase + 1);
    const Place builtBox5 = placeOf(kAnswerBoxBase + 5);
    const Place builtPicture5 = placeOf(kPictureBase + 5);
    typeAndEnter(1, "un");
    typeAndEnter(2, "deux");

    clickHideSolved();
    EXPECT_FALSE(shown(kPictureBase + 1));
    EXPECT_FALSE(shown(kPictureBase + 2));
    EXPECT_TRUE(shown(kPictureBase + 3));
    EXPECT_EQ(placeOf(kAnswerBoxBase + 1).y, builtBox1.y - 260);
    EXPECT_EQ(quiz_->contentHeight, contentHeight_);  // the row is not fully solved

    typeAndEnter(3, "trois");  // solved while "Cacher" is checked: hidden at once, the row closes
    EXPECT_FALSE(shown(kPictureBase + 3));
    EXPECT_EQ(quiz_->contentHeight, contentHeight_ - 260);
    EXPECT_EQ(placeOf(kAnswerBoxBase + 5).y, builtBox5.y - 260);
    EXPECT_EQ(placeOf(kPictureBase + 5).y, builtPicture5.y - 260);
    EXPECT_EQ(placeOf(kNumberLabelBase + 5).y, builtBox5.y - 260 + 2);
    // On screen: question 5's GIF at its new place, and nothing stale where
    // the moved controls were (the last row is empty below).
    const Place picture5 = placeOf(kPictureBase + 5);
    expectColour(picture5.x + 97, picture5.y + 30, RGB(0, 255, 0));
    expectColour(picture5.x + 97, picture5.y + 230, RGB(0, 0, 255));
    const Place verdict1 = placeOf(kVerdictLabelBase + 1);
    expectColour(verdict1.x + 60, verdict1.y + 4, RGB(0, 255, 0));
    expectColour(verdict1.x + 200, verdict1.y + 4, RGB(0, 255, 0));
    expectColour(builtPicture5.x + 97, builtPicture5.y + 100, RGB(90, 95, 150));
    expectColour(builtPicture5.x + 97, builtPicture5.y + 160, RGB(90, 95, 150));

    clickHideSolved();  // cleared: everything comes back
    for (int j = 1; j <= 3; ++j) EXPECT_TRUE(shown(kPictureBase + j)) << j;
    EXPECT_EQ(placeOf(kAnswerBoxBase + 1), builtBox1);
    EXPECT_EQ(placeOf(kAnswerBoxBase + 5), builtBox5);
    EXPECT_EQ(placeOf(kPictureBase + 5), builtPicture5);
    EXPECT_EQ(quiz_->contentHeight, contentHeight_);
}

TEST_F(PictureQuiz, AScrollStepShowsEveryPictureAtItsNewPlace) {
    build(0);
    const Place picture1 = placeOf(kPictureBase + 1);
    const Place picture5 = placeOf(kPictureBase + 5);
    expectColour(picture1.x + 30, picture1.y + 65, RGB(255, 0, 0));  // all painted before the step
    SendMessageA(pane_, WM_VSCROLL, 500, 0);
    pump();
    ASSERT_EQ(GetScrollPos(pane_, SB_VERT), 50);
    EXPECT_EQ(placeOf(kPictureBase + 1).y, picture1.y - 50);
    EXPECT_EQ(placeOf(kPictureBase + 5).y, picture5.y - 50);
    // What stayed in view moved with the content; the strip uncovered at the
    // bottom (question 5's blue half) was painted afresh.
    expectColour(picture1.x + 30, picture1.y - 50 + 65, RGB(255, 0, 0));
    expectColour(picture1.x + 230, picture1.y - 50 + 65, RGB(0, 0, 255));
    expectColour(picture5.x + 97, picture5.y - 50 + 30, RGB(0, 255, 0));
    expectColour(picture5.x + 97, picture5.y - 50 + 200, RGB(0, 0, 255));
    const Place box1 = placeOf(kAnswerBoxBase + 1);
    expectColour(box1.x + 20, box1.y - 30, RGB(90, 95, 150));  // the background between
}

// Unticking "Cacher" shows an extra panel for what holds when it is
// unticked: a question made wrong while hidden gets no panel back.
struct RestoredPanels {
    int extraType;
    bool wrongQuestionShows;  // question 4, right when hidden, wrong since
    bool rightQuestionShows;  // question 1, right all along
};

class PanelsAfterCacher : public PictureQuiz, public ::testing::WithParamInterface<RestoredPanels> {};

TEST_P(PanelsAfterCacher, UntickingShowsThePanelsOfTheVerdictsOfNow) {
    const RestoredPanels c = GetParam();
    build(c.extraType);
    const char* const answers[] = {"un", "deux", "trois", "quatre", "cinq", "six"};
    for (int j = 1; j <= 6; ++j) typeAndEnter(j, answers[j - 1]);
    clickHideSolved();
    for (int j = 1; j <= 6; ++j) EXPECT_FALSE(shown(kExtraPanelBase + j)) << j;

    typeAndEnter(4, "quatr");
    ASSERT_NE(verdict(4), "BRAVO");
    clickHideSolved();
    for (int j = 1; j <= 6; ++j) EXPECT_TRUE(shown(kPictureBase + j)) << j;
    EXPECT_EQ(shown(kExtraPanelBase + 4), c.wrongQuestionShows);
    EXPECT_EQ(shown(kExtraPanelBase + 1), c.rightQuestionShows);
}

INSTANTIATE_TEST_SUITE_P(ExtraTypes, PanelsAfterCacher,
                         ::testing::Values(RestoredPanels{2, false, true}, RestoredPanels{3, false, true},
                                           RestoredPanels{4, false, false}, RestoredPanels{5, true, true},
                                           RestoredPanels{6, false, false}, RestoredPanels{7, true, true}),
                         [](const auto& info) { return "extraType" + std::to_string(info.param.extraType); });

}  // namespace
}  // namespace varlo
