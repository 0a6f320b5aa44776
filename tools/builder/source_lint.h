#pragma once
// The slips a quiz author makes most, found by reading the source's lines
// before (and whatever) the TOML parser says: a file not saved in UTF-8, a
// text whose closing quote is missing, quotes pasted from a word processor,
// a text without quotes, a missing "=", a list left open, [question] with
// one bracket, a setting written after the questions, a misspelt setting.
// Each comes with what to change, in French, so that the author sees every
// one of them at once, even where the parser stops at the first.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/builder/diagnostics.h"

namespace varlo::tools {

struct SourceFault {
    SourcePlace place;
    std::string message;  // French, UTF-8
};

struct SourceLint {
    std::optional<SourceFault> encoding;  // the file is not UTF-8: nothing else can be read
    std::vector<SourceFault> syntax;      // lines the TOML parser cannot read
    std::vector<SourceFault> names;       // settings and tables misspelt or misplaced
};

SourceLint lintSource(std::string_view text);

// The French explanation, with the fix, of one of the TOML parser's error
// descriptions.
std::string explainParseError(std::string_view description);

// What to say of a setting `written` where it is not allowed: in question
// `questionNumber` (1-based), or before the first question when 0.
std::string unknownSettingMessage(std::string_view written, int questionNumber);

}  // namespace varlo::tools
