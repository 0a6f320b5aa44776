/*
 * Checks that SharedGdiObjects, built over a QuizState, creates the brushes and fonts the quiz
 * draws with and puts their handles in the quiz's fields. It also checks that resetBackgroundBrush
 * rebuilds the background brush from the quiz's colour bytes, and that destroying the objects
 * deletes them and clears those handles.
 */
#include "content/quiz_state_win.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/gdi_objects_win.h"

namespace varlo {
namespace {

// Reads a brush's colour back through GetObjectA; a short read fails the calling test.
COLORREF brushColour(BrushHandle brush) {
    LOGBRUSH description{};
    EXPECT_EQ(GetObjectA(brush, sizeof description, &description), static_cast<int>(sizeof description));
    return description.lbColor;
}

TEST(QuizStateWin, SharedObjectsHaveTheirColoursAndFonts) {
    QuizState quiz;
    auto objects = std::make_unique<SharedGdiObjects>(quiz);
    EXPECT_EQ(brushColour(quiz.backgroundBrush), RGB(90, 95, 150));
    EXPECT_EQ(brushColour(quiz.wrongBrush), RGB(255, 0, 0));
    EXPECT_EQ(brushColour(quiz.anagramBrush), RGB(255, 100, 0));
    EXPECT_EQ(brushColour(quiz.hintBrush), RGB(255, 203, 38));
    EXPECT_EQ(brushColour(quiz.promptBrush), RGB(255, 255, 192));

    LOGFONTA title{};
    ASSERT_EQ(GetObjectA(quiz.titleFont, sizeof title, &title), static_cast<int>(sizeof title));
    // A negative GDI height asks for a character height of 15; the score font's positive 25 is a
    // cell height.
    EXPECT_EQ(title.lfHeight, -15);
    EXPECT_EQ(title.lfWeight, FW_BOLD);
    EXPECT_TRUE(title.lfItalic);
    LOGFONTA score{};
    ASSERT_EQ(GetObjectA(quiz.scoreFont, sizeof score, &score), static_cast<int>(sizeof score));
    EXPECT_EQ(score.lfHeight, 25);
    EXPECT_STREQ(score.lfFaceName, "Arial");

    quiz.backgroundRed = 1;
    quiz.backgroundGreen = 2;
    quiz.backgroundBlue = 3;
    resetBackgroundBrush(quiz);
    EXPECT_EQ(brushColour(quiz.backgroundBrush), RGB(1, 2, 3));

    LOGFONTA prompt{};
    ASSERT_EQ(GetObjectA(quiz.promptFont, sizeof prompt, &prompt), static_cast<int>(sizeof prompt));
    EXPECT_EQ(prompt.lfHeight, 15);
    EXPECT_EQ(prompt.lfWeight, 100);

    // Eight objects: five brushes and three fonts.
    const DWORD before = testing::gdiObjectCount();
    // The object count taken just before destruction must drop by exactly eight. Every object
    // owned at that point, the rebuilt background brush included, is deleted, and the quiz's
    // handles are cleared.
    objects.reset();
    EXPECT_EQ(quiz.backgroundBrush, nullptr);
    EXPECT_EQ(quiz.titleFont, nullptr);
    EXPECT_EQ(quiz.promptFont, nullptr);
    EXPECT_EQ(testing::gdiObjectCount(), before - 8);
}

}  // namespace
}  // namespace varlo
