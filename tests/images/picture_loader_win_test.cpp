/*
 * Loads pictures from this test module's "IMG" resources and checks the scaled bitmap's size and
 * two sample colours, for several formats and for repeated loads. It also checks that failed loads
 * give a null bitmap without a message box, and that no GDI object is left behind. Each test that
 * must stay silent holds a MessageBoxCatcher: it closes any box at once and records its caption.
 * scaleToBox and decodeOlePicture are tested on their own: the first deletes its source, and the
 * second works only on unscrambled bytes.
 */
#include "images/picture_loader_win.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "images/picture_scaling.h"
#include "support/gdi_objects_win.h"
#include "win32/device_context_win.h"
#include "win32/gdi_object_win.h"

namespace varlo {
namespace {

constexpr int kWidePicture = 401;      // JPEG 520 x 260, red left half, blue right half
constexpr int kTallPicture = 402;      // GIF 300 x 400, green top half, blue bottom half
constexpr int kSmallPicture = 403;     // BMP 100 x 50, yellow left half, black right half
constexpr int kBrokenPicture = 404;    // "IMG" bytes that are no picture
constexpr int kSecondPicture = 10401;  // GIF 130 x 90, magenta
// Used where a load is expected to give no bitmap.
constexpr int kMissingPicture = 499;

// Closes every message box the code under test opens and remembers its text,
// so a test sees what the player would have shown instead of hanging on it.
class MessageBoxCatcher {
public:
    // active_ is set before the hook is installed, so the first hook call already finds this
    // catcher. The hook watches only the current thread. Since active_ is static, only one catcher
    // may exist at a time.
    MessageBoxCatcher() {
        active_ = this;
        hook_ = SetWindowsHookExA(WH_CBT, &MessageBoxCatcher::hook, nullptr, GetCurrentThreadId());
    }
    ~MessageBoxCatcher() {
        UnhookWindowsHookEx(hook_);
        active_ = nullptr;
    }
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

    const std::vector<std::string>& captions() const { return captions_; }

private:
    // "#32770" is the dialog window class. On activation the caption is recorded and IDOK is
    // posted, so the box closes as soon as its modal loop runs. Captions are cut to 127
    // characters, and every call is passed on to the next hook.
    static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && active_ != nullptr) {
            auto window = reinterpret_cast<HWND>(wParam);
            char className[32] = {};
            GetClassNameA(window, className, sizeof className);
            if (std::string(className) == "#32770") {
                char caption[128] = {};
                GetWindowTextA(window, caption, sizeof caption);
                active_->captions_.emplace_back(caption);
                PostMessageA(window, WM_COMMAND, IDOK, 0);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // Lets the static hook, which receives no user pointer, reach the live catcher.
    static inline MessageBoxCatcher* active_ = nullptr;
    HHOOK hook_ = nullptr;
    std::vector<std::string> captions_;
};

DWORD gdiObjects() { return testing::gdiObjectCount(); }

PictureSize sizeOf(HBITMAP bitmap) {
    BITMAP description{};
    // A failed GetObjectA, as for a null handle, gives the default PictureSize.
    if (GetObjectA(bitmap, sizeof description, &description) == 0) return {};
    return {description.bmWidth, description.bmHeight};
}

// The bitmap's pixels as 32-bit BGRX rows, top row first.
std::vector<uint32_t> pixelsOf(HBITMAP bitmap) {
    const PictureSize size = sizeOf(bitmap);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.width;
    // A negative height asks for top-down rows, so index y * width + x follows screen order. At 32
    // bits there is no row padding: a 260 x 130 bitmap fills exactly 33800 entries.
    info.bmiHeader.biHeight = -size.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(size.width) * size.height);
    // GetDIBits needs a device context; the screen's is used.
    WindowDc screen;
    GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(size.height), pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

// Colour at (x, y) as an RGB triple packed like COLORREF (0x00BBGGRR).
COLORREF colourAt(const std::vector<uint32_t>& pixels, PictureSize size, int x, int y) {
    // In memory the bytes are B, G, R, X, so as a little-endian uint32 red sits in bits 16 to 23
    // and blue in the low byte. A red pixel reads 0x00FF0000 and becomes RGB(255, 0, 0), which is
    // 0x000000FF.
    const uint32_t bgrx = pixels[static_cast<size_t>(y) * size.width + x];
    return RGB((bgrx >> 16) & 0xFF, (bgrx >> 8) & 0xFF, bgrx & 0xFF);
}

bool looksLike(COLORREF actual, COLORREF expected) {
    // Each channel must lie within 39 of the expected value: 230 against 255 passes, 200 against
    // 255 fails.
    const auto close = [](int a, int b) { return a - b < 40 && b - a < 40; };
    return close(GetRValue(actual), GetRValue(expected)) && close(GetGValue(actual), GetGValue(expected)) &&
           close(GetBValue(actual), GetBValue(expected));
}

struct DecodeCase {
    const char* name;
    int id;
    PictureSize scaled;  // in a 260 x 260 box
    POINT firstSample;
    COLORREF firstColour;
    POINT secondSample;
    COLORREF secondColour;
};

// Makes gtest print the case's name instead of its raw bytes when a case fails.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class PictureLoaderDecodes : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PictureLoaderDecodes, ThroughThePlatformDecoderIntoAScaledBitmap) {
    const DecodeCase& c = GetParam();
    MessageBoxCatcher messages;
    BitmapHolder picture(loadResourcePicture(GetModuleHandleA(nullptr), c.id, "IMG", 260, 260).bitmap);
    ASSERT_TRUE(picture);
    const PictureSize size = sizeOf(picture.get());
    EXPECT_EQ(size, c.scaled);
    const std::vector<uint32_t> pixels = pixelsOf(picture.get());
    EXPECT_TRUE(looksLike(colourAt(pixels, size, c.firstSample.x, c.firstSample.y), c.firstColour));
    EXPECT_TRUE(looksLike(colourAt(pixels, size, c.secondSample.x, c.secondSample.y), c.secondColour));
    // A successful decode must not show any box.
    EXPECT_TRUE(messages.captions().empty());
}

// The scale is the smaller of box / width and box / height. For 520 x 260, that is 0.5, giving 260
// x 130. For 300 x 400 it is 0.65, giving 195 x 260. For 100 x 50 it is 2.6, giving 260 x 130. For
// 130 x 90 it is 2, giving 260 x 180. Each pair of sample points falls inside the two coloured
// halves.
INSTANTIATE_TEST_SUITE_P(
    Formats, PictureLoaderDecodes,
    ::testing::Values(
        DecodeCase{
            "JpegShrunkToTheWidth", kWidePicture, {260, 130}, {20, 65}, RGB(255, 0, 0), {240, 65}, RGB(0, 0, 255)},
        DecodeCase{
            "GifShrunkToTheHeight", kTallPicture, {195, 260}, {97, 20}, RGB(0, 255, 0), {97, 240}, RGB(0, 0, 255)},
        DecodeCase{"BmpEnlarged", kSmallPicture, {260, 130}, {20, 65}, RGB(255, 255, 0), {240, 65}, RGB(0, 0, 0)},
        DecodeCase{"SecondPictureInARowBox",
                   kSecondPicture,
                   {260, 180},
                   {130, 90},
                   RGB(255, 0, 255),
                   {5, 5},
                   RGB(255, 0, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

// In a 260 x 200 box the 130 x 90 GIF scales by min(2, 2.22) = 2, giving 260 x 180. Each load must
// give its own handle with identical pixels.
TEST(PictureLoader, SameIdThreeTimesGivesEqualBitmaps) {
    const HMODULE module = GetModuleHandleA(nullptr);
    BitmapHolder first(loadResourcePicture(module, kSecondPicture, "IMG", 260, 200).bitmap);
    BitmapHolder second(loadResourcePicture(module, kSecondPicture, "IMG", 260, 200).bitmap);
    BitmapHolder third(loadResourcePicture(module, kSecondPicture, "IMG", 260, 200).bitmap);
    ASSERT_TRUE(first && second && third);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(sizeOf(first.get()), (PictureSize{260, 180}));
    EXPECT_EQ(pixelsOf(first.get()), pixelsOf(second.get()));
    EXPECT_EQ(pixelsOf(first.get()), pixelsOf(third.get()));
}

// Covers an absent id, bytes that do not decode, a wrong resource type and a null buffer.
TEST(PictureLoader, MissingOrUndecodablePictureGivesNothingAndSaysNothing) {
    MessageBoxCatcher messages;
    const HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_EQ(loadResourcePicture(module, kMissingPicture, "IMG", 260, 260).bitmap, nullptr);
    EXPECT_EQ(loadResourcePicture(module, kBrokenPicture, "IMG", 260, 260).bitmap, nullptr);
    EXPECT_EQ(loadResourcePicture(module, kWidePicture, "NOPE", 260, 260).bitmap, nullptr);
    EXPECT_EQ(decodeOlePicture(nullptr, 0).bitmap, nullptr);
    EXPECT_TRUE(messages.captions().empty());
}

TEST(PictureLoader, MessageBoxCatcherSeesAMessageBox) {
    // The "says nothing" checks above mean something only if a box would be seen.
    MessageBoxCatcher messages;
    // The text and caption match what failedCallMessage and kPictureMessageCaption give for
    // CopyImage with code 8.
    MessageBoxA(nullptr, "CopyImage plante avec l'erreur : 8\n", "Information", MB_ICONINFORMATION);
    EXPECT_EQ(messages.captions(), std::vector<std::string>{"Information"});
}

TEST(PictureLoader, LeavesNoGdiObjectBehind) {
    const HMODULE module = GetModuleHandleA(nullptr);
    // One load first, so objects the system makes once are not counted.
    DeleteObject(loadResourcePicture(module, kWidePicture, "IMG", 260, 260).bitmap);
    // The earlier load and delete are done first, so only objects made by the loop below are
    // counted.
    const DWORD before = gdiObjects();
    for (const int id : {kWidePicture, kTallPicture, kSmallPicture, kSecondPicture, kBrokenPicture, kMissingPicture}) {
        HBITMAP picture = loadResourcePicture(module, id, "IMG", 260, 260).bitmap;
        if (picture != nullptr) {
            // While the bitmap is held, exactly one object more exists; once it is deleted, or the
            // load fails, the count returns to the baseline.
            EXPECT_EQ(gdiObjects(), before + 1) << id;  // only the bitmap handed out
            DeleteObject(picture);
        }
        EXPECT_EQ(gdiObjects(), before) << id;
    }
}

TEST(ScaleToBox, ConsumesItsSourceAndGivesNothingForNothing) {
    EXPECT_EQ(scaleToBox(nullptr, 260, 260), nullptr);
    WindowDc screen;
    // Like the warm-up load above, this leaves first-use objects out of the baseline.
    DeleteObject(scaleToBox(CreateCompatibleBitmap(screen.get(), 4, 2), 8, 8));  // first-use objects
    const DWORD before = gdiObjects();
    HBITMAP source = CreateCompatibleBitmap(screen.get(), 40, 20);
    EXPECT_EQ(gdiObjects(), before + 1);  // the count sees a new object
    BitmapHolder scaled(scaleToBox(source, 260, 260));
    ASSERT_TRUE(scaled);
    // 40 x 20 in a 260 x 260 box scales by 6.5, giving 260 x 130.
    EXPECT_EQ(sizeOf(scaled.get()), (PictureSize{260, 130}));
    EXPECT_EQ(GetObjectType(source), 0u);  // deleted
    // The source is gone and the result exists, so the net count is one object over the baseline.
    EXPECT_EQ(gdiObjects(), before + 1);
    scaled.reset();
    EXPECT_EQ(gdiObjects(), before);
}

TEST(DecodeOlePicture, GivesTheUnscaledBitmap) {
    const HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kTallPicture), "IMG");
    ASSERT_NE(found, nullptr);
    const auto* stored = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    // The stored resource bytes are scrambled. unscrambledCopy returns a copy whose first byte is
    // the GIF signature's 'G'.
    const std::vector<uint8_t> bytes = unscrambledCopy(std::span<const uint8_t>(stored, SizeofResource(module, found)));
    EXPECT_EQ(bytes[0], 'G');
    BitmapHolder picture(decodeOlePicture(bytes.data(), bytes.size()).bitmap);
    ASSERT_TRUE(picture);
    EXPECT_EQ(sizeOf(picture.get()), (PictureSize{300, 400}));
    // Scrambled bytes are no picture: the resource memory itself is left as stored.
    EXPECT_EQ(decodeOlePicture(stored, bytes.size()).bitmap, nullptr);
    // The resource's first byte still holds its stored value, so neither call wrote into resource
    // memory.
    EXPECT_EQ(stored[0], 0x74);
}

}  // namespace
}  // namespace varlo
