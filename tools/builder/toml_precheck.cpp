#include "tools/builder/toml_precheck.h"

namespace varlo::tools {
namespace {

enum class State { kPlain, kComment, kBasic, kLiteral, kMultiBasic, kMultiLiteral };

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    std::optional<PrecheckFault> run();

private:
    bool startsWith(std::string_view token) const { return text_.substr(at_, token.size()) == token; }
    bool nonAscii() const { return static_cast<unsigned char>(text_[at_]) >= 0x80; }
    void advance(size_t count = 1) {
        for (size_t i = 0; i < count && at_ < text_.size(); ++i, ++at_) {
            unsigned char c = static_cast<unsigned char>(text_[at_]);
            if (c == '\n') {
                ++line_;
                column_ = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column_;  // counts characters, not UTF-8 continuation bytes
            }
        }
    }
    // The character at the current position, as it is written.
    std::string character() const {
        size_t end = at_ + 1;
        while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) ++end;
        return std::string(text_.substr(at_, end - at_));
    }
    void closeMultiLine(std::string_view quotes);
    std::optional<PrecheckFault> afterLineEndingBackslash();

    std::string_view text_;
    size_t at_ = 0;
    int line_ = 1;
    int column_ = 1;
    State state_ = State::kPlain;
};

// A multi-line string may end with one or two quotes of its own before the
// closing three.
void Scanner::closeMultiLine(std::string_view quotes) {
    advance(quotes.size());
    for (int extra = 0; extra < 2 && startsWith(quotes.substr(0, 1)); ++extra) advance();
    state_ = State::kPlain;
}

// A backslash ending a line inside """: the parser skips the white space
// that follows, which is where it must not meet a non-ASCII character.
std::optional<PrecheckFault> Scanner::afterLineEndingBackslash() {
    size_t look = at_ + 1;
    while (look < text_.size() && (text_[look] == ' ' || text_[look] == '\t' || text_[look] == '\r')) ++look;
    if (look >= text_.size() || text_[look] != '\n') {
        advance(2);  // an ordinary escape
        return std::nullopt;
    }
    advance();
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n'))
        advance();
    if (at_ < text_.size() && nonAscii())
        return PrecheckFault{{line_, column_},
                             "apr\xC3\xA8s une barre oblique inverse en fin de ligne, la ligne suivante commence par " +
                                 std::string("\xC2\xAB ") + character() +
                                 " \xC2\xBB ; faites-le pr\xC3\xA9"
                                 "c\xC3\xA9"
                                 "der d'un caract\xC3\xA8re simple "
                                 "ou \xC3\xA9"
                                 "crivez le texte sur une seule ligne"};
    return std::nullopt;
}

std::optional<PrecheckFault> Scanner::run() {
    while (at_ < text_.size()) {
        char c = text_[at_];
        switch (state_) {
            case State::kPlain:
                if (c == '#') {
                    state_ = State::kComment;
                } else if (startsWith("\"\"\"")) {
                    state_ = State::kMultiBasic;
                    advance(3);
                    continue;
                } else if (startsWith("'''")) {
                    state_ = State::kMultiLiteral;
                    advance(3);
                    continue;
                } else if (c == '"') {
                    state_ = State::kBasic;
                } else if (c == '\'') {
                    state_ = State::kLiteral;
                } else if (nonAscii()) {
                    return PrecheckFault{
                        {line_, column_},
                        "caract\xC3\xA8re \xC2\xAB " + character() +
                            " \xC2\xBB hors des guillemets ; les noms de r\xC3\xA9glages s'\xC3\xA9"
                            "crivent sans "
                            "accent (reponse, enonce) ou entre guillemets (\"r\xC3\xA9ponse\"), et les textes entre "
                            "guillemets"};
                }
                break;
            case State::kComment:
                if (c == '\n') state_ = State::kPlain;
                break;
            case State::kBasic:
                if (c == '\\') {
                    advance(2);
                    continue;
                }
                if (c == '"' || c == '\n') state_ = State::kPlain;
                break;
            case State::kLiteral:
                if (c == '\'' || c == '\n') state_ = State::kPlain;
                break;
            case State::kMultiBasic:
                if (c == '\\') {
                    if (auto fault = afterLineEndingBackslash()) return fault;
                    continue;
                }
                if (startsWith("\"\"\"")) {
                    closeMultiLine("\"\"\"");
                    continue;
                }
                break;
            case State::kMultiLiteral:
                if (startsWith("'''")) {
                    closeMultiLine("'''");
                    continue;
                }
                break;
        }
        advance();
    }
    return std::nullopt;
}

}  // namespace

std::optional<PrecheckFault> precheckToml(std::string_view text) { return Scanner(text).run(); }

}  // namespace varlo::tools
