// Recognising pictures and clips, and the nibble exchange they are stored with.

#include "tools/builder/media_format.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/media_clip.h"

namespace varlo::tools {
namespace {

using namespace std::string_literals;

// Strings built from plain literals stop at their first zero byte, so cases that hold zeros are
// built with the s suffix or an explicit length before reaching here.
std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A PNG of the given IHDR depth and colour type, and the chunks after IHDR.
std::vector<uint8_t> png(uint8_t depth, uint8_t colourType, const std::string& chunks, uint8_t interlace = 0) {
    // The 24 bytes are the 8-byte PNG signature, IHDR's big-endian length 13, its type, and a
    // width and height of 2; the explicit length keeps the embedded zero bytes.
    std::string text("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x00\x00\x02\x00\x00\x00\x02", 24);
    text += static_cast<char>(depth);
    text += static_cast<char>(colourType);
    // Compression and filter methods, both 0; with depth, colour type and interlace these make
    // IHDR's 13 data bytes.
    text += std::string("\x00\x00", 2);
    text += static_cast<char>(interlace);
    text += std::string(4, '\0');  // CRC, not checked
    return bytes(text + chunks);
}

// Keeps the first size bytes: 20 keeps the PNG through its width and drops its height, which is
// the "cut in IHDR" case.
std::vector<uint8_t> cut(std::vector<uint8_t> file, size_t size) {
    file.resize(size);
    return file;
}

// A chunk is a 4-byte big-endian length, the type, length 'x' bytes and a zeroed CRC; only the low
// byte of the length is written, so lengths above 255 would wrap.
std::string chunk(const std::string& type, size_t length = 0) {
    std::string text(4, '\0');
    text[3] = static_cast<char>(length);
    return text + type + std::string(length, 'x') + std::string(4, '\0');
}

// Detection looks only at leading bytes; a WebP header is none of the four and comes back as
// unknown.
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
    // The accepted files cover a palette before IDAT, Adam7 interlace and an ancillary chunk to
    // skip; each refused file breaks one rule on depth, colour type, interlace, chunk kinds or
    // length.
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
        // An empty expected problem means the file must pass with no message; otherwise the
        // expected text is a fragment searched for in the message, so the wording around it may
        // change.
        if (c.problem.empty())
            EXPECT_EQ(problem, "") << c.name;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
}

// A header of none of the four formats, an empty file and a bare "BM" without the rest of a
// bitmap's headers all get some message.
TEST(PictureFormat, OtherFormatsAndEmptyFilesAreRefused) {
    EXPECT_NE(pictureProblem(bytes("II*\x00")), "");
    EXPECT_NE(pictureProblem({}), "");
    EXPECT_NE(pictureProblem(bytes("BM")), "");  // no headers
}

TEST(PictureFormat, ProgressiveJpegGetsACaution) {
    // A minimal JPEG: start of image, an APP0 segment whose length 4 counts its own two bytes plus
    // two zeros, then the given frame marker; 0xC0 is a baseline frame and 0xC2 a progressive one.
    auto jpeg = [](uint8_t frame) {
        return std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, frame, 0x00, 0x02};
    };
    EXPECT_EQ(pictureCaution(jpeg(0xC0)), "");
    EXPECT_NE(pictureCaution(jpeg(0xC2)).find("progressif"), std::string::npos);
}

TEST(ClipFormat, ClipsTheBuilderAcceptsAreNamedAsTheyAre) {
    // Only the RIFF form type at offset 8 tells WAV from AVI, so an unlisted form is unknown; MP3
    // is recognised from an ID3 tag or from a bare frame header starting with 0xFF.
    EXPECT_EQ(detectClipFormat(bytes("RIFF....WAVEfmt ")), ClipFormat::kWav);
    EXPECT_EQ(detectClipFormat(bytes("RIFF....AVI LIST")), ClipFormat::kAvi);
    EXPECT_EQ(detectClipFormat(bytes("ID3\x04")), ClipFormat::kMp3);
    EXPECT_EQ(detectClipFormat(bytes("\xFF\xF3\x90")), ClipFormat::kMp3);
    EXPECT_EQ(detectClipFormat(bytes("RIFF....XXXX")), ClipFormat::kUnknown);
    EXPECT_EQ(detectClipFormat(bytes("texte")), ClipFormat::kUnknown);
    // What the player calls a clip (content/media_clip.h) matches what it is.
    for (const char* clip : {"RIFF....WAVEfmt ", "RIFF....AVI LIST", "ID3\x04", "MThd...."}) {
        // The builder's extension for its own detection and the player's extension from the same
        // bytes must agree once the player's is lowercased.
        std::string expected(clipExtension(detectClipFormat(bytes(clip))));
        std::string player(clipFileExtension(bytes(clip)));
        std::transform(player.begin(), player.end(), player.begin(), ::tolower);
        EXPECT_EQ(player, expected) << clip;
    }
}

// RIFF pieces: a chunk (padded to an even size), a list, a whole file.
std::string le32(uint32_t value) {
    std::string text(4, '\0');
    for (int i = 0; i < 4; ++i) text[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return text;
}
std::string riffChunk(const std::string& id, const std::string& data) {
    // The size field excludes the pad byte: "INFOx" (5 bytes) becomes 4 + 4 + 5 + 1 = 14 bytes,
    // which the WAV reader must step over to reach fmt.
    return id + le32(static_cast<uint32_t>(data.size())) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}
std::string riffList(const std::string& type, const std::string& chunks) { return riffChunk("LIST", type + chunks); }
std::string riff(const std::string& form, const std::string& chunks) {
    // The size counts the 4-byte form type plus the chunks, not the 8 bytes of "RIFF" and the size
    // itself.
    return "RIFF" + le32(static_cast<uint32_t>(4 + chunks.size())) + form + chunks;
}

std::string wav(uint16_t tag, uint16_t bits, const std::string& before = "") {
    // The 16 bytes of a plain format chunk: tag, one channel, 8000 samples and 8000 bytes a
    // second, block align 1, then bits per sample; before puts chunks ahead of fmt so the reader
    // must skip them.
    const std::string format = std::string{static_cast<char>(tag), static_cast<char>(tag >> 8)} + "\x01\x00"s +
                               le32(8000) + le32(8000) + "\x01\x00"s +
                               std::string{static_cast<char>(bits), static_cast<char>(bits >> 8)};
    return riff("WAVE", before + riffChunk("fmt ", format) + riffChunk("data", "abc"));
}

std::string streamList(const std::string& type) {
    // The stream header's data starts with its 4-byte type, "vids" or "auds", then zeros; strf's
    // odd "xyz" gets a pad byte.
    return riffList("strl", riffChunk("strh", type + std::string(52, '\0')) + riffChunk("strf", "xyz"));
}
std::string avi(const std::string& streams, const std::string& movie = riffList("movi", riffChunk("00dc", "f"))) {
    // The hdrl list holds a zeroed avih and the stream lists, and the movi list follows it.
    return riff("AVI ", riffList("hdrl", riffChunk("avih", std::string(56, '\0')) + streams) + movie);
}

struct ClipCautionCase {
    const char* name;
    std::string file;
    const char* caution;  // part of the note; empty: none
};

TEST(ClipFormat, ClipsTheMediaPlayerMayNotPlayGetACaution) {
    const std::string silentAvi = avi(streamList("vids"));
    // Every cut or overrunning header, and every file with 16-bit or ADPCM sound or with an audio
    // stream in either order, gets no note; only 8-bit WAV and AVI without sound do.
    const ClipCautionCase cases[] = {
        {"8-bit PCM WAV", wav(1, 8), "enregistrez-le en 16 bits"},
        {"8-bit extensible WAV", wav(0xFFFE, 8), "enregistrez-le en 16 bits"},
        {"8-bit WAV after an odd chunk", wav(1, 8, riffChunk("LIST", "INFOx")), "enregistrez-le en 16 bits"},
        {"16-bit WAV", wav(1, 16), ""},
        {"4-bit ADPCM WAV", wav(2, 4), ""},
        {"WAV cut in its format", wav(1, 8).substr(0, 30), ""},
        {"WAV cut in its header", "RIFF\x24\x00\x00\x00WAVEfm"s, ""},
        {"WAV whose format chunk overruns", riff("WAVE", "fmt " + le32(0xFFFFFFF0u) + "\x01\x00"s), ""},
        {"AVI with video and sound", avi(streamList("vids") + streamList("auds")), ""},
        {"AVI with sound first", avi(streamList("auds") + streamList("vids")), ""},
        {"AVI with video only", silentAvi, "ajoutez une piste son, m\xC3\xAAme silencieuse"},
        {"AVI with padding between streams", avi(riffChunk("JUNK", "odd") + streamList("vids")),
         "ajoutez une piste son"},
        {"AVI cut in its headers", silentAvi.substr(0, 100), ""},
        {"AVI cut before its sound stream", avi(streamList("vids") + streamList("auds")).substr(0, 200), ""},
        {"AVI without a stream header", avi(""), ""},
        {"AVI whose stream header is cut", avi(riffList("strl", riffChunk("strh", "vi"))), ""},
        {"AVI whose header list overruns",
         "RIFF\x00\x01\x00\x00"
         "AVI LIST\xFF\xFF\x00\x00hdrlavih"s,
         ""},
        {"MP3", "ID3\x04\x00\x00\x00\x00\x00\x00"s, ""},
        {"empty", "", ""},
    };
    for (const ClipCautionCase& row : cases) {
        const std::string caution = clipCaution(bytes(row.file));
        // An empty caution fragment means no note is expected; otherwise the fragment must appear
        // in the note.
        if (*row.caution == '\0')
            EXPECT_EQ(caution, "") << row.name;
        else
            EXPECT_NE(caution.find(row.caution), std::string::npos) << row.name << ": " << caution;
    }
    // A clip cut anywhere is judged only once its headers are all there.
    const std::string movie = riffList("movi", riffChunk("00dc", "f"));
    // The WAV's headers end at 12 (RIFF header and form) + 8 (fmt chunk header) + 16 (format data)
    // = 36; the AVI's end before the movi list, since avi(streamList("vids"), movie) equals
    // silentAvi.
    const std::pair<std::string, size_t> cuts[] = {{wav(1, 8), 12 + 8 + 16},
                                                   {avi(streamList("vids"), movie), silentAvi.size() - movie.size()}};
    for (const auto& [whole, headersEnd] : cuts)
        for (size_t size = 0; size <= whole.size(); ++size) {
            const std::vector<uint8_t> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            // For every prefix, the whole file included, a note appears exactly when the headers
            // are complete; substr(8, 4) names the form in failures.
            EXPECT_EQ(clipCaution(prefix).empty(), size < headersEnd) << whole.substr(8, 4) << " cut at " << size;
        }
}

TEST(NibbleSwap, ExchangesHalvesAndIsItsOwnInverse) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    std::vector<uint8_t> swapped = swapNibbles(all);
    // 0x0F becomes 0xF0 and 0x3C becomes 0xC3; 0x88, with equal halves, stays put, and swapping
    // twice gives back all 256 values.
    EXPECT_EQ(swapped[0x0F], 0xF0);
    EXPECT_EQ(swapped[0x3C], 0xC3);
    EXPECT_EQ(swapped[0x88], 0x88);
    EXPECT_EQ(swapNibbles(swapped), all);
}

}  // namespace
}  // namespace varlo::tools
