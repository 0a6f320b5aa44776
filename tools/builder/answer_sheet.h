#pragma once
// The answer sheet of a quiz: one self-contained HTML page (pictures inside
// it as data: addresses, a style for printing) listing every question with
// its picture or clip, its expected answers, the text it reveals, and the
// score codes, so that a teacher can check the quiz and print the key.

#include <string>

#include "tools/builder/quiz_source.h"

namespace varlo::tools {

inline constexpr char kAnswerSheetMark[] = "<meta name=\"generator\" content=\"varlo fiche\">";

// The page (UTF-8). `sourceName` names the quiz file in the page.
std::string answerSheetHtml(const QuizSource& source, const std::string& sourceName);

// Base64 of some bytes (RFC 4648, with padding).
std::string base64(const std::vector<uint8_t>& bytes);

}  // namespace varlo::tools
