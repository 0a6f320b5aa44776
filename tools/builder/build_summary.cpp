/*
 * Builds the line printed at the end of a build. It gives the question count, then any non-zero
 * counts of pictures, clips and straightened answers, then the output path and its size on disk.
 * Sizes use 1024-based units with French names and a decimal comma.
 */
#include "tools/builder/build_summary.h"

namespace varlo::tools {
namespace {

constexpr uintmax_t kKilo = 1024;

// Singular for 0 and 1, plural above, as French counts go.
std::string counted(int count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count > 1 ? plural : singular);
}

}  // namespace

std::string readableSize(uintmax_t bytes) {
    if (bytes < kKilo) return counted(static_cast<int>(bytes), "octet", "octets");
    // Kilobytes round up: 1025 bytes gives (1025 + 1023) / 1024 = 2 Ko.
    if (bytes < kKilo * kKilo) return std::to_string((bytes + kKilo - 1) / kKilo) + " Ko";
    // Megabytes round to the nearest tenth: 1310720 bytes gives (13107200 + 524288) / 1048576 = 13
    // tenths, printed "1,3 Mo".
    const uintmax_t tenths = (bytes * 10 + kKilo * kKilo / 2) / (kKilo * kKilo);
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " Mo";
}

uintmax_t writtenSize(const std::filesystem::path& written) {
    // Failures give no error. A path that is neither a file nor a listable folder leaves the loop
    // unrun and gives 0.
    std::error_code ec;
    if (std::filesystem::is_regular_file(written, ec)) return std::filesystem::file_size(written, ec);
    uintmax_t total = 0;
    for (std::filesystem::directory_iterator it(written, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (it->is_regular_file(entryError)) total += it->file_size(entryError);
    }
    return total;
}

std::string buildSummary(const QuizSource& source, const std::filesystem::path& written) {
    int pictures = 0, clips = 0;
    // Any role other than kClip counts as a picture.
    for (const MediaFile& media : source.media) (media.role == MediaRole::kClip ? clips : pictures)++;
    std::string line = "Quiz pr\xC3\xAAt : " + counted(source.quiz->questionCount, "question", "questions");
    if (pictures) line += ", " + counted(pictures, "image", "images");
    if (clips) line += ", " + counted(clips, "extrait", "extraits");
    if (source.straightenedAnswers)
        line += ", " + counted(source.straightenedAnswers,
                               "r\xC3\xA9ponse redress\xC3\xA9"
                               "e",
                               "r\xC3\xA9ponses redress\xC3\xA9"
                               "es");
    const std::u8string name = written.u8string();
    line += " \xE2\x86\x92 " + std::string(name.begin(), name.end()) + ", " + readableSize(writtenSize(written));
    return line;
}

}  // namespace varlo::tools
