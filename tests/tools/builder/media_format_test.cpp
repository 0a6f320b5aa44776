// Recognising pictures and clips, and the nibble exchange they are stored with.

#include "tools/builder/media_format.h"

#include <gtest/gtest.h>

#include <string>

namespace varlo::tools {
namespace {

using namespace std::string_literals;

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A PNG of the given IHDR depth and colour type, and the chunks after IHDR.
std::vector<uint8_t> png(uint8_t depth, uint8_t colourType, const std::string& chunks, uint8_t interlace = 0) {
    std::string text("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x00\x00\x02\x00\x00\x00\x02", 24);
    text += static_cast<char>(depth);
    text += static_cast<char>(colourType);
    text += std::string("\x00\x00", 2);
    text += static_cast<char>(interlace);
    text += std::string(4, '\0');  // CRC, not checked
    return bytes(text + chunks);
}

std::vector<uint8_t> cut(std::vector<uint8_t> file, size_t size) {
    file.resize(size);
    return file;
}

std::string chunk(const std::string& type, size_t length = 0) {
    std::string text(4, '\0');
    text[3] = static_cast<char>(length);
    return text + type + std::string(length, 'x') + std::string(4, '\0');
}

TEST(PictureFormat, RecognisesTheFourFormats) {
    EXPECT_EQ(detectPictureFormat(bytes("\xFF\xD8\xFF\xE0")), PictureFormat::kJpeg);
    EXPECT_EQ(detectPictureFormat(bytes("GIF87a....")), PictureFormat::kGif);
    EXPECT_EQ(detectPictureFormat(bytes("GIF89a....")), PictureFormat::kGif);
    EXPECT_EQ(detectPictureFormat(bytes("BM........")), PictureFormat::kBmp);
    EXPECT_EQ(detectPictureFormat(png(8, 2, chunk("IDAT"))), PictureFormat::kPng);
    EXPECT_EQ(detectPictureFormat(bytes("RIFF....WEBP")), PictureFormat::kUnknown);
}

struct PngCase {
    const char* name;
    std::vector<uint8_t> file;
    std::string problem;  // empty: accepted
};

TEST(PictureFormat, PngSubsetOfThePlayersReader) {
    const PngCase cases[] = {
        {"truecolour", png(8, 2, chunk("IDAT", 3) + chunk("IEND")), ""},
        {"grey 2 bits, Adam7", png(2, 0, chunk("IDAT", 3) + chunk("IEND"), 1), ""},
        {"indexed with palette", png(4, 3, chunk("PLTE", 6) + chunk("IDAT", 3) + chunk("IEND")), ""},
        {"ancillary chunks skipped", png(8, 6, chunk("tEXt", 5) + chunk("IDAT", 3) + chunk("IEND")), ""},
        {"16-bit palette", png(16, 3, chunk("PLTE", 6) + chunk("IDAT", 3)), "combinaison invalide"},
        {"colour type 5", png(8, 5, chunk("IDAT", 3)), "combinaison invalide"},
        {"interlace 2", png(8, 2, chunk("IDAT", 3), 2), "entrelacement"},
        {"unknown critical chunk", png(8, 2, chunk("QQQQ") + chunk("IDAT", 3)), "bloc critique \"QQQQ\""},
        {"no image data", png(8, 2, chunk("IEND")), "IDAT"},
        {"indexed without palette", png(8, 3, chunk("IDAT", 3)), "PLTE"},
        {"cut in IHDR", cut(png(8, 2, ""), 20), "trop court"},
    };
    for (const PngCase& c : cases) {
        std::string problem = pictureProblem(c.file);
        if (c.problem.empty())
            EXPECT_EQ(problem, "") << c.name;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
}

TEST(PictureFormat, OtherFormatsAndEmptyFilesAreRefused) {
    EXPECT_NE(pictureProblem(bytes("II*\x00")), "");
    EXPECT_NE(pictureProblem({}), "");
    EXPECT_NE(pictureProblem(bytes("BM")), "");  // no headers
}

TEST(PictureFormat, ProgressiveJpegGetsACaution) {
    auto jpeg = [](uint8_t frame) {
        return std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, frame, 0x00, 0x02};
    };
    EXPECT_EQ(pictureCaution(jpeg(0xC0)), "");
    EXPECT_NE(pictureCaution(jpeg(0xC2)).find("progressif"), std::string::npos);
}

TEST(ClipFormat, PlayerExtensionsFollowTheFirstBytes) {
    struct Case {
        std::string start;
        const char* extension;
    } cases[] = {
        {"RIFF\x10\x00\x00\x00WAVEfmt "s, "WAV"}, {"RIFF\x10\x00\x00\x00" "AVI LIST"s, "AVI"},
        {"ID3\x03", "MP3"}, {"MThd", "MID"}, {"\xFF\xFB\x90", "MP3"}, {std::string("\xFF\x00", 2), "MPG"},
        {std::string("\x00\x00\x01\xBA\x00\x00\x00\x00\x00", 9), "MPG"}, {"0&\xB2u", "WMV"},
        {"RIFF\x10\x00\x00\x00XXXX"s, "MP3"}, {"", "MP3"}, {"R", "MP3"},
    };
    for (const Case& c : cases) EXPECT_EQ(playerClipExtension(bytes(c.start)), c.extension) << c.start;
}

TEST(ClipFormat, ClipsTheBuilderAcceptsAreNamedAsTheyAre) {
    EXPECT_EQ(detectClipFormat(bytes("RIFF....WAVEfmt ")), ClipFormat::kWav);
    EXPECT_EQ(detectClipFormat(bytes("RIFF....AVI LIST")), ClipFormat::kAvi);
    EXPECT_EQ(detectClipFormat(bytes("ID3\x04")), ClipFormat::kMp3);
    EXPECT_EQ(detectClipFormat(bytes("\xFF\xF3\x90")), ClipFormat::kMp3);
    EXPECT_EQ(detectClipFormat(bytes("RIFF....XXXX")), ClipFormat::kUnknown);
    EXPECT_EQ(detectClipFormat(bytes("texte")), ClipFormat::kUnknown);
    // What the player calls a clip matches what it is.
    for (const char* clip : {"RIFF....WAVEfmt ", "RIFF....AVI LIST", "ID3\x04", "MThd...."}) {
        std::string expected(clipExtension(detectClipFormat(bytes(clip))));
        std::string player(playerClipExtension(bytes(clip)));
        std::transform(player.begin(), player.end(), player.begin(), ::tolower);
        EXPECT_EQ(player, expected) << clip;
    }
}

TEST(NibbleSwap, ExchangesHalvesAndIsItsOwnInverse) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    std::vector<uint8_t> swapped = swapNibbles(all);
    EXPECT_EQ(swapped[0x0F], 0xF0);
    EXPECT_EQ(swapped[0x3C], 0xC3);
    EXPECT_EQ(swapped[0x88], 0x88);
    EXPECT_EQ(swapNibbles(swapped), all);
}

}  // namespace
}  // namespace varlo::tools
