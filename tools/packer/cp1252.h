#pragma once
// Conversion between UTF-8 and Windows code page 1252, the single-byte
// encoding of every text the player shows. Platform-free: the author's tools
// read UTF-8 sources and write code-page-1252 bytes on any host.
//
// The 27 printable characters of 0x80..0x9F (€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ”
// • – — ˜ ™ š › œ ž Ÿ) map to their Unicode code points; the five bytes the
// code page leaves unassigned (0x81 0x8D 0x8F 0x90 0x9D) map to the C1 control
// characters of the same value, as Windows itself does, so that every byte
// string survives cp1252ToUtf8 followed by utf8ToCp1252 unchanged.

#include <cstddef>
#include <string>
#include <string_view>

namespace varlo::tools {

// Converts UTF-8 text to code-page-1252 bytes into `out` (replaced).
// Returns false, with `out` holding the bytes converted before the fault and
// `error` a message naming the fault and its byte offset in `in`, when `in`
// is not well-formed UTF-8 (stray or truncated sequence, overlong form,
// surrogate, code point above U+10FFFF) or holds a character that code page
// 1252 cannot represent, e.g.
//   "le caractère U+4E2D « 中 » (octet 6) n'existe pas en code page 1252".
// A UTF-8 byte-order mark is an ordinary character here (U+FEFF, not in the
// code page): callers that accept files with one strip it first.
bool utf8ToCp1252(std::string_view in, std::string& out, std::string& error);

// Whether `in` is well-formed UTF-8 (whatever its characters).
bool isWellFormedUtf8(std::string_view in);

// Converts code-page-1252 bytes to UTF-8. Every byte has a mapping, so this
// cannot fail.
std::string cp1252ToUtf8(std::string_view in);

// The Unicode code point of one code-page-1252 byte.
char32_t cp1252ToCodePoint(unsigned char byte);

// The code-page-1252 byte of a code point, or -1 when the code page has none.
int codePointToCp1252(char32_t codePoint);

}  // namespace varlo::tools
