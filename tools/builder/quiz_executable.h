#pragma once
// `varlo build SOURCE.toml -o quiz.exe`: the quiz packed into a copy of the
// player template (tools/builder/pe_writer.h), with the same resources as the
// resource script of `-o FOLDER` names.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/builder/quiz_source.h"

namespace varlo::tools {

// Packs a checked quiz into a copy of the template. Returns false, with the
// reason in `error` (French), when the quiz cannot be packed or the template
// is refused.
bool makeQuizExecutable(const QuizSource& source, std::span<const uint8_t> playerTemplate,
                        std::vector<uint8_t>& executable, std::string& error);

// Whether an output named on the command line is an executable ("quiz.exe",
// any case) rather than a folder.
bool namesExecutable(const std::filesystem::path& output);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`
// only once it is whole; on failure nothing is left and `path` is as it was.
bool writeFileWhole(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error);

}  // namespace varlo::tools
