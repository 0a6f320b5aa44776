/*
 * Scans a quiz source once, with a state machine that tracks whether the position is in plain
 * text, in a comment or in one of TOML's four string kinds. It stops at the first non-ASCII
 * character found outside any string or comment, or at the start of the text that resumes after a
 * line-ending backslash inside a """ string. Each fault carries the TextCursor's line and
 * character column and a French message. A single-line string left unterminated is treated as
 * closed at the line end, leaving that report to the parser.
 */
#include "tools/builder/toml_precheck.h"

#include "tools/builder/text_cursor.h"

namespace varlo::tools {
namespace {

enum class State { kPlain, kComment, kBasic, kLiteral, kMultiBasic, kMultiLiteral };

class Scanner {
public:
    explicit Scanner(std::string_view text) : cursor_(text) {}

    std::optional<PrecheckFault> run();

private:
    void closeMultiLine(std::string_view quotes);
    std::optional<PrecheckFault> afterLineEndingBackslash();

    TextCursor cursor_;
    State state_ = State::kPlain;
};

// A multi-line string may end with one or two quotes of its own before the
// closing three.
void Scanner::closeMultiLine(std::string_view quotes) {
    // Example: `""""` advances past three quotes and then takes one extra, which belongs to the
    // string's content. Up to two extra quotes are taken.
    cursor_.advance(quotes.size());
    for (int extra = 0; extra < 2 && cursor_.startsWith(quotes.substr(0, 1)); ++extra) cursor_.advance();
    state_ = State::kPlain;
}

// A backslash ending a line inside """: the parser skips the white space
// that follows, which is where it must not meet a non-ASCII character.
std::optional<PrecheckFault> Scanner::afterLineEndingBackslash() {
    // `look` starts at 1 to step over the backslash itself. When anything but blanks follows
    // before the line end, this is an ordinary escape such as \" and both bytes are skipped, so an
    // escaped quote never closes the string.
    size_t look = 1;
    while (cursor_.at(look) == ' ' || cursor_.at(look) == '\t' || cursor_.at(look) == '\r') ++look;
    if (cursor_.at(look) != '\n') {
        cursor_.advance(2);  // an ordinary escape
        return std::nullopt;
    }
    // Skips the backslash and then every blank and line end after it, across several empty lines
    // if there are any, to reach the character the parser resumes on.
    cursor_.advance();
    for (char c = cursor_.at(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = cursor_.at()) cursor_.advance();
    // nonAscii is false at the end of the text, so a backslash ending the file passes.
    if (cursor_.nonAscii())
        return PrecheckFault{{cursor_.line(), cursor_.column()},
                             "apr\xC3\xA8s une barre oblique inverse en fin de ligne, la ligne suivante commence par " +
                                 std::string("\xC2\xAB ") + cursor_.character() +
                                 " \xC2\xBB ; faites-le pr\xC3\xA9"
                                 "c\xC3\xA9"
                                 "der d'un caract\xC3\xA8re simple "
                                 "ou \xC3\xA9"
                                 "crivez le texte sur une seule ligne"};
    return std::nullopt;
}

std::optional<PrecheckFault> Scanner::run() {
    while (!cursor_.atEnd()) {
        const char c = cursor_.at();
        switch (state_) {
            case State::kPlain:
                if (c == '#') {
                    state_ = State::kComment;
                } else if (cursor_.startsWith("\"\"\"")) {
                    state_ = State::kMultiBasic;
                    cursor_.advance(3);
                    continue;
                } else if (cursor_.startsWith("'''")) {
                    state_ = State::kMultiLiteral;
                    cursor_.advance(3);
                    continue;
                } else if (c == '"') {
                    state_ = State::kBasic;
                } else if (c == '\'') {
                    state_ = State::kLiteral;
                } else if (cursor_.nonAscii()) {
                    return PrecheckFault{
                        {cursor_.line(), cursor_.column()},
                        "caract\xC3\xA8re \xC2\xAB " + cursor_.character() +
                            " \xC2\xBB hors des guillemets ; les noms de r\xC3\xA9glages s'\xC3\xA9"
                            "crivent sans "
                            "accent (reponse, enonce) ou entre guillemets (\"r\xC3\xA9ponse\"), et les textes entre "
                            "guillemets"};
                }
                // A break falls through to the one-byte advance at the loop's end; the branches
                // that continue have already moved the cursor.
                break;
            case State::kComment:
                if (c == '\n') state_ = State::kPlain;
                break;
            case State::kBasic:
                if (c == '\\') {
                    // Skips the backslash and the escaped byte together, so `\"` does not end the
                    // string.
                    cursor_.advance(2);
                    continue;
                }
                // A line end closes an unterminated basic string, and the parser reports it later.
                if (c == '"' || c == '\n') state_ = State::kPlain;
                break;
            case State::kLiteral:
                if (c == '\'' || c == '\n') state_ = State::kPlain;
                break;
            case State::kMultiBasic:
                if (c == '\\') {
                    // Every backslash in a """ string goes through here, and the helper moves the
                    // cursor itself.
                    if (auto fault = afterLineEndingBackslash()) return fault;
                    continue;
                }
                if (cursor_.startsWith("\"\"\"")) {
                    closeMultiLine("\"\"\"");
                    continue;
                }
                break;
            case State::kMultiLiteral:
                if (cursor_.startsWith("'''")) {
                    closeMultiLine("'''");
                    continue;
                }
                break;
        }
        cursor_.advance();
    }
    return std::nullopt;
}

}  // namespace

// Each call uses a fresh scanner, so no state carries over from one text to the next.
std::optional<PrecheckFault> precheckToml(std::string_view text) { return Scanner(text).run(); }

}  // namespace varlo::tools
