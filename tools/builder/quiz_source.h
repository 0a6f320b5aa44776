#pragma once
// A quiz as its author wrote it: the QuizState the player will load, whether
// the package is enciphered, and the media of every question.
//
// Reading a source (readQuizSource) checks everything the player needs and
// converts the texts to code page 1252; printing one (printQuizSource) writes
// the same format back, so a quiz read from a built package can be edited and
// built again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/quiz_model.h"
#include "tools/builder/diagnostics.h"

namespace varlo::tools {

enum class MediaRole { kPicture, kSecondPicture, kClip };

// One picture or clip, loaded.
struct MediaFile {
    MediaRole role = MediaRole::kPicture;
    int question = 0;            // 1-based
    int resourceId = 0;          // 400 + n, or 10400 + n for a second picture
    std::string name;            // as the source names it (UTF-8), relative to the source's folder
    std::vector<uint8_t> bytes;  // the file as it is on disk
};

struct QuizSource {
    std::unique_ptr<QuizState> quiz = std::make_unique<QuizState>();  // texts in code page 1252
    bool encipher = false;
    std::vector<MediaFile> media;  // in question order: picture, second picture, clip
    int straightenedAnswers = 0;   // answers whose typographic characters were replaced
};

struct ReadOptions {
    bool straightenAnswers = false;  // ’ « » — … in answers become ' " - ... (also `redresser = true`)
    bool loadMedia = true;           // false: media files are not looked for (judging needs the answers only)
};

// The media file of question `question` in role `role`, or null.
const MediaFile* findMedia(const QuizSource& source, int question, MediaRole role);

// Reads and checks the source file at `path`, loading its media from the
// folder it is in. Every fault found goes to `diagnostics` (which names the
// file as the caller gave it); returns false when any of them is an error.
bool readQuizSource(const std::filesystem::path& path, QuizSource& source, Diagnostics& diagnostics,
                    const ReadOptions& options = {});

// Same, from text already in memory; media names are relative to `folder`.
bool readQuizSourceText(std::string_view text, const std::filesystem::path& folder, QuizSource& source,
                        Diagnostics& diagnostics, const ReadOptions& options = {});

// The source text of a quiz (UTF-8), in the format readQuizSource reads.
// Media are named as in `source.media`.
std::string printQuizSource(const QuizSource& source);

}  // namespace varlo::tools
