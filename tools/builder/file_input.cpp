#include "tools/builder/file_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/builder/path_text.h"

namespace varlo::tools {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// By the path's own characters: on Windows through its wide form, so a name
// with accents opens whatever the code page.
std::FILE* openForReading(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

}  // namespace

std::string megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " Mo"; }

bool readInputFile(const std::filesystem::path& path, std::size_t limit, std::vector<uint8_t>& bytes,
                   std::string& error) {
    bytes.clear();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = utf8Text(path) + " est introuvable";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = utf8Text(path) + " n'est pas un fichier (un dossier ou un p\xC3\xA9riph\xC3\xA9rique ?)";
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(openForReading(path));
    if (!file) {
        error = "impossible d'ouvrir " + utf8Text(path) + " (" + std::strerror(errno) + ")";
        return false;
    }
    // Read in chunks: the size the system states may be wrong (0 for files of
    // /proc), and nothing past the limit is kept.
    for (;;) {
        const std::size_t before = bytes.size();
        if (before > limit) {
            bytes.clear();
            error = utf8Text(path) + " est trop gros (plus de " + megabytes(limit) + ")";
            return false;
        }
        bytes.resize(before + kChunk);
        const std::size_t read = std::fread(bytes.data() + before, 1, kChunk, file.get());
        bytes.resize(before + read);
        if (read < kChunk) break;
    }
    if (std::ferror(file.get())) {
        bytes.clear();
        error = "erreur de lecture de " + utf8Text(path) + " (" + std::strerror(errno) + ")";
        return false;
    }
    if (bytes.size() > limit) {
        bytes.clear();
        error = utf8Text(path) + " est trop gros (plus de " + megabytes(limit) + ")";
        return false;
    }
    return true;
}

}  // namespace varlo::tools
