#include "images/picture_scaling.h"

#include <gtest/gtest.h>

#include <array>

namespace varlo {
namespace {

TEST(FittedSize, KeepsProportionsAndMeetsTheBoxOnOneSide) {
    struct Case {
        PictureSize picture;
        PictureSize box;
        PictureSize fitted;
    };
    const Case cases[] = {
        {{520, 260}, {260, 260}, {260, 130}},  // wide: shrunk to the width
        {{300, 400}, {260, 260}, {195, 260}},  // tall: shrunk to the height
        {{100, 50}, {260, 260}, {260, 130}},   // small: enlarged until one side meets the box
        {{260, 260}, {260, 260}, {260, 260}},  // square in a square box fills it
        {{37, 37}, {260, 260}, {260, 260}},   {{1000, 1000}, {260, 260}, {260, 260}},
        {{640, 480}, {260, 195}, {260, 195}},  // a second picture's box: 260 x row height
        {{480, 640}, {260, 195}, {146, 195}},  // 480 * 195/640 = 146.25, truncated
        {{3, 1000}, {260, 260}, {1, 260}},     // a sliver keeps one pixel across
        {{1000, 3}, {260, 260}, {260, 1}},     // and one pixel down
        {{1000, 1}, {260, 100}, {260, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fittedSize(c.picture, c.box), c.fitted)
            << c.picture.width << "x" << c.picture.height << " in " << c.box.width << "x" << c.box.height;
    }
}

TEST(FittedSize, EmptyPictureOrBoxGivesNothing) {
    EXPECT_EQ(fittedSize({0, 100}, {260, 260}), (PictureSize{0, 0}));
    EXPECT_EQ(fittedSize({100, -5}, {260, 260}), (PictureSize{0, 0}));
    EXPECT_EQ(fittedSize({100, 100}, {260, 0}), (PictureSize{0, 0}));
    EXPECT_EQ(fitFactor({100, 100}, {0, 0}), 0.0);
}

TEST(FitFactor, IsTheSmallerRatio) {
    EXPECT_DOUBLE_EQ(fitFactor({520, 260}, {260, 260}), 0.5);
    EXPECT_DOUBLE_EQ(fitFactor({100, 50}, {260, 260}), 2.6);
    EXPECT_DOUBLE_EQ(fitFactor({300, 400}, {260, 260}), 0.65);
}

TEST(SwapNibbles, ExchangesTheHalvesOfEveryByte) {
    EXPECT_EQ(swapNibbles(0x0F), 0xF0);
    EXPECT_EQ(swapNibbles(0x88), 0x88);
    EXPECT_EQ(swapNibbles(0x3C), 0xC3);
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<uint8_t>(byte);
        EXPECT_EQ(swapNibbles(swapNibbles(b)), b);
    }
}

TEST(UnscrambledCopy, LeavesTheSourceAloneAndUnscramblesTheCopy) {
    // "GIF8" scrambled as stored in an "IMG" resource.
    const std::array<uint8_t, 4> stored{0x74, 0x94, 0x64, 0x83};
    const std::vector<uint8_t> plain = unscrambledCopy(stored);
    EXPECT_EQ(plain, (std::vector<uint8_t>{'G', 'I', 'F', '8'}));
    EXPECT_EQ(stored[0], 0x74);
    EXPECT_TRUE(unscrambledCopy({}).empty());
}

}  // namespace
}  // namespace varlo
