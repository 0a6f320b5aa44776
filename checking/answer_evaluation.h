#pragma once
// The verdict of one typed answer against its expected answer, and the
// normalisation both share with the whole-question check of box judging.
//
// Texts are zero-terminated code-page-1252 byte strings. Only their first
// kMaxAnswerLength bytes are read, whether or not a terminator follows, so a
// full 260-byte buffer is always safe. Nothing here allocates.

#include <cstddef>
#include <string_view>

namespace varlo {

inline constexpr std::size_t kMaxAnswerLength = 259;

// A private, normalised copy of one text.
struct AnswerText {
    char bytes[kMaxAnswerLength + 1] = {};  // zero-terminated
    std::size_t length = 0;

    std::string_view view() const { return {bytes, length}; }
};

// Upper-cases one byte by the two letter ranges of code page 1252 (a-z and
// 0xE0..0xFF), blindly and without a locale: é becomes É, ÷ becomes ×, ÿ
// becomes ß; š, œ and ž stay.
constexpr unsigned char upperCase1252(unsigned char byte) {
    if ((byte >= 0x61 && byte <= 0x7A) || byte >= 0xE0) return static_cast<unsigned char>(byte - 0x20);
    return byte;
}

// The expected answer as compared: upper-cased, never trimmed (spaces stored
// at its ends are part of it).
AnswerText normaliseExpected(const char* expected);

// The typed text as compared: spaces (0x20 only) trimmed from both ends,
// inner spaces kept, then upper-cased. All spaces become empty.
AnswerText normaliseTyped(const char* typed);

// Whether the typed text, normalised, is byte for byte the normalised
// expected answer: the equality behind "BRAVO" and the whole-question check.
bool sameNormalisedAnswer(const char* expected, const char* typed);

// Levenshtein distance with unit costs (no transposition). Each text is cut
// to kMaxAnswerLength bytes.
int editDistance(std::string_view a, std::string_view b);

// Looks for the shorter text inside the longer with a forward-only scan that
// never moves back in the longer text, so it can miss an occurrence starting
// inside a failed partial match (AAB XYZW in AAAB XYZW QQQ). Returns +2 when
// `expected` is found in a `typed` at least as long, -2 when `typed` is found
// in a longer `expected`, 0 otherwise.
int containmentScan(std::string_view expected, std::string_view typed);

// One of the verdict texts of checking/verdicts.h, by identity (the pointer
// is one of those constants).
const char* evaluateAnswer(const char* expected, const char* typed);

}  // namespace varlo
