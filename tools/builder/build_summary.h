#pragma once
// The one line `varlo build` prints when it is done:
//   Quiz prêt : 8 questions, 6 images → quiz.exe, 184 Ko

#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/builder/quiz_source.h"

namespace varlo::tools {

// "184 Ko", "1,2 Mo", "512 octets".
std::string readableSize(uintmax_t bytes);

// The size of what a build wrote at `written`: the file itself, or the files
// directly inside a folder.
uintmax_t writtenSize(const std::filesystem::path& written);

// The summary line (UTF-8, no line end) of a quiz written at `written`.
std::string buildSummary(const QuizSource& source, const std::filesystem::path& written);

}  // namespace varlo::tools
