/*
 * Packs a quiz into its blocks and, together with its media, into the player template through
 * fillPlayerTemplate. It also tells an executable output from a folder by its extension, and
 * writes a file through a temporary sibling that is renamed into place only once it is whole.
 */
#include "tools/builder/quiz_executable.h"

#include <fstream>

#include "tools/builder/media_format.h"
#include "tools/builder/path_text.h"
#include "tools/builder/pe_writer.h"
#include "tools/builder/quiz_outputs.h"
#include "tools/packer/block_writer.h"

namespace varlo::tools {
namespace {

constexpr char kExecutableExtension[] = ".exe";
constexpr char kTemporarySuffix[] = ".tmp";

}  // namespace

bool makeQuizExecutable(const QuizSource& source, std::span<const uint8_t> playerTemplate,
                        std::vector<uint8_t>& executable, std::string& error) {
    error.clear();
    PackedQuiz packed = packQuiz(*source.quiz, source.encipher, error);
    // A block 0 of any other size would not fit the template's slot. packQuiz's message is
    // appended and may be empty.
    if (!error.empty() || packed.block0.size() != kStoredBlock0Size) {
        error = "le quiz ne peut pas \xC3\xAAtre empaquet\xC3\xA9 : " + error;
        return false;
    }
    std::vector<PeResource> resources;
    // Each resource takes either a named type with number 0, or an empty name with a numbered type
    // as for PNG pictures below.
    resources.push_back({"PATCH", 0, kBlock1ResourceId, std::move(packed.block1)});
    resources.push_back({"PATCH", 0, kBlock2ResourceId, std::move(packed.block2)});
    for (const MediaFile& media : source.media) {
        // Named as the folder output names its blob: a PNG picture goes as it
        // is into RT_RCDATA, everything else scrambled into "IMG".
        if (mediaBlobName(media).ends_with(".png"))
            resources.push_back({"", kRtRcdata, media.resourceId, media.bytes});
        else
            resources.push_back({"IMG", 0, media.resourceId, swapNibbles(media.bytes)});
    }
    return fillPlayerTemplate(playerTemplate, resources, packed.block0, executable, error);
}

bool namesExecutable(const std::filesystem::path& output) {
    std::string extension = utf8Text(output.extension());
    // Lowers ASCII letters only, so ".EXE" and ".Exe" both match.
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == kExecutableExtension;
}

bool writeFileWhole(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error) {
    std::filesystem::path temporary = path;
    // Keeping the temporary file in the same folder, such as quiz.exe.tmp, lets the rename stay on
    // one file system.
    temporary += kTemporarySuffix;
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing before the check makes a failed final flush count as a failed write.
        out.close();
        if (!out) {
            // A partly written temporary file is removed, and `path` is left untouched.
            std::filesystem::remove(temporary, ec);
            error = "impossible d'\xC3\xA9"
                    "crire " +
                    utf8Text(path) + " (le dossier existe-t-il ?)";
            return false;
        }
    }
    // The rename replaces any existing file at `path`.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // A failure to remove the temporary file is not reported; only the rename failure is.
        std::filesystem::remove(temporary, ec);
        error = "impossible de remplacer " + utf8Text(path) + " (programme encore ouvert ?)";
        return false;
    }
    return true;
}

}  // namespace varlo::tools
