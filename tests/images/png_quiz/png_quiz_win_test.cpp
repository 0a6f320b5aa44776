// The PNG path under Wine, through the calls Windows takes (Wine's OLE would
// read PNG, Windows' does not): the reader's Win32 calls on RT_RCDATA
// resources, the picture loader's PNG fallback with its two messages, and a
// picture quiz whose pictures and second pictures are all PNG (palette,
// RGBA, Adam7) shown with their colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "images/picture_loader_win.h"
#include "images/picture_messages.h"
#include "images/picture_scaling.h"
#include "images/png_reader_win.h"
#include "questions/control_ids.h"
#include "support/gdi_objects_win.h"
#include "support/message_box_closer_win.h"
#include "support/player_panes_win.h"
#include "win32/device_context_win.h"
#include "win32/gdi_object_win.h"

namespace varlo {
namespace {

// Resource ids in the test module, opened by the reader directly and by the loader under the type
// "IMG"; the sizes and colour layouts in these comments are what the checks below rely on.
constexpr int kPalettePng = 401;  // 300 x 200, depth 8, two entries: red | blue
constexpr int kRgbaPng = 402;     // 200 x 200: opaque green over magenta with alpha 0x80
constexpr int kAdam7Png = 403;    // 130 x 90 RGB, interlaced: yellow | cyan
constexpr int kNotAPng = 404;
// This one opens but fails to decode with kPngDamaged, and the next decodes but yields no bitmap,
// as ErrorCodesAndStages shows.
constexpr int kDamagedStream = 450;
constexpr int kUnknownFilter = 451;
// No resource carries this id, so opening it fails with kPngNoResource.
constexpr int kMissing = 499;

// A copy of a DIB section's header fields and pixel bytes, so rows can still be compared once the
// bitmap is gone.
struct Dib {
    int width = 0;
    // biHeight as stored; its sign depends on row order, so the tests check its absolute value.
    int height = 0;
    int bitCount = 0;
    std::vector<uint8_t> bits;
    // Bytes per row from bmWidthBytes, which pads each row to a multiple of four bytes; pixel
    // offsets must use it rather than width times bytes per pixel.
    int stride = 0;
};

// Returns an all-zero Dib with no bits when the handle is not a DIB section, because GetObjectA
// then fills fewer bytes than a DIBSECTION.
Dib dibOf(HBITMAP bitmap) {
    DIBSECTION section{};
    Dib dib;
    if (GetObjectA(bitmap, sizeof section, &section) != sizeof section) return dib;
    dib.width = section.dsBmih.biWidth;
    dib.height = section.dsBmih.biHeight;
    dib.bitCount = section.dsBm.bmBitsPixel;
    dib.stride = section.dsBm.bmWidthBytes;
    const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    // Copies bmHeight rows of stride bytes each, which is the whole pixel buffer.
    dib.bits.assign(bits, bits + static_cast<size_t>(dib.stride) * section.dsBm.bmHeight);
    return dib;
}

// The colour of pixel (x, y) of any bitmap as the screen shows it.
COLORREF colourOf(HBITMAP bitmap, int x, int y) {
    // GetPixel reads only through a DC, so the bitmap is selected into a memory DC made from the
    // screen's; all three holders end when the function returns.
    WindowDc screen;
    MemoryDc memory(screen.get());
    SelectionGuard selected(memory.get(), bitmap);
    return GetPixel(memory.get(), x, y);
}

// Each channel must lie within 47 either way, since the screen may convert or dither a colour; for
// example red 255 against 210 passes (difference 45), against 200 fails (55).
bool looksLike(COLORREF actual, COLORREF expected) {
    const auto close = [](int a, int b) { return a - b < 48 && b - a < 48; };
    return close(GetRValue(actual), GetRValue(expected)) && close(GetGValue(actual), GetGValue(expected)) &&
           close(GetBValue(actual), GetBValue(expected));
}

// Width and height from the BITMAP record, or {0, 0} when GetObjectA fails, as it does for a null
// handle.
PictureSize sizeOf(HBITMAP bitmap) {
    BITMAP description{};
    if (GetObjectA(bitmap, sizeof description, &description) == 0) return {};
    return {description.bmWidth, description.bmHeight};
}

// Each test starts from a reset reader and releases it in TearDown, so an ASSERT that returns
// early still leaves nothing held.
class PngReaderOnResources : public ::testing::Test {
protected:
    void SetUp() override { pngReaderReset(reader_); }
    void TearDown() override { pngReaderRelease(reader_); }
    // Opens from the test executable's own resources, the id turned into a resource name.
    bool open(int id) { return pngReaderOpenResource(reader_, GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)); }
    uint32_t code() const { return reader_.errorCode; }
    uint32_t stage() const { return reader_.stage; }
    PngReader reader_;
};

TEST_F(PngReaderOnResources, PaletteImageGivesAnEightBitTopDownSectionWithItsColours) {
    ASSERT_TRUE(open(kPalettePng));
    // A reader opened from a resource records the resource source kind.
    EXPECT_EQ(uint32_t{reader_.sourceKind}, kPngResourceSource);
    ASSERT_TRUE(pngReaderDecode(reader_));
    BitmapHolder bitmap(pngReaderMakeBitmap(reader_, nullptr));
    ASSERT_TRUE(bitmap);
    const Dib dib = dibOf(bitmap.get());
    EXPECT_EQ(dib.width, 300);
    // Only the size of the height is checked, since its sign follows the row order.
    EXPECT_EQ(std::abs(dib.height), 200);
    EXPECT_EQ(dib.bitCount, 8);
    // (10, 10) lies in the red left half and (290, 190) in the blue right half.
    EXPECT_TRUE(looksLike(colourOf(bitmap.get(), 10, 10), RGB(255, 0, 0)));
    EXPECT_TRUE(looksLike(colourOf(bitmap.get(), 290, 190), RGB(0, 0, 255)));
    RGBQUAD table[256] = {};
    {
        WindowDc screen;
        MemoryDc memory(screen.get());
        SelectionGuard selected(memory.get(), bitmap.get());
        // The section carries a full 256-entry table, although the palette gives only two entries.
        ASSERT_EQ(GetDIBColorTable(memory.get(), 0, 256, table), 256u);
    }
    // Index bytes go through the table: byte 0, pixel (0, 0), must map to red and byte 299, pixel
    // (299, 0), to blue.
    EXPECT_EQ(table[dib.bits[0]].rgbRed, 255);
    EXPECT_EQ(table[dib.bits[299]].rgbBlue, 255);
}

TEST_F(PngReaderOnResources, RgbaKeepsItsAlphaAndAdam7IsPlacedWhole) {
    ASSERT_TRUE(open(kRgbaPng));
    ASSERT_TRUE(pngReaderDecode(reader_));
    BitmapHolder rgba(pngReaderMakeBitmap(reader_, nullptr));
    ASSERT_TRUE(rgba);
    Dib dib = dibOf(rgba.get());
    // Colour type 6 keeps 32 bits per pixel, so the alpha byte survives.
    EXPECT_EQ(dib.bitCount, 32);
    const uint8_t* top = dib.bits.data();
    // Row 150 lies in the magenta lower part of the 200-row image.
    const uint8_t* bottom = dib.bits.data() + static_cast<size_t>(dib.stride) * 150;
    // DIB byte order is B, G, R, A: opaque green reads 0, 255, 0, 255.
    EXPECT_EQ(std::vector<uint8_t>(top, top + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
    // The alpha 0x80 stays as stored and the colour bytes are not premultiplied by it.
    EXPECT_EQ(std::vector<uint8_t>(bottom, bottom + 4), (std::vector<uint8_t>{255, 0, 255, 0x80}));
    // The first row of the bits is the top of the picture: a top-down DIB.
    EXPECT_TRUE(looksLike(colourOf(rgba.get(), 100, 10), RGB(0, 255, 0)));
    EXPECT_TRUE(looksLike(colourOf(rgba.get(), 100, 190), RGB(255, 0, 255)));
    // Releasing here lets the same reader open the next resource; TearDown then releases an empty
    // reader.
    pngReaderRelease(reader_);

    ASSERT_TRUE(open(kAdam7Png));
    // The interlace method is known right after opening, before any decoding.
    EXPECT_EQ(reader_.interlaceMethod, 1);
    ASSERT_TRUE(pngReaderDecode(reader_));
    BitmapHolder adam7(pngReaderMakeBitmap(reader_, nullptr));
    ASSERT_TRUE(adam7);
    dib = dibOf(adam7.get());
    // RGB without alpha gives 24 bits per pixel.
    EXPECT_EQ(dib.bitCount, 24);
    // Every pixel is checked, not a sample, so a pixel placed by the wrong Adam7 pass fails;
    // columns below 65 must be yellow (B 0, G 255, R 255), the rest cyan.
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 130; ++x) {
            // Three bytes a pixel from y * stride; with 130 pixels a row is 390 bytes, padded to a
            // stride of 392.
            const uint8_t* pixel = dib.bits.data() + static_cast<size_t>(y) * dib.stride + 3 * x;
            const bool yellow = x < 65;
            ASSERT_EQ(pixel[0], yellow ? 0 : 255) << x << "," << y;
            ASSERT_EQ(pixel[1], 255) << x << "," << y;
            ASSERT_EQ(pixel[2], yellow ? 255 : 0) << x << "," << y;
        }
    }
}

TEST_F(PngReaderOnResources, ErrorCodesAndStages) {
    EXPECT_FALSE(open(kMissing));
    EXPECT_EQ(code(), kPngNoResource);
    EXPECT_FALSE(open(kNotAPng));
    // A resource that is not a PNG fails as damaged and leaves no source recorded.
    EXPECT_EQ(code(), kPngDamaged);
    EXPECT_EQ(uint32_t{reader_.sourceKind}, kPngNoSource);

    // Making a bitmap needs a decoded image; asking before decoding is reported as the wrong
    // stage.
    EXPECT_EQ(pngReaderMakeBitmap(reader_, nullptr), nullptr);  // nothing decoded
    EXPECT_EQ(code(), kPngWrongStage);
    ASSERT_TRUE(open(kAdam7Png));
    // A second open of an opened reader is refused, and the reader stays at the opened stage.
    EXPECT_FALSE(open(kAdam7Png));
    EXPECT_EQ(code(), kPngAlreadyOpen);
    EXPECT_EQ(pngReaderMakeBitmap(reader_, nullptr), nullptr);
    EXPECT_EQ(code(), kPngWrongStage);
    EXPECT_EQ(stage(), kPngStageOpened);
    ASSERT_TRUE(pngReaderDecode(reader_));
    // A second decode is refused and the first decode's result stays usable.
    EXPECT_FALSE(pngReaderDecode(reader_));
    EXPECT_EQ(code(), kPngWrongStage);
    EXPECT_EQ(stage(), kPngStageDecoded);
    // One decoded image, several bitmaps.
    BitmapHolder first(pngReaderMakeBitmap(reader_, nullptr));
    // Each call makes a new bitmap from the same decoded data, so both hold identical bits.
    BitmapHolder second(pngReaderMakeBitmap(reader_, nullptr));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(dibOf(first.get()).bits, dibOf(second.get()).bits);
    pngReaderRelease(reader_);
    // Release takes the reader back to the empty stage, ready to open again.
    EXPECT_EQ(stage(), kPngStageEmpty);

    ASSERT_TRUE(open(kDamagedStream));
    EXPECT_FALSE(pngReaderDecode(reader_));
    EXPECT_EQ(code(), kPngDamaged);
    // A failed decode leaves the reader opened and holding no raw image.
    EXPECT_EQ(stage(), kPngStageOpened);
    EXPECT_EQ(reader_.rawImage, nullptr);
    pngReaderRelease(reader_);

    ASSERT_TRUE(open(kUnknownFilter));
    ASSERT_TRUE(pngReaderDecode(reader_));
    // The GDI object count before the failing call shows that the failed bitmap leaves no object
    // behind.
    const DWORD before = testing::gdiObjectCount();
    EXPECT_EQ(pngReaderMakeBitmap(reader_, nullptr), nullptr);
    // The bitmap is refused, yet the code stays kPngNoError.
    EXPECT_EQ(code(), kPngNoError);  // no code for a filter type
    EXPECT_EQ(testing::gdiObjectCount(), before);
}

// The loader's PNG fallback: scaled like every picture; its two messages.
TEST(PngPictureLoader, ScalesPngPicturesAndSaysWhatFailed) {
    const HMODULE module = GetModuleHandleA(nullptr);
    struct Case {
        int id;
        PictureSize scaled;
        POINT at;
        COLORREF colour;
    };
    // Each picture is fitted into 260 x 260: 300 x 200 gives 260 x 173 (200 * 260 / 300 = 173.3,
    // truncated), 200 x 200 gives 260 x 260, and 130 x 90 doubles to 260 x 180; each point lies
    // inside a region of the named colour.
    for (const Case& c : {Case{kPalettePng, {260, 173}, {20, 86}, RGB(255, 0, 0)},
                          Case{kRgbaPng, {260, 260}, {130, 240}, RGB(255, 0, 255)},
                          Case{kAdam7Png, {260, 180}, {240, 90}, RGB(0, 255, 255)}}) {
        // The holder deletes each loaded bitmap at the end of its case.
        BitmapHolder picture(loadResourcePicture(module, c.id, "IMG", 260, 260).bitmap);
        ASSERT_TRUE(picture) << c.id;
        EXPECT_EQ(sizeOf(picture.get()), c.scaled) << c.id;
        EXPECT_TRUE(looksLike(colourOf(picture.get(), c.at.x, c.at.y), c.colour)) << c.id;
    }
    // The loader says what failed and shows nothing; the message is the
    // caller's to show.
    struct Failure {
        int id;
        PictureFailure failure;
        const char* message;
    };
    // A damaged stream and an unknown filter each have their own failure and message; a resource
    // that is no PNG, or is absent, gives kNone and an empty message.
    for (const Failure& f : {Failure{kDamagedStream, PictureFailure::kPngNotDecoded, kPngDecodeFailedMessage},
                             Failure{kUnknownFilter, PictureFailure::kPngBitmapNotMade, kPngBitmapFailedMessage},
                             Failure{kNotAPng, PictureFailure::kNone, ""},  // no PNG: silence
                             Failure{kMissing, PictureFailure::kNone, ""}}) {
        LoadedPicture loaded;
        {
            // The closer watches for a box with the picture caption; the loader itself must raise
            // none, so its text stays empty.
            testing::MessageBoxCloser silence(kPictureMessageCaption);
            loaded = loadResourcePicture(module, f.id, "IMG", 260, 260);
            EXPECT_EQ(silence.text(), "") << f.id;
        }
        EXPECT_EQ(loaded.bitmap, nullptr) << f.id;
        EXPECT_EQ(loaded.failure, f.failure) << f.id;
        // tellPictureFailure shows the failure's message; for kNone the expected text is empty.
        testing::MessageBoxCloser closer(kPictureMessageCaption);
        tellPictureFailure(loaded);
        EXPECT_EQ(closer.text(), f.message) << f.id;
    }
}

TEST(PngPictureLoader, LeavesNoGdiObjectBehind) {
    const HMODULE module = GetModuleHandleA(nullptr);
    // One load before the count is taken, so objects created only by a first load are already
    // included in it.
    DeleteObject(loadResourcePicture(module, kAdam7Png, "IMG", 260, 260).bitmap);
    const DWORD before = testing::gdiObjectCount();
    // Each load followed by DeleteObject must bring the count back, including the no-PNG id, whose
    // bitmap is null.
    for (const int id : {kPalettePng, kRgbaPng, kAdam7Png, kNotAPng}) {
        HBITMAP picture = loadResourcePicture(module, id, "IMG", 260, 260).bitmap;
        DeleteObject(picture);
        EXPECT_EQ(testing::gdiObjectCount(), before) << id;
    }
}

// Six questions on the real panes; 401..403 are PNG, 404 is no PNG, 405 and
// 406 have no picture at all.
class PngQuiz : public testing::PlayerPanes {
protected:
    void build() {
        // Extra type 1: second pictures.
        setQuiz(kPictureQuiz, 1, {{"un"}, {"deux"}, {"trois"}, {"quatre"}, {"cinq"}, {"six"}}, 1);
        // The picture controls exist only once the panes are built.
        ASSERT_NE(buildPanes(), nullptr);
    }

    // The bitmap a question's picture control holds, read with STM_GETIMAGE; null when the control
    // shows none.
    HBITMAP bitmapOf(int question) const {
        return reinterpret_cast<HBITMAP>(
            SendDlgItemMessageA(pane_, kPictureBase + question, STM_GETIMAGE, IMAGE_BITMAP, 0));
    }

    // The pane's pixel at (x, y) of a picture control, as drawn.
    COLORREF shownAt(int question, int x, int y) const {
        // Paints pending in the parent and its children are done first, so GetPixel reads what is
        // drawn now.
        RedrawWindow(parent_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        HWND control = GetDlgItem(pane_, kPictureBase + question);
        POINT at{x, y};
        // The point is moved from control to parent coordinates, because the pixel is read through
        // the parent's DC.
        MapWindowPoints(control, parent_, &at, 1);
        WindowDc window(parent_);
        return GetPixel(window.get(), at.x, at.y);
    }
};

TEST_F(PngQuiz, ShowsPngPicturesAndSecondPicturesInTheirColours) {
    build();
    // First pictures are fitted into 260 x 260, as in the loader test.
    EXPECT_EQ(sizeOf(bitmapOf(1)), (PictureSize{260, 173}));
    EXPECT_EQ(sizeOf(bitmapOf(2)), (PictureSize{260, 260}));
    EXPECT_EQ(sizeOf(bitmapOf(3)), (PictureSize{260, 180}));
    // Question 4 has no PNG and question 6 no picture, so their controls hold no bitmap.
    EXPECT_EQ(bitmapOf(4), nullptr);
    EXPECT_EQ(bitmapOf(6), nullptr);
    EXPECT_EQ(quiz_->rowHeights[0], 260);

    // x 30 lies in a picture's left half and x 230 in its right, y at mid height: 86 of 173, 90 of
    // 180.
    EXPECT_TRUE(looksLike(shownAt(1, 30, 86), RGB(255, 0, 0)));
    EXPECT_TRUE(looksLike(shownAt(1, 230, 86), RGB(0, 0, 255)));
    EXPECT_TRUE(looksLike(shownAt(2, 130, 30), RGB(0, 255, 0)));
    EXPECT_TRUE(looksLike(shownAt(2, 130, 230), RGB(255, 0, 255)));  // the stored colour under alpha 0x80
    EXPECT_TRUE(looksLike(shownAt(3, 30, 90), RGB(255, 255, 0)));
    EXPECT_TRUE(looksLike(shownAt(3, 230, 90), RGB(0, 255, 255)));

    // Second pictures: 10401 Adam7, 10402 palette, 10403 RGBA, in 260 x 260.
    typeAndEnter(1, "un");
    // Answering the first three questions brings up their second pictures; BRAVO on the third
    // shows the answers were taken.
    typeAndEnter(2, "deux");
    typeAndEnter(3, "trois");
    ASSERT_EQ(verdict(3), "BRAVO");
    // The second pictures cycle the formats between the controls, so each size and colour now
    // comes from a different resource: 260 x 180 for the Adam7 picture in control 1.
    EXPECT_EQ(sizeOf(bitmapOf(1)), (PictureSize{260, 180}));
    EXPECT_EQ(sizeOf(bitmapOf(2)), (PictureSize{260, 173}));
    EXPECT_EQ(sizeOf(bitmapOf(3)), (PictureSize{260, 260}));
    EXPECT_TRUE(looksLike(shownAt(1, 30, 90), RGB(255, 255, 0)));
    EXPECT_TRUE(looksLike(shownAt(1, 230, 90), RGB(0, 255, 255)));
    EXPECT_TRUE(looksLike(shownAt(2, 30, 86), RGB(255, 0, 0)));
    EXPECT_TRUE(looksLike(shownAt(2, 230, 86), RGB(0, 0, 255)));
    EXPECT_TRUE(looksLike(shownAt(3, 130, 30), RGB(0, 255, 0)));
    EXPECT_TRUE(looksLike(shownAt(3, 130, 230), RGB(255, 0, 255)));
}

}  // namespace
}  // namespace varlo
