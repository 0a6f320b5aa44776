// Picture headers as the builder reads them: the stated size of a JPEG, GIF,
// BMP or PNG, a truncated file refused, one over 4096 x 4096 refused, one far
// larger than its 260 x 260 cell noted.

#include "tools/builder/picture_header.h"

#include <gtest/gtest.h>

#include "tests/tools/builder/builder_test_support.h"
#include "tools/builder/media_format.h"

namespace varlo::tools::testing {
namespace {

// Little-endian, low byte first: le16(0x0104) gives the two bytes 0x04 then 0x01. Any bits above
// the low 16 are dropped.
std::string le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
// Two le16 halves, low half first, so the whole 32-bit value comes out little-endian.
std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
// Big-endian, high byte first. The JPEG and PNG builders use this for their size fields.
std::string be16(uint32_t v) { return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)}; }
std::string be32(uint32_t v) { return be16(v >> 16) + be16(v & 0xFFFF); }

// A baseline JPEG's markers around a few bytes of scan data.
std::string jpeg(uint32_t width, uint32_t height, bool ended = true) {
    // Height comes before width in this segment, each as two big-endian bytes. The segment is 1 +
    // 2 + 2 + 4 = 9 bytes, so its length field below is 11, because that field counts its own two
    // bytes.
    std::string frame = std::string("\x08", 1) + be16(height) + be16(width) + std::string("\x01\x01\x11\x00", 4);
    std::string scan = std::string("\x01\x01\x00\x00\x3F\x00", 6);
    // With `ended` false, the last two bytes are left off and the scan data simply runs out. Those
    // are the bytes the truncation cases rely on.
    return std::string("\xFF\xD8\xFF\xE0", 4) + be16(16) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14) +
           "\xFF\xC0" + be16(2 + static_cast<uint32_t>(frame.size())) + frame + "\xFF\xDA" +
           be16(2 + static_cast<uint32_t>(scan.size())) + scan + std::string("\x12\x34\x56", 3) +
           (ended ? "\xFF\xD9" : "");
}

std::string gif(uint32_t width, uint32_t height, bool ended = true) {
    std::string text = tinyGif();
    // The four bytes from offset 6 hold width and height, each as little-endian 16 bits, so only
    // the stated size changes and the image data stays that of tinyGif.
    text.replace(6, 4, le16(width) + le16(height));
    return ended ? text : text.substr(0, text.size() - 3);  // cut in the image data
}

// A 24-bit BMP of the stated size holding `rows` rows of pixels.
std::string bmp(int32_t width, int32_t height, uint32_t rows) {
    // Rows are padded to a multiple of 4 bytes. For width 10: 10 * 24 = 240 bits, plus 31 is 271,
    // divided by 32 is 8, times 4 gives 32 bytes per row. A negative width uses its magnitude.
    const uint32_t stride = (static_cast<uint32_t>(width < 0 ? -width : width) * 24 + 31) / 32 * 4;
    // A negative height is cast to uint32 as its two's-complement bits. bmp(10, -10, 10) thus
    // states a top-down picture of height 10.
    std::string info = le32(40) + le32(static_cast<uint32_t>(width)) + le32(static_cast<uint32_t>(height)) + le16(1) +
                       le16(24) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
    // The pixel offset 54 is the 14-byte file header plus the 40-byte info header. File size and
    // reserved fields stay zero. Passing fewer `rows` than the height, as bmp(10, 10, 9) does,
    // leaves the pixel data one row short.
    return "BM" + le32(0) + le32(0) + le32(54) + info + std::string(static_cast<size_t>(stride) * rows, '\x7F');
}

std::string png(uint32_t width, uint32_t height, bool ended = true) {
    auto chunk = [](const std::string& type, const std::string& data) {
        // A chunk is its big-endian data length, then the type, the data, and four zero bytes in
        // the CRC field.
        return be32(static_cast<uint32_t>(data.size())) + type + data + std::string(4, '\0');
    };
    // The IHDR data is the big-endian width and height, then five more header bytes. With `ended`
    // false, no IEND chunk follows the IDAT chunk.
    return std::string("\x89PNG\r\n\x1A\n", 8) +
           chunk("IHDR", be32(width) + be32(height) + std::string("\x08\x02\0\0\0", 5)) +
           chunk("IDAT", std::string(12, '\x01')) + (ended ? chunk("IEND", "") : "");
}

struct HeaderCase {
    const char* name;
    std::string bytes;
    // Expected size as read from the header. Rows that are truncated or cut inside the header
    // expect 0, 0.
    uint32_t width, height;
    const char* problem;  // part of the refusal, or "" when accepted
    bool oversize;        // noted as far larger than its cell
};

TEST(PictureHeaders, SizeTruncationAndLimits) {
    // The oversize caution starts between 1040 x 1040 (four cells of 260 each way, not noted) and
    // 1041 x 10 (noted). 4096 x 4096 is both accepted and noted. Every refused row expects no
    // caution. "jpeg cut in its header" keeps 30 bytes, which end 6 bytes into the 11-byte frame
    // segment, and expects size 0, 0.
    const HeaderCase cases[] = {
        {"jpeg", jpeg(260, 200), 260, 200, "", false},
        {"jpeg at the limit", jpeg(4096, 4096), 4096, 4096, "", true},
        {"jpeg too large", jpeg(4097, 30), 4097, 30, "4097 \xC3\x97 30 pixels, plus que les 4096", false},
        {"jpeg without its end", jpeg(260, 200, false), 0, 0, "tronqu\xC3\xA9", false},
        {"jpeg cut in its header", jpeg(260, 200).substr(0, 30), 0, 0, "tronqu\xC3\xA9", false},
        {"gif", gif(1, 1), 1, 1, "", false},
        {"gif far larger than its cell", gif(1041, 10), 1041, 10, "", true},
        {"gif just under that", gif(1040, 1040), 1040, 1040, "", false},
        {"gif without its trailer", gif(1, 1, false), 0, 0, "tronqu\xC3\xA9", false},
        {"bmp", bmp(10, 10, 10), 10, 10, "", false},
        {"bmp top down", bmp(10, -10, 10), 10, 10, "", false},
        {"bmp missing rows", bmp(10, 10, 9), 0, 0, "tronqu\xC3\xA9", false},
        {"bmp claiming 100000 x 100000", bmp(100000, 100000, 1), 100000, 100000, "100000 \xC3\x97 100000", false},
        {"bmp of no width", bmp(0, 10, 1), 0, 10, "nulle", false},
        {"png", png(300, 20), 300, 20, "", false},
        {"png without its end", png(300, 20, false), 0, 0, "tronqu\xC3\xA9", false},
        {"png too large", png(20, 70000), 20, 70000, "plus que les 4096", false},
    };
    for (const HeaderCase& row : cases) {
        const std::vector<uint8_t> bytes(row.bytes.begin(), row.bytes.end());
        // The header is read even from pictures that are refused. "jpeg too large" still reports
        // 4097 x 30, and "bmp of no width" reports 0 x 10.
        const PictureHeader header = readPictureHeader(bytes);
        EXPECT_EQ(header.width, row.width) << row.name;
        EXPECT_EQ(header.height, row.height) << row.name;
        const std::string problem = pictureProblem(bytes);
        // An empty expected problem must match exactly. Otherwise only a substring is checked, so
        // the wording around it may change.
        if (std::string(row.problem).empty())
            EXPECT_EQ(problem, "") << row.name;
        else
            EXPECT_NE(problem.find(row.problem), std::string::npos) << row.name << ": " << problem;
        // The caution is expected to be empty exactly when the row is not marked oversize.
        EXPECT_EQ(pictureSizeCaution(bytes).empty(), !row.oversize) << row.name;
    }
}

// Each proper prefix, from 1 byte up to one byte short of the whole, must be refused. This covers
// a cut at every position in every one of the four formats.
TEST(PictureHeaders, EveryTruncationOfAGoodPictureIsRefused) {
    for (const std::string& whole : {jpeg(40, 30), gif(1, 1), bmp(7, 5, 5), png(8, 8)}) {
        for (size_t length = 1; length < whole.size(); ++length) {
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_NE(pictureProblem(cut), "") << length << " of " << whole.size();
        }
    }
}

TEST(PictureHeaders, TheBuildNamesThePictureAndTheReason) {
    ScratchFolder folder;
    // One row of pixels keeps the file tiny while its header states 100000 x 100000.
    writeFile(folder / "immense.bmp", bmp(100000, 100000, 1));
    writeFile(folder / "quiz.toml", std::string("genre = \"image\"\ntitre = \"t\"\ncodes = [\"x\"]\n[[question]]\n"
                                                "reponse = \"a\"\nimage = \"immense.bmp\"\n"));
    QuizSource source;
    Diagnostics diagnostics("quiz.toml");
    EXPECT_FALSE(readQuizSource(folder / "quiz.toml", source, diagnostics));
    const std::string printed = diagnostics.format();
    EXPECT_NE(printed.find("quiz.toml:6:"), std::string::npos) << printed;
    EXPECT_NE(printed.find("immense.bmp"), std::string::npos) << printed;
    EXPECT_NE(printed.find("100000 \xC3\x97 100000 pixels"), std::string::npos) << printed;
}

}  // namespace
}  // namespace varlo::tools::testing
