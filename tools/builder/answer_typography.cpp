/*
 * Finds and rewrites the code-page-1252 typographic characters of an answer from one table,
 * kMarks, which pairs each byte with its French name and its keyboard spelling. typographicMarks
 * reports each distinct one in UTF-8; straightenAnswer rewrites the answer byte by byte and also
 * drops the spacing inside French quotes.
 */
#include "tools/builder/answer_typography.h"

#include "tools/packer/cp1252.h"

namespace varlo::tools {
namespace {

struct Mark {
    char byte;  // code page 1252
    const char* name;
    const char* typed;  // ASCII
};

constexpr char kOpeningFrenchQuote = '\xAB';
constexpr char kClosingFrenchQuote = '\xBB';
constexpr char kNoBreakSpace = '\xA0';

constexpr Mark kMarks[] = {
    {'\x92', "apostrophe typographique", "'"},
    {'\x91', "apostrophe ouvrante", "'"},
    {'\x93', "guillemet anglais ouvrant", "\""},
    {'\x94', "guillemet anglais fermant", "\""},
    {'\x84', "guillemet bas", "\""},
    {kOpeningFrenchQuote,
     "guillemet fran\xC3\xA7"
     "ais ouvrant",
     "\""},
    {kClosingFrenchQuote,
     "guillemet fran\xC3\xA7"
     "ais fermant",
     "\""},
    {'\x97', "tiret cadratin", "-"},
    {'\x96', "tiret demi-cadratin", "-"},
    {'\x85', "points de suspension en un seul caract\xC3\xA8re", "..."},
    {kNoBreakSpace,
     "espace ins\xC3\xA9"
     "cable",
     " "},
};

// Linear search of kMarks. Every byte in the table is 0x84 or above, so any ASCII byte gives
// nullptr and is kept as it is.
const Mark* markOf(char byte) {
    for (const Mark& mark : kMarks)
        if (mark.byte == byte) return &mark;
    return nullptr;
}

bool isSpace(char c) { return c == ' ' || c == kNoBreakSpace; }

}  // namespace

std::vector<TypographicMark> typographicMarks(std::string_view answer) {
    std::vector<TypographicMark> found;
    std::string seen;
    for (char c : answer) {
        const Mark* mark = markOf(c);
        // `seen` holds the raw bytes already reported, so a character that appears twice yields
        // one entry, at its first position.
        if (!mark || seen.find(c) != std::string::npos) continue;
        seen += c;
        found.push_back({cp1252ToUtf8(std::string_view(&c, 1)), mark->name, mark->typed});
    }
    return found;
}

std::string straightenAnswer(std::string_view answer) {
    std::string out;
    for (size_t i = 0; i < answer.size(); ++i) {
        const char c = answer[i];
        const Mark* mark = markOf(c);
        if (!mark) {
            out += c;
            continue;
        }
        // Example: « Paris » with non-breaking spaces gives "Paris". The spaces after « are
        // skipped. The space before » was already typed as an ASCII space, so it is popped here.
        if (c == kOpeningFrenchQuote) {
            while (i + 1 < answer.size() && isSpace(answer[i + 1])) ++i;
        } else if (c == kClosingFrenchQuote) {
            while (!out.empty() && out.back() == ' ') out.pop_back();
        }
        out += mark->typed;
    }
    return out;
}

}  // namespace varlo::tools
