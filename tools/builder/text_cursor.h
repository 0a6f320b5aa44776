#pragma once
// A reading position in a UTF-8 text with the line and column a message
// names (a column counts characters, not UTF-8 continuation bytes), for the
// checks that read a quiz source before the TOML parser does.

#include <cstddef>
#include <string>
#include <string_view>

namespace varlo::tools {

class TextCursor {
public:
    explicit TextCursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ >= text_.size(); }
    // The byte `offset` bytes on, '\0' past the end.
    char at(size_t offset = 0) const { return at_ + offset < text_.size() ? text_[at_ + offset] : '\0'; }
    bool startsWith(std::string_view token) const { return text_.substr(at_, token.size()) == token; }
    bool nonAscii() const { return !atEnd() && static_cast<unsigned char>(text_[at_]) >= 0x80; }
    // The character at the position, as it is written (all its bytes).
    std::string character() const {
        size_t end = at_ + 1;
        while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) ++end;
        return std::string(text_.substr(at_, end - at_));
    }
    void advance(size_t count = 1) {
        for (size_t i = 0; i < count && at_ < text_.size(); ++i, ++at_) {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '\n') {
                ++line_;
                column_ = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column_;
            }
        }
    }
    int line() const { return line_; }
    int column() const { return column_; }

private:
    std::string_view text_;
    size_t at_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace varlo::tools
