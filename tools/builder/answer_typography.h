#pragma once
// Answers a keyboard can type. A word processor's apostrophe ’, its quotes
// “ ” « », dashes — –, ellipsis … and non-breaking spaces show well in a
// prompt, but a student types ' " - ... and a plain space: an answer holding
// them is never found. The build names them, or straightens the answers
// when the author asks; prompts and other texts keep their typography.

#include <string>
#include <string_view>
#include <vector>

namespace varlo::tools {

// One typographic character found in an answer.
struct TypographicMark {
    std::string shown;  // the character, UTF-8 ("’")
    std::string name;   // French ("apostrophe typographique")
    std::string typed;  // what a student types instead, UTF-8 ("'")
};

// The distinct typographic characters of a code-page-1252 answer, in the
// order they first appear.
std::vector<TypographicMark> typographicMarks(std::string_view answer);

// The answer with each of them replaced by what a keyboard types; the space
// inside French quotes goes with them (« Paris » gives "Paris").
std::string straightenAnswer(std::string_view answer);

}  // namespace varlo::tools
