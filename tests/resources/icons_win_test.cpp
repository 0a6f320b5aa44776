/*
 * Loads the play and stop icons and the link cursor from the test executable's own resources and
 * checks their kind, mask width and hot spot through GetIconInfo. Each one is then drawn on a grey
 * 32×32 canvas and sampled: a colour inside the shape, and grey where the mask lets the background
 * through.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "resources/resource_ids.h"

namespace varlo {
namespace {

// A canvas filled with GRAY_BRUSH reads back as this value wherever the mask is transparent.
constexpr COLORREF kGrey = RGB(128, 128, 128);  // GRAY_BRUSH

struct IconParts {
    ICONINFO info{};
    BITMAP mask{};
    // GetIconInfo makes bitmaps the caller must delete. A monochrome cursor has no colour bitmap,
    // hence the null checks.
    ~IconParts() {
        if (info.hbmMask) DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
    }
};

// Draws the icon on grey and reads one pixel back.
COLORREF pixelOn(HICON icon, int x, int y) {
    // A fresh canvas for each sample keeps one draw from affecting another. The old bitmap is
    // selected back before the canvas is deleted, since a bitmap still selected into a DC cannot
    // be deleted.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 32, 32);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, 32, 32};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    const COLORREF pixel = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixel;
}

TEST(PlayerIcons, PlayAndStopAre32By32WithATransparentBackground) {
    struct Case {
        int id;
        POINT inside;
        COLORREF fill;
    };
    const Case cases[] = {
        {IDI_PLAY, {12, 15}, RGB(0, 170, 0)},
        {IDI_STOP, {15, 15}, RGB(210, 0, 0)},
    };
    for (const Case& c : cases) {
        HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.id));
        ASSERT_NE(icon, nullptr) << c.id;
        IconParts parts;
        ASSERT_TRUE(GetIconInfo(icon, &parts.info));
        EXPECT_TRUE(parts.info.fIcon);
        ASSERT_NE(GetObjectA(parts.info.hbmMask, sizeof parts.mask, &parts.mask), 0);
        EXPECT_EQ(parts.mask.bmWidth, 32);
        EXPECT_EQ(pixelOn(icon, c.inside.x, c.inside.y), c.fill) << c.id;
        EXPECT_EQ(pixelOn(icon, 1, 1), kGrey) << c.id;  // transparent
    }
}

TEST(PlayerIcons, LinkCursorIsAHandPointingFromItsHotSpot) {
    HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_LINK_HAND));
    ASSERT_NE(cursor, nullptr);
    IconParts parts;
    ASSERT_TRUE(GetIconInfo(cursor, &parts.info));
    EXPECT_FALSE(parts.info.fIcon);
    // The hot spot at (6, 0) is where the outline begins: black there and white two pixels below.
    EXPECT_EQ(parts.info.xHotspot, 6u);
    EXPECT_EQ(parts.info.yHotspot, 0u);
    ASSERT_NE(GetObjectA(parts.info.hbmMask, sizeof parts.mask, &parts.mask), 0);
    EXPECT_EQ(parts.mask.bmWidth, 32);
    // The fingertip's outline starts at the hot spot; the fingernail is white.
    EXPECT_EQ(pixelOn(cursor, 6, 0), RGB(0, 0, 0));
    EXPECT_EQ(pixelOn(cursor, 6, 2), RGB(255, 255, 255));
    EXPECT_EQ(pixelOn(cursor, 30, 30), kGrey);  // transparent
}

}  // namespace
}  // namespace varlo
