#include "tools/builder/toml_depth_guard.h"

#include <string>
#include <vector>

#include "tools/builder/text_cursor.h"

namespace varlo::tools {
namespace {

// Where the scanner is in the TOML grammar, as far as nesting goes.
enum class Spot {
    kLineStart,  // only white space since the line began (top level)
    kKey,        // reading a key, up to its '='
    kHeader,     // inside [ ] or [[ ]] at the top level
    kValue,      // after '=' or inside an array
};

class DepthScanner {
public:
    explicit DepthScanner(std::string_view text) : cursor_(text) {}

    std::optional<PrecheckFault> run();

private:
    char at() const { return cursor_.at(); }
    bool startsWith(std::string_view token) const { return cursor_.startsWith(token); }
    void advance(size_t count = 1) { cursor_.advance(count); }
    void skipString();
    void skipComment() {
        while (!cursor_.atEnd() && at() != '\n') advance();
    }
    // The depth the current key or header has reached; a fault past the limit.
    std::optional<PrecheckFault> check(int depth) const {
        if (depth <= kMaxTomlDepth) return std::nullopt;
        return PrecheckFault{{cursor_.line(), cursor_.column()},
                             "imbrication trop profonde (plus de " + std::to_string(kMaxTomlDepth) +
                                 " niveaux de cl\xC3\xA9s \xC3\xA0 points, de crochets ou d'accolades) ; "
                                 "un quiz n'en demande que trois, par exemple [[question]] puis reponse = \"...\""};
    }
    int containerDepth() const { return containers_.empty() ? tableDepth_ : containers_.back().depth; }
    bool inInlineTable() const { return !containers_.empty() && containers_.back().brace; }

    struct Container {
        bool brace;  // '{' (keys inside) or '[' (values inside)
        int depth;   // levels up to and including this one
    };

    TextCursor cursor_;
    Spot spot_ = Spot::kLineStart;
    int tableDepth_ = 0;        // parts of the last table header
    int keyParts_ = 0;          // parts of the key or header being read
    int keyDepth_ = 0;          // levels of the last key read up to its '='
    bool headerStart_ = false;  // nothing but white space read since a header's '['
    std::vector<Container> containers_;
};

// Skips one quoted string of any of the four kinds, escapes included.
void DepthScanner::skipString() {
    const char quote = at();
    const bool multiLine = startsWith(quote == '"' ? "\"\"\"" : "'''");
    const std::string closing(multiLine ? 3 : 1, quote);
    advance(closing.size());
    while (!cursor_.atEnd()) {
        if (quote == '"' && at() == '\\') {
            advance(2);
            continue;
        }
        if (!multiLine && at() == '\n') return;  // unterminated: the parser says so
        if (startsWith(closing)) {
            advance(closing.size());
            // A multi-line string may end with one or two quotes of its own.
            for (int extra = 0; multiLine && extra < 2 && at() == quote; ++extra) advance();
            return;
        }
        advance();
    }
}

std::optional<PrecheckFault> DepthScanner::run() {
    while (!cursor_.atEnd()) {
        const char c = at();
        // The parser takes whatever follows '[' for a key (a '#' or a line
        // end included): in a checked build it stops on an assertion when
        // that cannot start one.
        if (spot_ == Spot::kHeader && headerStart_ && c != ' ' && c != '\t') {
            headerStart_ = false;
            const bool keyStart = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                  c == '_' || c == '-' || c == '"' || c == '\'' || c == ']';
            if (!keyStart)
                return PrecheckFault{
                    {cursor_.line(), cursor_.column()},
                    "en-t\xC3\xAAte de table mal form\xC3\xA9 : apr\xC3\xA8s \xC2\xAB [ \xC2\xBB vient le "
                    "nom de la table, par exemple [[question]]"};
        }
        if (c == '#') {
            skipComment();
            continue;
        }
        if (c == '\n') {
            if (containers_.empty()) spot_ = Spot::kLineStart;
            advance();
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            advance();
            continue;
        }
        switch (spot_) {
            case Spot::kLineStart:
                if (c == '[') {
                    spot_ = Spot::kHeader;
                    keyParts_ = 1;
                    headerStart_ = true;
                    advance(startsWith("[[") ? 2 : 1);
                    continue;
                }
                spot_ = Spot::kKey;
                keyParts_ = 1;
                continue;  // the key's first character, read as a key
            case Spot::kKey:
            case Spot::kHeader:
                if (c == '"' || c == '\'') {
                    skipString();
                    continue;
                }
                if (spot_ == Spot::kKey && c == '}' && inInlineTable()) {
                    containers_.pop_back();  // an empty inline table, or a trailing comma
                    spot_ = Spot::kValue;
                } else if (c == '.') {
                    ++keyParts_;
                    const int base = spot_ == Spot::kHeader ? 0 : containerDepth();
                    if (auto fault = check(base + keyParts_)) return fault;
                } else if (spot_ == Spot::kHeader && c == ']') {
                    tableDepth_ = keyParts_;
                    spot_ = Spot::kValue;  // nothing else belongs on the line
                } else if (spot_ == Spot::kKey && c == '=') {
                    keyDepth_ = containerDepth() + keyParts_;
                    if (auto fault = check(keyDepth_)) return fault;
                    spot_ = Spot::kValue;
                }
                advance();
                continue;
            case Spot::kValue:
                if (c == '"' || c == '\'') {
                    skipString();
                    continue;
                }
                if (c == '{' || c == '[') {
                    // An inline table is the table its key names; an array is a level of its own.
                    const int base = containers_.empty() || inInlineTable() ? keyDepth_ : containerDepth();
                    const int depth = c == '{' ? base : base + 1;
                    containers_.push_back({c == '{', depth});
                    if (auto fault = check(depth)) return fault;
                    if (c == '{') {
                        spot_ = Spot::kKey;
                        keyParts_ = 1;
                    }
                } else if (c == '}' || c == ']') {
                    if (!containers_.empty()) containers_.pop_back();
                } else if (c == ',' && inInlineTable()) {
                    spot_ = Spot::kKey;
                    keyParts_ = 1;
                }
                advance();
                continue;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<PrecheckFault> checkTomlDepth(std::string_view text) { return DepthScanner(text).run(); }

}  // namespace varlo::tools
