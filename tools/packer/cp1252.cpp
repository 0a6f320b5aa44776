/*
 * Converts between UTF-8 and code page 1252 through one strict decoder, decodeOne, which both
 * utf8ToCp1252 and isWellFormedUtf8 use. Toward UTF-8, each byte becomes a code point (the
 * 32-entry table for 0x80..0x9F, itself otherwise) and appendUtf8 writes it. Toward 1252,
 * conversion stops at the first malformed sequence or unmappable character, and describeInvalid or
 * describeUnmappable builds a French message with the byte offset. Both directions read the same
 * table, so they stay inverse.
 */
#include "tools/packer/cp1252.h"

#include <array>
#include <cstdio>

namespace varlo::tools {
namespace {

// Code points of the bytes 0x80..0x9F; the unassigned ones keep their value.
constexpr std::array<char32_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Picks the sequence length from the code point's range; e.g. U+20AC is below 0x10000, so it
// becomes 0xE2 0x82 0xAC. Here inputs come only from cp1252ToCodePoint, so the four-byte branch is
// not reached from this file.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Callers pass an offset below in.size(), so in[offset] is the offending byte; snprintf truncates
// the message to the buffer.
std::string describeInvalid(std::string_view in, std::size_t offset, const char* what) {
    char message[128];
    std::snprintf(message, sizeof message, "UTF-8 invalide (%s) \xC3\xA0 l'octet %zu : 0x%02X", what, offset,
                  static_cast<unsigned>(static_cast<unsigned char>(in[offset])));
    return message;
}

std::string describeUnmappable(char32_t cp, std::string_view encoded, std::size_t offset) {
    char message[160];
    std::snprintf(message, sizeof message,
                  "le caract\xC3\xA8re U+%04X \xC2\xAB %.*s \xC2\xBB (octet %zu) n'existe pas en code page 1252",
                  static_cast<unsigned>(cp), static_cast<int>(encoded.size()), encoded.data(), offset);
    return message;
}

// Decodes one well-formed UTF-8 sequence at `pos`. Returns its length, or 0
// with `what` naming the fault.
std::size_t decodeOne(std::string_view in, std::size_t pos, char32_t& cp, const char*& what) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(in[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length;
    char32_t minimum;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, cp = lead & 0x07;
    } else {
        what = (lead >= 0x80 && lead <= 0xBF) ? "octet de suite isol\xC3\xA9"
                                              : "octet qui ne commence aucun caract\xC3\xA8re";
        return 0;
    }
    // Checked before reading any continuation byte, so byte() never indexes past the end of `in`.
    if (in.size() - pos < length) {
        what = "s\xC3\xA9quence tronqu\xC3\xA9"
               "e";
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            what = "s\xC3\xA9quence tronqu\xC3\xA9"
                   "e";
            return 0;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Rejects a longer encoding of a smaller value; e.g. E0 80 80 decodes to 0, below the
    // three-byte minimum 0x800.
    if (cp < minimum) {
        what = "forme trop longue";
        return 0;
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        what = "demi-caract\xC3\xA8re UTF-16";
        return 0;
    }
    if (cp > 0x10FFFF) {
        what = "au-del\xC3\xA0 de U+10FFFF";
        return 0;
    }
    return length;
}

}  // namespace

char32_t cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControlRange[byte - 0x80];
    return byte;
}

int codePointToCp1252(char32_t codePoint) {
    // ASCII and 0xA0..0xFF share their values with the code page; anything else needs the linear
    // search over the 32 table entries.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
    for (std::size_t i = 0; i < kHighControlRange.size(); ++i)
        if (kHighControlRange[i] == codePoint) return static_cast<int>(0x80 + i);
    return -1;
}

bool utf8ToCp1252(std::string_view in, std::string& out, std::string& error) {
    // On failure `out` keeps the bytes converted so far, as the header promises.
    out.clear();
    out.reserve(in.size());
    std::size_t pos = 0;
    while (pos < in.size()) {
        char32_t cp = 0;
        const char* what = "";
        const std::size_t length = decodeOne(in, pos, cp, what);
        if (length == 0) {
            error = describeInvalid(in, pos, what);
            return false;
        }
        const int mapped = codePointToCp1252(cp);
        if (mapped < 0) {
            // The substring is the character's own UTF-8 bytes, so the message can show it.
            error = describeUnmappable(cp, in.substr(pos, length), pos);
            return false;
        }
        out += static_cast<char>(mapped);
        pos += length;
    }
    return true;
}

bool isWellFormedUtf8(std::string_view in) {
    for (std::size_t pos = 0; pos < in.size();) {
        char32_t cp = 0;
        const char* what = "";
        const std::size_t length = decodeOne(in, pos, cp, what);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

std::string cp1252ToUtf8(std::string_view in) {
    std::string out;
    // Each byte becomes at most three UTF-8 bytes, so this reserve may still grow.
    out.reserve(in.size() * 2);
    for (char c : in) appendUtf8(out, cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace varlo::tools
