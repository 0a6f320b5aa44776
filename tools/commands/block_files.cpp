/*
 * Helpers for the pack and unpack commands: they read and write whole block files and parse
 * counts. Each helper prints its own French message to stderr on failure, so callers only test the
 * returned boolean.
 */
#include "tools/commands/block_files.h"

#include <cstdio>
#include <fstream>

#include "tools/builder/file_input.h"
#include "tools/builder/path_text.h"

namespace varlo::tools {

bool readBlockFile(const char* command, const std::string& path, std::vector<uint8_t>& bytes) {
    std::string reason;
    // The path is read as UTF-8, and the size is capped at kMaxBuiltQuizBytes.
    if (!readInputFile(pathFromUtf8(path), kMaxBuiltQuizBytes, bytes, reason)) {
        std::fprintf(stderr, "varlo %s : impossible de lire %s : %s\n", command, path.c_str(), reason.c_str());
        return false;
    }
    return true;
}

bool writeBlockFile(const char* command, const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the stream is tested also catches a failure while the last bytes are flushed.
    out.close();
    if (!out) {
        std::fprintf(stderr,
                     "varlo %s : impossible d'\xC3\xA9"
                     "crire %s\n",
                     command, path.c_str());
        return false;
    }
    return true;
}

bool parseCount(const std::string& text, size_t limit, size_t& value) {
    // At most nine digits keep the result below one billion, so the multiply cannot overflow
    // size_t. Leading zeros are accepted ("0042" gives 42); a sign or a space is rejected.
    if (text.empty() || text.size() > 9) return false;
    size_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + static_cast<size_t>(c - '0');
    }
    if (result > limit) return false;
    value = result;
    return true;
}

}  // namespace varlo::tools
