#pragma once
// Reading and writing the block files of `varlo pack` and `varlo unpack`.

#include <cstdint>
#include <string>
#include <vector>

namespace varlo::tools {

// Whole file into `bytes`; false (and a message on stderr naming `command`) on failure.
bool readBlockFile(const char* command, const std::string& path, std::vector<uint8_t>& bytes);
bool writeBlockFile(const char* command, const std::string& path, const std::vector<uint8_t>& bytes);

// A non-negative decimal number; false when `text` is not one or exceeds `limit`.
bool parseCount(const std::string& text, size_t limit, size_t& value);

}  // namespace varlo::tools
