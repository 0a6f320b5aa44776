// A clip's media file: its bytes, its extension and its name.

#include "content/media_clip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varlo {
namespace {

using namespace std::string_literals;

// Takes every byte of the string, embedded zeros included, since many cases are built with
// explicit lengths or the s suffix.
std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string extensionOf(const std::string& clip) { return std::string(clipFileExtension(bytes(clip))); }

struct ExtensionCase {
    const char* name;
    std::string clip;
    const char* extension;
};

// The cases give these rules. A first byte 'R' gives AVI or WAV when the ninth byte is 'A' or 'W',
// and MP3 otherwise, with case counted. 0xFF gives MPG only when the second byte is 0x00. 0x00
// gives AVI when the ninth byte is 'A' or 'W', and MPG otherwise. A clip opening MThd gives MID
// and one opening 0x30 gives WMV. Other first bytes fall back to MP3.
TEST(ClipFileExtension, FollowsTheFirstByteThenTheSecondOrNinth) {
    // Eight header bytes, so the appended form type begins at the ninth byte, index 8.
    const std::string riff = "RIFF\x10\x20\x30\x00"s;
    const ExtensionCase cases[] = {
        {"ID3 tag", "ID3\x04\x00\x00\x00\x00\x00\x21"s, "MP3"},
        {"MIDI", "MThd\x00\x00\x00\x06\x00\x01"s, "MID"},
        {"RIFF AVI", riff + "AVI LIST", "AVI"},
        {"RIFF WAVE", riff + "WAVEfmt ", "WAV"},
        {"RIFF of another kind", riff + "CDXAfmt ", "MP3"},
        {"only the ninth byte counts", riff + "WEBPVP8 ", "WAV"},
        {"RIFF, lower-case avi", riff + "avi LIST", "MP3"},
        {"ASF", std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9", 10), "WMV"},
        {"MPEG audio frame", std::string("\xFF\xFB\x90\x64\x00\x00\x00\x00\x00", 9), "MP3"},
        {"0xFF then 0x00", std::string("\xFF\x00\x01\x02\x03\x04\x05\x06\x07", 9), "MPG"},
        {"0x00, 'A' at 8",
         std::string("\x00\x00\x01\xBA\x00\x00\x00\x00"
                     "A",
                     9),
         "AVI"},
        {"0x00, 'W' at 8",
         std::string("\x00\x00\x01\xBA\x00\x00\x00\x00"
                     "W",
                     9),
         "AVI"},
        {"MPEG program stream", std::string("\x00\x00\x01\xBA\x44\x00\x04\x00\x04\x01", 10), "MPG"},
        {"anything else", "OggS\x00\x02\x00\x00\x00\x00"s, "MP3"},
        {"a JPEG is no exception", "\xD8\xFF\xE0\x00\x10JFIF\x00"s, "MP3"},
    };
    for (const ExtensionCase& c : cases) EXPECT_EQ(extensionOf(c.clip), c.extension) << c.name;
}

// A short clip has no second or ninth byte to compare: the missing byte equals
// no value, and nothing is read past the end (the sanitizers watch).
TEST(ClipFileExtension, ShortClipsMatchNoRuleOnBytesTheyLack) {
    // Each case stops just before the byte a rule would test. One 0xFF falls to MP3, not MPG; 0x00
    // with seven more bytes stays MPG; and eight bytes of RIFF give MP3.
    const ExtensionCase cases[] = {
        {"empty", "", "MP3"},
        {"one 0xFF", "\xFF", "MP3"},
        {"one 0x00", std::string(1, '\0'), "MPG"},
        {"RIFF without its form type", "RIFF", "MP3"},
        {"eight bytes of RIFF", "RIFF\x01\x02\x03\x04", "MP3"},
        {"0x00 and seven more", std::string("\x00WWWWWWW", 8), "MPG"},
        {"ID3 alone", "ID3", "MP3"},
        {"MThd alone", "MThd", "MID"},
        {"one '0'", "0", "WMV"},
    };
    for (const ExtensionCase& c : cases) {
        // A copy of exactly the clip's size, so a read past it is caught.
        const std::vector<uint8_t> clip = bytes(c.clip);
        const std::vector<uint8_t> exact(clip.begin(), clip.end());
        EXPECT_EQ(std::string(clipFileExtension(exact)), c.extension) << c.name;
    }
    // Nine bytes are enough for the ninth to count.
    EXPECT_EQ(extensionOf("RIFF\x01\x02\x03\x04"
                          "W"),
              "WAV");
}

// Each byte has its high and low four bits swapped in place, so 0xAB becomes 0xBA and 0x49 becomes
// 0x94, while 0x00 and 0xFF are unchanged; a second call restores the input.
TEST(UnscrambleClip, ExchangesTheHalvesOfEveryByteAndUndoesItself) {
    std::vector<uint8_t> clip = {0xAB, 0x00, 0xFF, 0x0F, 0xF0, 0x25, 0x49};
    unscrambleClip(clip);
    EXPECT_EQ(clip, (std::vector<uint8_t>{0xBA, 0x00, 0xFF, 0xF0, 0x0F, 0x52, 0x94}));
    unscrambleClip(clip);
    EXPECT_EQ(clip, (std::vector<uint8_t>{0xAB, 0x00, 0xFF, 0x0F, 0xF0, 0x25, 0x49}));

    // Over all 256 byte values one call changes the vector, since a value such as 0x01 becomes
    // 0x10, and a second call restores every value.
    std::vector<uint8_t> every(256);
    for (int i = 0; i < 256; ++i) every[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    std::vector<uint8_t> twice = every;
    unscrambleClip(twice);
    EXPECT_NE(twice, every);
    unscrambleClip(twice);
    EXPECT_EQ(twice, every);

    // An empty clip is accepted and stays empty.
    std::vector<uint8_t> none;
    unscrambleClip(none);
    EXPECT_TRUE(none.empty());
}

// The directory is joined exactly as given, with no separator added, so it must carry its own
// trailing backslash; an empty directory yields the bare name.
TEST(MediaFileName, DirectoryThenVarloThenTheResourceIdAndExtension) {
    EXPECT_EQ(mediaFileName("", 403, "MP3"), "varlo403.MP3");
    EXPECT_EQ(mediaFileName("", 401, "WAV"), "varlo401.WAV");
    EXPECT_EQ(mediaFileName("", 496, "AVI"), "varlo496.AVI");
    EXPECT_EQ(mediaFileName("C:\\users\\me\\Temp\\", 401, "WAV"), "C:\\users\\me\\Temp\\varlo401.WAV");
}

TEST(MediaFileName, EmptyWhenThePathWouldNotFit) {
    const std::string suffix = "varlo401.WAV";  // 12 characters
    // The longest path accepted has kMediaPathSize - 1 characters: this directory plus the
    // 12-character name reaches it exactly.
    const std::string fits(kMediaPathSize - 1 - suffix.size(), 'd');
    EXPECT_EQ(mediaFileName(fits, 401, "WAV"), fits + suffix);
    // One character more gives an empty string rather than a cut path, and a far longer directory
    // gives the same.
    EXPECT_EQ(mediaFileName(fits + "d", 401, "WAV"), "");
    EXPECT_EQ(mediaFileName(std::string(600, 'd'), 401, "WAV"), "");
}

}  // namespace
}  // namespace varlo
