#pragma once
// A built quiz as the player finds it: the three packed blocks and the media
// resources, gathered from a quiz executable, from the output folder of
// `varlo build`, or from three block files; and its way back to a QuizSource
// through the player's own package reader.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/builder/quiz_source.h"

namespace varlo::tools {

struct StoredMedia {
    int id = 0;
    bool scrambled = true;       // an "IMG" resource; false for a PNG in RT_RCDATA
    std::vector<uint8_t> bytes;  // as stored
};

struct StoredQuiz {
    std::vector<uint8_t> block0, block1, block2;  // packed, as stored
    std::vector<StoredMedia> media;
};

// From a quiz executable: blocks 1 and 2 are the "PATCH" resources 104 and
// 105, block 0 the ".varlo0" section where block0.c puts varloStoredBlock0,
// the media its "IMG" and RT_RCDATA resources.
bool loadStoredQuizFromExecutable(const std::filesystem::path& path, StoredQuiz& quiz, std::string& error);

// From the output folder of `varlo build`.
bool loadStoredQuizFromFolder(const std::filesystem::path& folder, StoredQuiz& quiz, std::string& error);

// From three block files; media blobs lying beside block 1 (a build output
// folder) are taken as well.
bool loadStoredQuizFromBlocks(const std::filesystem::path& block0, const std::filesystem::path& block1,
                              const std::filesystem::path& block2, StoredQuiz& quiz, std::string& error);

// Reads the blocks with the player's package reader and names the media the
// way `varlo inspect -o` writes them ("q01.jpg", "q01-seconde.gif", "q03.wav").
// `notes` receives what the source format cannot carry (media the quiz has
// but does not use). Returns false, with the reason, when the package does
// not load.
bool quizSourceFromStored(const StoredQuiz& stored, QuizSource& source, std::string& error,
                          std::vector<std::string>& notes);

}  // namespace varlo::tools
