#pragma once
// Reading the author's input files: a source, a picture or clip, a quiz
// executable or block. Every failure becomes a French reason (never an
// exception), and no file is read beyond a size limit, so a wrong argument
// (a folder, a device, /proc/self/mem, a huge file) cannot exhaust memory.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace varlo::tools {

// A quiz source is a few tens of kilobytes; a clip a few megabytes.
inline constexpr std::size_t kMaxSourceBytes = std::size_t{4} << 20;
inline constexpr std::size_t kMaxMediaBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxBuiltQuizBytes = std::size_t{512} << 20;

// Reads the whole regular file `path` into `bytes`. False, with the reason in
// `error` (naming the file), when it is not a regular file, cannot be opened
// or read, or holds more than `limit` bytes.
bool readInputFile(const std::filesystem::path& path, std::size_t limit, std::vector<uint8_t>& bytes,
                   std::string& error);

// "4 Mo": a size limit as the messages give it.
std::string megabytes(std::size_t bytes);

}  // namespace varlo::tools
