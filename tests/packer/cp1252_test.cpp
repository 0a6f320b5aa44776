#include "tools/packer/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace varlo::tools {
namespace {

TEST(Cp1252, KnownCharacters) {
    struct Case { const char* utf8; const char* cp1252; };
    const Case cases[] = {
        {"Paris", "Paris"},
        {"\xc3\xa9l\xc3\xa8ve", "\xe9l\xe8ve"},          // élève
        {"\xe2\x82\xac", "\x80"},                         // €
        {"\xc5\x93uvre", "\x9cuvre"},                     // œuvre
        {"\xc5\x92", "\x8c"},                             // Œ
        {"\xc5\xb8", "\x9f"},                             // Ÿ
        {"\xc3\xbf", "\xff"},                             // ÿ
        {"\xc3\xb7\xc3\x97", "\xf7\xd7"},                 // ÷ ×
        {"\xe2\x80\x99", "\x92"},                         // ’
        {"\xc2\xa0", "\xa0"},                             // no-break space
        {"\xc2\x81", "\x81"},                             // unassigned byte, kept as its C1 control
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string out, error;
        EXPECT_TRUE(utf8ToCp1252(c.utf8, out, error)) << error;
        EXPECT_EQ(out, c.cp1252);
        EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8);
    }
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string back, error;
    ASSERT_TRUE(utf8ToCp1252(cp1252ToUtf8(all), back, error)) << error;
    EXPECT_EQ(back, all);
}

TEST(Cp1252, CodePointMappingIsOneToOne) {
    int mapped = 0;
    for (char32_t cp = 0; cp < 0x30000; ++cp) {
        const int byte = codePointToCp1252(cp);
        if (byte < 0) continue;
        ++mapped;
        ASSERT_EQ(cp1252ToCodePoint(static_cast<unsigned char>(byte)), cp) << "U+" << std::hex << int(cp);
    }
    EXPECT_EQ(mapped, 256);
}

TEST(Cp1252, RefusesWhatItCannotConvert) {
    struct Case { std::string utf8; std::string converted; const char* message; };
    const Case cases[] = {
        {"abc\xe4\xb8\xad", "abc", "character U+4E2D '\xe4\xb8\xad' at byte offset 3 is not in code page 1252"},
        {"\xc3\xa9\xf0\x9f\x98\x80!", "\xe9", "character U+1F600 '\xf0\x9f\x98\x80' at byte offset 2 is not"},
        {"\xef\xbb\xbfx", "", "character U+FEFF"},
        {"a\x80", "a", "invalid UTF-8 (stray continuation byte) at byte offset 1: byte 0x80"},
        {"ab\xc3", "ab", "invalid UTF-8 (truncated sequence) at byte offset 2: byte 0xC3"},
        {"\xc3(", "", "invalid UTF-8 (truncated sequence) at byte offset 0"},
        {"\xc0\xaf", "", "invalid UTF-8 (byte that never starts a character) at byte offset 0: byte 0xC0"},
        {"\xe0\x80\xaf", "", "invalid UTF-8 (overlong form)"},
        {"\xed\xa0\x80", "", "invalid UTF-8 (surrogate code point)"},
        {"\xf4\x90\x80\x80", "", "invalid UTF-8 (code point above U+10FFFF)"},
        {"x\xff", "x", "invalid UTF-8 (byte that never starts a character) at byte offset 1: byte 0xFF"},
    };
    for (const Case& c : cases) {
        std::string out, error;
        EXPECT_FALSE(utf8ToCp1252(c.utf8, out, error)) << c.message;
        EXPECT_EQ(out, c.converted) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

}  // namespace
}  // namespace varlo::tools
