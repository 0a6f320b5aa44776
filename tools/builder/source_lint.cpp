/*
 * Checks a quiz source before the TOML parser runs and gathers French messages for each slip, so
 * an author sees them all at once. lintSource first walks the bytes for UTF-8 validity and stops
 * at the first bad byte. Only valid text goes on to LineScanner, which reads it line by line. The
 * scanner's state carries an open list or multi-line text over to the next line, and its count of
 * [[...]] headers decides whether quiz keys or question keys are allowed. Faults go into the
 * SourceLint's syntax or names list. unknownSettingMessage and explainParseError also word
 * messages for callers outside this file.
 */
#include "tools/builder/source_lint.h"

#include <algorithm>
#include <cstdio>

#include "tools/builder/source_format.h"
#include "tools/builder/suggestions.h"
#include "tools/packer/cp1252.h"

namespace varlo::tools {
namespace {

// Puts guillemets around the text with a space inside each one, in the French manner; these are
// the same UTF-8 sequences that close kCurlyQuotes.
std::string inQuotes(std::string_view text) { return "\xC2\xAB " + std::string(text) + " \xC2\xBB"; }

// Quotes a word processor may put in place of straight quotes, as UTF-8 sequences. No entry is a
// prefix of another, so the order of the tests does not change which one matches.
constexpr std::string_view kCurlyQuotes[] = {
    "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\x9E",  // “ ” „
    "\xE2\x80\x98", "\xE2\x80\x99",                  // ‘ ’
    "\xC2\xAB",     "\xC2\xBB",                      // « »
};

// The curly quote that `text` starts with, or nothing.
std::string_view curlyQuoteAt(std::string_view text) {
    // The result is a view of the table's own entry, so an empty view can only mean that no entry
    // matched.
    for (std::string_view quote : kCurlyQuotes)
        if (text.starts_with(quote)) return quote;
    return {};
}

// Shared by keyValue, value and arrayContent for a curly quote found where a key, a value or a
// list item should begin.
std::string curlyQuoteMessage(std::string_view quote) {
    return "le guillemet " + inQuotes(quote) +
           " (mis par un traitement de texte) ne d\xC3\xA9limite pas un texte ; entourez chaque texte de "
           "guillemets droits \" (touche 3 du clavier fran\xC3\xA7"
           "ais), par exemple reponse = \"Paris\"";
}

// Beyond ASCII letters, digits, _ and -, every byte of 0x80 and above is accepted. A key written
// with accents, such as Réponse, therefore stays one word and reaches normaliseKey whole, instead
// of being cut at the accent.
bool isBareKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Covers signed numbers, decimal points, exponents, times with ':' and words such as true. No byte
// above 0x7F is accepted, so an unquoted accented word ends at its first accent.
bool isValueWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '+' || c == '.' || c == ':';
}

// Length of the UTF-8 sequence that starts at `at`, or 0 when it is not one.
size_t utf8SequenceLength(std::string_view text, size_t at) {
    // Gives 0 past the end of the text, so a sequence cut short by the end fails the continuation
    // test instead of reading outside the view.
    auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    // Continuation bytes are 0x80..0xBF by default; the callers narrow the range for the second
    // byte only.
    auto continuation = [&](size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    unsigned lead = byte(at);
    // Any ASCII byte, including 0, is a one-byte sequence; 0 is returned only for invalid input.
    if (lead < 0x80) return 1;
    // Leads 0xC0 and 0xC1 are refused because they could only encode ASCII again in an overlong
    // form; for example C3 A9 gives 2.
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After E0 the second byte must be A0..BF, which rules out overlong forms. After ED it
        // must be 80..9F, which refuses the surrogate code points D800..DFFF.
        unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(at + 1, low, high) && continuation(at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After F0 the second byte must be 90..BF, which rules out overlong forms. After F4 it
        // must be 80..8F, so nothing above U+10FFFF is accepted.
        unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(at + 1, low, high) && continuation(at + 2) && continuation(at + 3) ? 4 : 0;
    }
    // Leads F5..FF, and a continuation byte standing where a lead should be.
    return 0;
}

std::optional<SourceFault> checkEncoding(std::string_view text) {
    // The column counts code points, not bytes, so it matches what an editor shows. For example,
    // in "é=" followed by a bad byte, the bad byte is at column 3.
    int line = 1, column = 1;
    for (size_t at = 0; at < text.size();) {
        size_t length = utf8SequenceLength(text, at);
        if (length == 0) {
            unsigned char byte = static_cast<unsigned char>(text[at]);
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", byte);
            std::string as1252;
            // Names the byte as a Windows-1252 character only where that can help. Every byte from
            // 0xA0 qualifies. In 0x80..0x9F, a byte qualifies only when cp1252ToCodePoint gives
            // 0x100 or more.
            if (byte >= 0xA0 || (byte >= 0x80 && cp1252ToCodePoint(byte) >= 0x100))
                as1252 = ", qui est " + inQuotes(cp1252ToUtf8(std::string_view(text.data() + at, 1))) +
                         " en Windows-1252";
            // The first bad byte ends the check and is the only fault reported for the whole file.
            return SourceFault{{line, column},
                               "le fichier n'est pas enregistr\xC3\xA9 en UTF-8 (octet " + std::string(hex) + as1252 +
                                   ", l'encodage \xC2\xAB ANSI \xC2\xBB) ; enregistrez-le en UTF-8 : dans le "
                                   "Bloc-notes, Fichier > Enregistrer sous, Encodage : UTF-8, puis relancez"};
        }
        // A multi-byte letter advances the column by one, because the loop steps by whole
        // sequences.
        if (text[at] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        at += length;
    }
    return std::nullopt;
}

// A linear search, which is enough for the short key tables of the format.
bool isKnown(std::string_view name, std::span<const std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), name) != keys.end();
}

// Joins the keys with ", " but leaves out question, so the list shown to an author holds only
// settings written as name = value.
std::string keyList(std::span<const std::string_view> keys) {
    std::string list;
    for (std::string_view key : keys)
        if (key != kKeyQuestion) list += (list.empty() ? "" : ", ") + std::string(key);
    return list;
}

// Reported at the place where the list was opened, never at the place where the problem showed up.
constexpr char kListNotClosed[] = "la liste ouverte ici par \xC2\xAB [ \xC2\xBB n'est pas referm\xC3\xA9"
                                  "e ; ajoutez \xC2\xAB ] \xC2\xBB "
                                  "apr\xC3\xA8s son dernier \xC3\xA9l\xC3\xA9ment";

// Reads the source line by line; strings, lists and multi-line texts carry
// over from one line to the next.
class LineScanner {
public:
    // Holds a reference to lint, so the SourceLint must outlive the scanner.
    explicit LineScanner(SourceLint& lint) : lint_(lint) {}

    void scan(std::string_view text);

private:
    // kPlain means a line starts afresh. kArray means a list opened on an earlier line is still
    // open. kMultiBasic and kMultiLiteral mean a text opened with """ or ''' is still open.
    enum class State { kPlain, kArray, kMultiBasic, kMultiLiteral };

    // Turns a byte offset into a 1-based column by counting only the bytes that are not UTF-8
    // continuation bytes (top bits 10). For example, in "é = x", offset 3 (the '=') gives column
    // 3.
    SourcePlace placeAt(size_t at) const {
        int column = 1;
        for (size_t i = 0; i < at && i < line_.size(); ++i)
            column += (static_cast<unsigned char>(line_[i]) & 0xC0) != 0x80;
        return {lineNumber_, column};
    }
    // Only spaces and tabs are skipped, as in TOML whitespace.
    size_t skipSpaces(size_t at) const {
        while (at < line_.size() && (line_[at] == ' ' || line_[at] == '\t')) ++at;
        return at;
    }
    // True past the end of the line or at a '#', where nothing more needs reading.
    bool endOrComment(size_t at) const { return at >= line_.size() || line_[at] == '#'; }
    // Both helpers take a byte offset into the current line. Syntax faults and name faults go to
    // separate lists of the SourceLint.
    void syntax(size_t at, std::string message) { lint_.syntax.push_back({placeAt(at), std::move(message)}); }
    void name(size_t at, std::string message) { lint_.names.push_back({placeAt(at), std::move(message)}); }

    void plainLine();
    void tableHeader(size_t at);
    void keyValue(size_t at);
    void value(size_t at, const std::string& key);
    // Scans a one-line string starting at its quote; returns the position
    // after it, or npos (with the fault noted) when the line ends first.
    size_t singleLineString(size_t at, const std::string& key);
    void afterValue(size_t at, size_t valueStart, char quote);
    void arrayContent(size_t at);
    // Looks for the end of a multi-line string from `at`; returns the
    // position after it, or npos when the string goes on.
    size_t multiLineEnd(size_t at);

    SourceLint& lint_;
    // The current line without its '\n' or '\r'; it is a view into the text passed to scan.
    std::string_view line_;
    int lineNumber_ = 0;
    State state_ = State::kPlain;
    // Bracket nesting of the open list; the list's own opening '[' counts as 1.
    int arrayDepth_ = 0;
    bool arrayFaulted_ = false;  // a fault inside the open list was reported already
    SourcePlace openedAt_;       // where the open list or multi-line text began
    // The number of [[...]] headers seen so far; 0 means the scanner is still above the first
    // question.
    int questionNumber_ = 0;
};

void LineScanner::scan(std::string_view text) {
    size_t start = 0;
    // The loop test allows start == size, so text ending in '\n' gives a final empty line, and a
    // last line without '\n' is still read; "a\n" is read as "a" and "".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        line_ = text.substr(start, end - start);
        // Strips a trailing '\r', so files with CRLF line ends are read the same way.
        if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
        ++lineNumber_;
        switch (state_) {
            case State::kPlain: plainLine(); break;
            case State::kArray: {
                size_t first = skipSpaces(0);
                // A header line while a list is still open means the list was never closed. This
                // is reported once, unless a fault inside the list was reported already. The line
                // is then read as plain, so the next question is still checked.
                if (line_.substr(first).starts_with("[[")) {
                    if (!arrayFaulted_) lint_.syntax.push_back({openedAt_, kListNotClosed});
                    state_ = State::kPlain;
                    plainLine();
                } else {
                    arrayContent(0);
                }
                break;
            }
            case State::kMultiBasic:
            case State::kMultiLiteral: {
                // Looks for the closing quotes of the open text on this line. When they are found,
                // the rest of the line is checked as after any value, and valueStart 0 points at
                // the start of this line.
                size_t after = multiLineEnd(0);
                if (after != std::string_view::npos) {
                    state_ = State::kPlain;
                    afterValue(after, 0, '"');
                }
                break;
            }
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    // At the end of the file, a list or multi-line text that is still open is reported at the
    // place where it began.
    if (state_ == State::kArray && !arrayFaulted_) lint_.syntax.push_back({openedAt_, kListNotClosed});
    if (state_ == State::kMultiBasic || state_ == State::kMultiLiteral)
        lint_.syntax.push_back({openedAt_, "le texte ouvert ici par trois guillemets n'est jamais referm\xC3\xA9 ; "
                                           "ajoutez les trois guillemets fermants \xC3\xA0 sa fin"});
}

// Blank lines and comment lines are skipped. A line starting with '[' is a table header; anything
// else is read as a setting.
void LineScanner::plainLine() {
    size_t at = skipSpaces(0);
    if (endOrComment(at)) return;
    if (line_[at] == '[')
        tableHeader(at);
    else
        keyValue(at);
}

void LineScanner::tableHeader(size_t at) {
    const bool arrayOfTables = line_.substr(at).starts_with("[[");
    const std::string_view closing = arrayOfTables ? "]]" : "]";
    // The opening has as many brackets as the closing, so the name starts right after them.
    const size_t open = at + closing.size();
    size_t close = line_.find(closing, open);
    size_t comment = line_.find('#', open);
    // A '#' before the closing bracket puts that bracket inside a comment, so the header counts as
    // unclosed.
    if (close == std::string_view::npos || (comment != std::string_view::npos && comment < close)) {
        syntax(at, "l'en-t\xC3\xAAte de table n'est pas referm\xC3\xA9 ; \xC3\xA9"
                   "crivez [[question]], avec deux "
                   "crochets de chaque c\xC3\xB4t\xC3\xA9");
        return;
    }
    std::string_view written = line_.substr(open, close - open);
    while (!written.empty() && (written.front() == ' ' || written.front() == '\t')) written.remove_prefix(1);
    while (!written.empty() && (written.back() == ' ' || written.back() == '\t')) written.remove_suffix(1);
    // Takes off one pair of matching quotes, so ["question"] and [[ 'Question' ]] both normalise
    // to question.
    if (written.size() >= 2 && (written.front() == '"' || written.front() == '\'') && written.back() == written.front())
        written = written.substr(1, written.size() - 2);
    const std::string table = normaliseKey(written);
    // A single-bracket header ends here. [question] gets a syntax fault, and any other name gets a
    // name fault.
    if (!arrayOfTables) {
        if (table == kKeyQuestion)
            syntax(at, "[question] n'a qu'un crochet de chaque c\xC3\xB4t\xC3\xA9 ; \xC3\xA9"
                       "crivez [[question]] "
                       "au-dessus de chaque question");
        else
            name(at, "table [" + std::string(written) +
                         "] inconnue ; chaque question commence par la ligne "
                         "[[question]]");
        return;
    }
    // Every double-bracket header counts, even one with an unknown name. Later keys are therefore
    // checked against the question keys and numbered by header.
    ++questionNumber_;
    if (table != kKeyQuestion) {
        // The only table name is question. [[question]] is offered only when closestName finds
        // what was written near enough to it.
        static constexpr std::string_view kTables[] = {kKeyQuestion};
        name(at,
             "table [[" + std::string(written) +
                 "]] inconnue ; chaque question commence par la ligne "
                 "[[question]]" +
                 didYouMean(closestName(table, kTables) ? std::optional<std::string>("[[question]]") : std::nullopt));
    }
}

// Builds the key from bare or quoted parts joined by dots. Inside double quotes a backslash skips
// the next character; inside single quotes nothing is escaped.
void LineScanner::keyValue(size_t at) {
    const size_t keyStart = at;
    std::string key;
    bool dotted = false;
    for (;;) {
        if (at < line_.size() && (line_[at] == '"' || line_[at] == '\'')) {
            const char quote = line_[at];
            size_t end = at + 1;
            while (end < line_.size() && line_[end] != quote) end += line_[end] == '\\' && quote == '"' ? 2 : 1;
            if (end >= line_.size()) {
                syntax(at, "le nom de r\xC3\xA9glage entre guillemets n'est pas referm\xC3\xA9 ; \xC3\xA9"
                           "crivez "
                           "le nom sans guillemets ni accents, par exemple reponse = \"...\"");
                return;
            }
            key.append(line_.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            // A curly quote where a key should start stops the check of this line with the advice
            // to use straight quotes.
            if (std::string_view quote = curlyQuoteAt(line_.substr(at)); !quote.empty()) {
                syntax(at, curlyQuoteMessage(quote));
                return;
            }
            size_t end = at;
            while (end < line_.size() && isBareKeyChar(line_[end])) ++end;
            key.append(line_.substr(at, end - at));
            at = end;
        }
        at = skipSpaces(at);
        if (at < line_.size() && line_[at] == '.') {
            dotted = true;
            key += '.';
            at = skipSpaces(at + 1);
            continue;
        }
        break;
    }
    // Nothing key-like starts the line, as in "= 3" or "!x".
    if (key.empty()) {
        syntax(keyStart, "ligne incomprise : chaque ligne est un r\xC3\xA9glage (nom = valeur), un en-t\xC3\xAAte "
                         "[[question]] ou un commentaire apr\xC3\xA8s #");
        return;
    }
    // For example, "reponse Paris" is reported at the P, with the suggestion reponse = "...".
    if (at >= line_.size() || line_[at] != '=') {
        syntax(at, "il manque le signe \xC2\xAB = \xC2\xBB apr\xC3\xA8s " + inQuotes(key) +
                       " ; \xC3\xA9"
                       "crivez " +
                       key + " = \"...\"");
        return;
    }
    // Only an undotted key is checked. It is normalised, then looked up among question keys once a
    // header has been seen, and among quiz keys before that. The value is checked in either case.
    if (!dotted) {
        const std::string normalised = normaliseKey(key);
        const bool known = questionNumber_ > 0 ? isKnown(normalised, questionKeys()) : isKnown(normalised, quizKeys());
        if (!known) name(keyStart, unknownSettingMessage(key, questionNumber_));
    }
    value(skipSpaces(at + 1), key);
}

void LineScanner::value(size_t at, const std::string& key) {
    if (endOrComment(at)) {
        syntax(at, "il manque la valeur apr\xC3\xA8s \xC2\xAB = \xC2\xBB ; \xC3\xA9"
                   "crivez par exemple " +
                       key + " = \"...\"");
        return;
    }
    std::string_view rest = line_.substr(at);
    // Triple quotes open a multi-line text. Its end may be on the same line: description = """x"""
    // closes at once and returns to kPlain.
    if (rest.starts_with("\"\"\"") || rest.starts_with("'''")) {
        state_ = rest[0] == '"' ? State::kMultiBasic : State::kMultiLiteral;
        openedAt_ = placeAt(at);
        size_t after = multiLineEnd(at + 3);
        if (after != std::string_view::npos) {
            state_ = State::kPlain;
            afterValue(after, at, '"');
        }
        return;
    }
    // When the string is unclosed or holds a bad escape, that fault is already noted and nothing
    // more on the line is checked.
    if (rest[0] == '"' || rest[0] == '\'') {
        size_t after = singleLineString(at, key);
        if (after != std::string_view::npos) afterValue(after, at, rest[0]);
        return;
    }
    // arrayContent counts the opening '[' itself, which brings the depth to 1. Any fault flag left
    // from an earlier list is cleared.
    if (rest[0] == '[') {
        state_ = State::kArray;
        openedAt_ = placeAt(at);
        arrayDepth_ = 0;
        arrayFaulted_ = false;
        arrayContent(at);
        return;
    }
    if (rest[0] == '{') return;  // inline tables are no part of a quiz; the reader says so
    if (std::string_view quote = curlyQuoteAt(rest); !quote.empty()) {
        syntax(at, curlyQuoteMessage(quote));
        return;
    }
    size_t end = at;
    while (end < line_.size() && isValueWordChar(line_[end])) ++end;
    std::string_view word = line_.substr(at, end - at);
    // A value starting with a digit, + or - is taken as a number, and the rest of the word is not
    // checked.
    const bool number = (rest[0] >= '0' && rest[0] <= '9') || rest[0] == '+' || rest[0] == '-';
    if (number || word == "true" || word == "false" || word == "inf" || word == "nan") {
        afterValue(end, at, 0);
        return;
    }
    // The written value up to any '#', without trailing blanks, is quoted in the suggestion. For
    // example, reponse = Paris # capitale suggests reponse = "Paris".
    std::string_view written = rest.substr(0, rest.find('#'));
    while (!written.empty() && (written.back() == ' ' || written.back() == '\t')) written.remove_suffix(1);
    // The French yes and no words get a hint: vrai and oui become true, faux and non become false.
    if (word == "vrai" || word == "faux" || word == "oui" || word == "non")
        syntax(at, "un r\xC3\xA9glage \xC3\xA0 cocher vaut true (oui) ou false (non), en anglais : \xC3\xA9"
                   "crivez " +
                       key + " = " + (word == "vrai" || word == "oui" ? "true" : "false"));
    else
        syntax(at, "le texte de " + inQuotes(key) +
                       " doit \xC3\xAAtre entre guillemets droits : \xC3\xA9"
                       "crivez " +
                       key + " = \"" + std::string(written) + "\"");
}

size_t LineScanner::singleLineString(size_t at, const std::string& key) {
    const char quote = line_[at];
    for (size_t i = at + 1; i < line_.size(); ++i) {
        if (quote == '"' && line_[i] == '\\') {
            const char escaped = i + 1 < line_.size() ? line_[i + 1] : '\0';
            if (std::string_view("btnfr\"\\uU").find(escaped) == std::string_view::npos || escaped == '\0') {
                syntax(i, "barre oblique inverse \\ dans le texte de " + inQuotes(key) +
                              " : \xC3\xA9"
                              "crivez \\\\ pour en mettre une, ou \\\" pour un guillemet");
                return std::string_view::npos;
            }
            // Skips the escaped character, so \" does not close the string.
            ++i;
            continue;
        }
        // Returns the offset just past the closing quote: for "ab" starting at offset 6, it
        // returns 10.
        if (line_[i] == quote) return i + 1;
    }
    // The line ended first. For an apostrophe string, the advice is double quotes, because a
    // literal string cannot contain an apostrophe.
    if (quote == '"')
        syntax(at, "il manque le guillemet fermant \" du texte de " + inQuotes(key) +
                       " : un texte s'\xC3\xA9"
                       "crit sur une seule ligne, entre deux guillemets droits");
    else
        syntax(at, "il manque l'apostrophe fermante du texte de " + inQuotes(key) +
                       " ; pour un texte qui contient une apostrophe, \xC3\xA9"
                       "crivez-le entre guillemets droits : " +
                       key + " = \"...\"");
    return std::string_view::npos;
}

void LineScanner::afterValue(size_t at, size_t valueStart, char quote) {
    at = skipSpaces(at);
    if (endOrComment(at)) return;
    if (state_ == State::kArray) return;
    // A literal string followed directly by a key character most likely ended at an inner
    // apostrophe: 'l'eau' closes after l, and eau follows.
    if (quote == '\'' && isBareKeyChar(line_[at]))
        syntax(valueStart, "ce texte entre apostrophes s'arr\xC3\xAAte \xC3\xA0 l'apostrophe qu'il contient ; "
                           "\xC3\xA9"
                           "crivez-le entre guillemets droits \"...\"");
    else if (quote == '"' && line_.find('"', at) != std::string_view::npos)
        syntax(valueStart, "ce texte s'arr\xC3\xAAte au guillemet qu'il contient ; pour mettre un guillemet dans un "
                           "texte, \xC3\xA9"
                           "crivez \\\" (ou utilisez \xC2\xAB \xC2\xBB)");
    else
        syntax(at, "la ligne continue apr\xC3\xA8s la valeur ; un seul r\xC3\xA9glage par ligne, et ce qui suit un # "
                   "est un commentaire");
}

// afterItem marks that an item was just read, so two items with no comma between them are caught.
// Each fault sets arrayFaulted_ and stops the line, so the later "list not closed" message is not
// added on top.
void LineScanner::arrayContent(size_t at) {
    bool afterItem = false;
    while (at < line_.size()) {
        const char c = line_[at];
        if (c == ' ' || c == '\t') {
            ++at;
        } else if (c == '#') {
            return;
        } else if (c == ',') {
            afterItem = false;
            ++at;
        } else if (c == '[') {
            ++arrayDepth_;
            afterItem = false;
            ++at;
        } else if (c == ']') {
            // In codes = ["a", ["b"]], the inner ']' takes the depth from 2 to 1 and counts as an
            // item. The outer ']' takes it to 0, which closes the list and hands the rest of the
            // line to afterValue.
            if (--arrayDepth_ == 0) {
                state_ = State::kPlain;
                afterValue(at + 1, at, 0);
                return;
            }
            afterItem = true;
            ++at;
        } else if (afterItem) {
            syntax(at, "il manque une virgule entre deux \xC3\xA9l\xC3\xA9ments de la liste : "
                       "codes = [\"...\", \"...\"]");
            arrayFaulted_ = true;
            return;
        } else if (c == '"' || c == '\'') {
            // A triple-quoted item is not followed. The rest of the line is skipped, and the list
            // stays open.
            if (line_.substr(at).starts_with("\"\"\"") || line_.substr(at).starts_with("'''")) return;
            // The messages name codes whatever the list's key is.
            at = singleLineString(at, "codes");
            if (at == std::string_view::npos) {
                arrayFaulted_ = true;
                return;
            }
            afterItem = true;
        } else if (std::string_view quote = curlyQuoteAt(line_.substr(at)); !quote.empty()) {
            syntax(at, curlyQuoteMessage(quote));
            arrayFaulted_ = true;
            return;
        } else {
            while (at < line_.size() && isValueWordChar(line_[at])) ++at;
            // A bare word must be followed by a separator. For example, an unquoted é fails at
            // once, because its first byte is not a value-word character.
            if (at < line_.size() && !isValueWordChar(line_[at]) && line_[at] != ' ' && line_[at] != ',' &&
                line_[at] != ']' && line_[at] != '#' && line_[at] != '\t') {
                syntax(at, "\xC3\xA9l\xC3\xA9ment de liste incompris ; chaque code est un texte entre guillemets "
                           "droits : codes = [\"...\", \"...\"]");
                arrayFaulted_ = true;
                return;
            }
            afterItem = true;
        }
    }
}

// In a basic text, a backslash skips the next character, so \""" does not close it. Up to two more
// quote characters after the closing three are taken into the text, so the offset returned can be
// up to five quotes past i.
size_t LineScanner::multiLineEnd(size_t at) {
    const std::string_view quotes = state_ == State::kMultiBasic ? "\"\"\"" : "'''";
    for (size_t i = at; i < line_.size(); ++i) {
        if (state_ == State::kMultiBasic && line_[i] == '\\') {
            ++i;
            continue;
        }
        if (line_.substr(i).starts_with(quotes)) {
            i += quotes.size();
            for (int extra = 0; extra < 2 && i < line_.size() && line_[i] == quotes[0]; ++extra) ++i;
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

// When the encoding fault is set, syntax and names stay empty, because the line scan assumes
// UTF-8.
SourceLint lintSource(std::string_view text) {
    SourceLint lint;
    lint.encoding = checkEncoding(text);
    if (lint.encoding) return lint;
    LineScanner(lint).scan(text);
    return lint;
}

// Chooses among three messages. A quiz key inside a question gets the advice to move it up. A
// question key before any header gets the advice to add [[question]]. Otherwise the key is called
// unknown there. For example, titre in question 2 gives the first message naming question 2.
std::string unknownSettingMessage(std::string_view written, int questionNumber) {
    const std::string name = normaliseKey(written);
    if (questionNumber > 0 && name != kKeyQuestion && isKnown(name, quizKeys()))
        return "le r\xC3\xA9glage " + inQuotes(written) +
               " est un r\xC3\xA9glage du quiz, mais il est \xC3\xA9"
               "crit "
               "dans la question " +
               std::to_string(questionNumber) +
               " (tout ce qui suit une ligne [[question]] appartient \xC3\xA0 cette question) ; remontez-le en "
               "t\xC3\xAAte du fichier, avant la premi\xC3\xA8re [[question]]";
    if (questionNumber == 0 && isKnown(name, questionKeys()))
        return "le r\xC3\xA9glage " + inQuotes(written) +
               " appartient \xC3\xA0 une question ; \xC3\xA9"
               "crivez la "
               "ligne [[question]] au-dessus de lui";
    const auto allowed = questionNumber > 0 ? questionKeys() : quizKeys();
    std::string where = questionNumber > 0 ? "dans la question " + std::to_string(questionNumber)
                                           : std::string("en t\xC3\xAAte du quiz");
    // The list of all settings only helps when none is close to what was written.
    const std::optional<std::string> near = closestName(name, allowed);
    return "r\xC3\xA9glage " + inQuotes(written) + " inconnu " + where +
           (near ? didYouMean(near) : " ; r\xC3\xA9glages possibles : " + keyList(allowed));
}

// Matches substrings of the parser's English descriptions in a fixed order, and the first hit
// wins. The specific "as array" is therefore tested before the bare "array". Anything unmatched
// gets a general hint.
std::string explainParseError(std::string_view description) {
    auto has = [&](std::string_view part) { return description.find(part) != std::string_view::npos; };
    if (has("unescaped control characters") || has("encountered end-of-file"))
        return "un texte n'est pas referm\xC3\xA9 : il manque le guillemet fermant \" (un texte s'\xC3\xA9"
               "crit sur "
               "une seule ligne)";
    if (has("invalid utf-8"))
        return "le fichier n'est pas enregistr\xC3\xA9 en UTF-8 ; enregistrez-le en UTF-8 (Bloc-notes : Fichier > "
               "Enregistrer sous, Encodage : UTF-8)";
    if (has("as table") || has("as array"))
        return "une table est \xC3\xA9"
               "crite de deux fa\xC3\xA7ons ; chaque question commence par [[question]], "
               "avec deux crochets de chaque c\xC3\xB4t\xC3\xA9";
    if (has("cannot redefine"))
        return "ce r\xC3\xA9glage est d\xC3\xA9j\xC3\xA0 donn\xC3\xA9 plus haut ; n'en gardez qu'un (ou commencez une "
               "nouvelle question par [[question]])";
    if (has("could not determine value type"))
        return "valeur incomprise : un texte s'\xC3\xA9"
               "crit entre guillemets droits (reponse = \"Paris\"), un nombre "
               "sans guillemets (reponses_par_question = 2), oui ou non par true ou false";
    if (has("expected '='"))
        return "il manque le signe \xC2\xAB = \xC2\xBB entre le nom du r\xC3\xA9glage et sa valeur, par exemple "
               "reponse = \"Paris\"";
    if (has("table header"))
        return "l'en-t\xC3\xAAte de table est mal \xC3\xA9"
               "crit ; \xC3\xA9"
               "crivez [[question]], avec deux crochets "
               "de chaque c\xC3\xB4t\xC3\xA9";
    if (has("expected a comment or whitespace"))
        return "la ligne continue apr\xC3\xA8s la valeur ; un seul r\xC3\xA9glage par ligne ; pour un guillemet dans "
               "un texte, \xC3\xA9"
               "crivez \\\"";
    if (has("escape sequence"))
        return "barre oblique inverse \\ dans un texte : \xC3\xA9"
               "crivez \\\\ pour en mettre une, ou \\\" pour un "
               "guillemet";
    if (has("array"))
        return "liste mal \xC3\xA9"
               "crite : codes = [\"...\", \"...\"], les \xC3\xA9l\xC3\xA9ments s\xC3\xA9par\xC3\xA9s "
               "par des virgules et la liste referm\xC3\xA9"
               "e par \xC2\xAB ] \xC2\xBB";
    if (has("expected keys, tables"))
        return "ligne incomprise : chaque ligne est un r\xC3\xA9glage (nom = valeur), un en-t\xC3\xAAte [[question]] ou "
               "un commentaire apr\xC3\xA8s #";
    return "cette ligne ne suit pas la forme nom = valeur ; v\xC3\xA9rifiez les guillemets, les crochets et le signe "
           "\xC2\xAB = \xC2\xBB";
}

}  // namespace varlo::tools
