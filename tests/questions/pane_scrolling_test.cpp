/*
 * Checks the scroll arithmetic behind the question pane without any window. scrollBarSetup turns a
 * content length and a view length into bar settings. requestedScrollPosition maps a scroll code
 * to a target on one axis, and settledScrollPosition clamps that target to the last full page.
 * wheelScrollCode turns a raw 16-bit wheel delta into a code, or none.
 */
#include "questions/pane_scrolling.h"

#include <gtest/gtest.h>

namespace varlo {
namespace {

TEST(ScrollBarSetup, LargestPositionIsContentMinusView) {
    const ScrollBarSetup tall = scrollBarSetup(1000, 400);
    EXPECT_FALSE(tall.resetPosition);
    EXPECT_EQ(tall.minimum, 0);
    EXPECT_EQ(tall.maximum, 998);
    EXPECT_EQ(tall.page, 399);
    // The fields are given in the order minimum, maximum, page, position, track; the largest
    // settled position is maximum - page + 1 = 998 - 399 + 1 = 600.
    const ScrollBarState bar{tall.minimum, tall.maximum, tall.page, 0, 0};
    EXPECT_EQ(settledScrollPosition(bar, tall.maximum), 600);
}

TEST(ScrollBarSetup, ContentThatFitsResetsThePositionAndFillsThePage) {
    const ScrollBarSetup fits = scrollBarSetup(300, 400);
    EXPECT_TRUE(fits.resetPosition);
    EXPECT_EQ(fits.maximum, 298);
    EXPECT_EQ(fits.page, 299);  // the whole range: the bar is disabled
    EXPECT_TRUE(scrollBarSetup(400, 400).resetPosition);
}

TEST(ScrollBarSetup, EmptyContentOrCollapsedClientGivesNoNegativeValues) {
    EXPECT_EQ(scrollBarSetup(0, 400), (ScrollBarSetup{true, 0, 0, 0}));
    // A zero view gives page 0 and no reset, which keeps the position of a collapsed pane.
    EXPECT_EQ(scrollBarSetup(500, 0), (ScrollBarSetup{false, 0, 498, 0}));
}

// A 1000-pixel content seen through a 400-pixel view, as the pane sets it.
ScrollBarState tallBar(int position, int track = 0) { return {0, 998, 399, position, track}; }

int scrollOnce(ScrollAxis axis, int code, const ScrollBarState& bar) {
    return settledScrollPosition(bar, requestedScrollPosition(axis, code, bar));
}

TEST(VerticalScroll, ArrowsMove310AndStopAtTheLastPage) {
    const int first = scrollOnce(ScrollAxis::kVertical, kScrollLineForward, tallBar(0));
    EXPECT_EQ(first, 310);
    // The request may pass the last page; only the settled position stops at 600.
    EXPECT_EQ(requestedScrollPosition(ScrollAxis::kVertical, kScrollLineForward, tallBar(first)), 620);
    EXPECT_EQ(scrollOnce(ScrollAxis::kVertical, kScrollLineForward, tallBar(first)), 600);
    EXPECT_EQ(scrollOnce(ScrollAxis::kVertical, kScrollLineBack, tallBar(600)), 290);
    EXPECT_EQ(scrollOnce(ScrollAxis::kVertical, kScrollLineBack, tallBar(100)), 0);
}

TEST(VerticalScroll, EveryCodeAsksForItsPosition) {
    struct Case {
        int code;
        int from;
        int requested;
    };
    // clang-format off
    const Case cases[] = {
        {kScrollPageForward, 100, 499}, {kScrollPageBack, 500, 101},    {kScrollPageBack, 100, 0},
        {kScrollThumbTrack, 100, 444},  {kScrollTop, 450, 0},           {kScrollBottom, 0, 998},
        {kScrollWheelDown, 100, 150},   {kScrollWheelUp, 100, 50},      {kScrollWheelUp, 20, 0},
        {kScrollWheelDown, 990, 998},   {kScrollThumbPosition, 100, 100}, {kScrollEnd, 100, 100},
        {1234, 100, 100},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The track is 444 in every case, so only kScrollThumbTrack reads it. Requests are held
        // within minimum and maximum, not the last page: wheel down from 990 asks for 998, and
        // page back from 100 asks for 0.
        EXPECT_EQ(requestedScrollPosition(ScrollAxis::kVertical, c.code, tallBar(c.from, 444)), c.requested)
            << "code " << c.code << " from " << c.from;
    }
    EXPECT_EQ(scrollOnce(ScrollAxis::kVertical, kScrollBottom, tallBar(0)), 600);  // content - view
}

TEST(HorizontalScroll, ArrowsMoveOnePixelAndVerticalOnlyCodesDoNothing) {
    // The largest settled position here is 958 - 779 + 1 = 180.
    const ScrollBarState bar{0, 958, 779, 50, 70};  // 960 wide content in a 780 view
    const struct {
        int code;
        int requested;
    } cases[] = {
        {kScrollLineBack, 49},     {kScrollLineForward, 51}, {kScrollPageBack, 0},
        {kScrollPageForward, 829}, {kScrollThumbTrack, 70},  {kScrollTop, 50},
        {kScrollBottom, 50},       {kScrollWheelDown, 50},   {kScrollWheelUp, 50},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(requestedScrollPosition(ScrollAxis::kHorizontal, c.code, bar), c.requested) << "code " << c.code;
    }
    EXPECT_EQ(settledScrollPosition(bar, 829), 180);
}

TEST(WheelScrollCode, OnlyOneNotchScrolls) {
    EXPECT_EQ(wheelScrollCode(120), kScrollWheelUp);
    EXPECT_EQ(wheelScrollCode(0xFF88), kScrollWheelDown);
    // Only exactly 120 in either direction has a code: 0xFF10 and 0xFFC4 are -240 and -60 as 16
    // bits, and 121 and 119 are one off.
    for (const unsigned short delta : {0, 240, 0xFF10, 60, 0xFFC4, 121, 119}) {
        EXPECT_FALSE(wheelScrollCode(delta).has_value()) << delta;
    }
}

}  // namespace
}  // namespace varlo
