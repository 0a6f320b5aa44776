/*
 * Checks conversion between UTF-8 and code page 1252 in both directions. Known characters must map
 * to their single bytes and back, and all 256 byte values must survive a round trip. The
 * code-point table must pair code points and bytes one to one. Input that cannot be converted must
 * be refused with a message, keeping what was converted before the fault.
 */
#include "tools/packer/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace varlo::tools {
namespace {

// Each case must convert both ways; the empty string converts to an empty string and still counts
// as success.
TEST(Cp1252, KnownCharacters) {
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    // clang-format off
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
    // clang-format on
    for (const Case& c : cases) {
        std::string out, error;
        // The error text is streamed only so that a failing case shows why it was refused.
        EXPECT_TRUE(utf8ToCp1252(c.utf8, out, error)) << error;
        EXPECT_EQ(out, c.cp1252);
        EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8);
    }
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // Holds each byte value 0 to 255 in order, the NUL byte included, since it is appended as a
    // char rather than read as a C string.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string back, error;
    // Going through UTF-8 first means every byte needs a code point whose UTF-8 form converts back
    // to that same byte.
    ASSERT_TRUE(utf8ToCp1252(cp1252ToUtf8(all), back, error)) << error;
    EXPECT_EQ(back, all);
}

TEST(Cp1252, CodePointMappingIsOneToOne) {
    int mapped = 0;
    // Each code point below 0x30000 that maps to a byte must map back to itself, so no two code
    // points share a byte; the count of 256 shows every byte is reached.
    for (char32_t cp = 0; cp < 0x30000; ++cp) {
        const int byte = codePointToCp1252(cp);
        if (byte < 0) continue;
        ++mapped;
        ASSERT_EQ(cp1252ToCodePoint(static_cast<unsigned char>(byte)), cp) << "U+" << std::hex << int(cp);
    }
    EXPECT_EQ(mapped, 256);
}

TEST(Cp1252, RefusesWhatItCannotConvert) {
    struct Case {
        std::string utf8;
        std::string converted;
        const char* message;
    };
    const Case cases[] = {
        {"abc\xe4\xb8\xad", "abc",
         "le caract\xC3\xA8re U+4E2D \xC2\xAB \xe4\xb8\xad \xC2\xBB (octet 3) n'existe pas en code page 1252"},
        {"\xc3\xa9\xf0\x9f\x98\x80!", "\xe9",
         "le caract\xC3\xA8re U+1F600 \xC2\xAB \xf0\x9f\x98\x80 \xC2\xBB (octet 2) n'existe pas"},
        {"\xef\xbb\xbfx", "", "U+FEFF"},
        {"a\x80", "a", "UTF-8 invalide (octet de suite isol\xC3\xA9) \xC3\xA0 l'octet 1 : 0x80"},
        {"ab\xc3", "ab",
         "UTF-8 invalide (s\xC3\xA9quence tronqu\xC3\xA9"
         "e) \xC3\xA0 l'octet 2 : 0xC3"},
        {"\xc3(", "",
         "UTF-8 invalide (s\xC3\xA9quence tronqu\xC3\xA9"
         "e) \xC3\xA0 l'octet 0"},
        {"\xc0\xaf", "", "UTF-8 invalide (octet qui ne commence aucun caract\xC3\xA8re) \xC3\xA0 l'octet 0 : 0xC0"},
        {"\xe0\x80\xaf", "", "UTF-8 invalide (forme trop longue)"},
        {"\xed\xa0\x80", "", "UTF-8 invalide (demi-caract\xC3\xA8re UTF-16)"},
        {"\xf4\x90\x80\x80", "", "UTF-8 invalide (au-del\xC3\xA0 de U+10FFFF)"},
        {"x\xff", "x", "UTF-8 invalide (octet qui ne commence aucun caract\xC3\xA8re) \xC3\xA0 l'octet 1 : 0xFF"},
    };
    for (const Case& c : cases) {
        std::string out, error;
        // Each case expects failure, output holding only what was converted before the faulty
        // character, and an error containing the expected fragment; for example, "abc" then a
        // three-byte character leaves "abc" and reports offset 3.
        EXPECT_FALSE(utf8ToCp1252(c.utf8, out, error)) << c.message;
        EXPECT_EQ(out, c.converted) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

}  // namespace
}  // namespace varlo::tools
