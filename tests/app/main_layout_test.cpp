/*
 * Checks the plain geometry behind the main window: where a window goes so that it is centred on a
 * desktop, and the rectangles of the question pane, the header pane and the footer label for a
 * given client width and height.
 */
#include "app/main_layout.h"

#include <gtest/gtest.h>

namespace varlo {
namespace {

TEST(MainLayout, WindowIsCentredOnTheDesktop) {
    // Each coordinate is the desktop origin plus half the spare room: (1280 - 930) / 2 = 175 and
    // (1024 - 600) / 2 = 212.
    EXPECT_EQ(centredOrigin(0, 0, 1280, 1024, 930, 600), (ScreenPoint{175, 212}));
    EXPECT_EQ(centredOrigin(0, 0, 1920, 1080, 930, 600), (ScreenPoint{495, 240}));
    // Odd differences truncate; a desktop smaller than the window truncates toward zero.
    EXPECT_EQ(centredOrigin(10, 20, 931, 601, 930, 600), (ScreenPoint{10, 20}));
    // (800 - 930) / 2 gives -65, and (599 - 600) / 2 truncates to 0 rather than -1.
    EXPECT_EQ(centredOrigin(0, 0, 800, 599, 930, 600), (ScreenPoint{-65, 0}));
}

TEST(MainLayout, PanesAndFooterFollowTheClientSize) {
    struct Case {
        int w;
        int h;
        MainRect question;
        MainRect header;
        MainRect footer;
    };
    // For 914 by 561, the question pane is w - 11 by h - 68 at (5, 50) and the header is w - 11
    // wide. The footer sits at (w - 145, h - 16), which gives 769 and 545.
    const Case cases[] = {
        {914, 561, {5, 50, 903, 493}, {5, 2, 903, 49}, {769, 545, 150, 15}},
        {600, 400, {5, 50, 589, 332}, {5, 2, 589, 49}, {455, 384, 150, 15}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(questionPaneRect(c.w, c.h), c.question);
        EXPECT_EQ(headerPaneRect(c.w), c.header);
        EXPECT_EQ(footerRect(c.w, c.h), c.footer);
    }
    // Before any resize, the footer uses its own rectangle, 140 wide at x 720, while keeping the
    // same h - 16 row.
    EXPECT_EQ(initialFooterRect(561), (MainRect{720, 545, 140, 15}));
}

}  // namespace
}  // namespace varlo
