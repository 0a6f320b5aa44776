#pragma once
// The files `varlo build` makes from a checked quiz: the packed blocks, the
// media resources, a resource script naming them and a C file defining the
// stored block 0, ready to be linked with the player (cmake/VarloQuiz.cmake).
//
// Output folder layout:
//   quiz.rc          "PATCH" 104 and 105, "IMG" 400+n / 10400+n, RCDATA for PNG pictures
//   block0.c         const unsigned char varloStoredBlock0[70], in its own section ".varlo0"
//   block0.bin       the same 70 bytes
//   patch104.bin     block 1, packed (and enciphered with --chiffrer)
//   patch105.bin     block 2
//   img<id>.bin      a picture or clip with its nibbles exchanged ("IMG" resource)
//   rcdata<id>.png   a PNG picture as it is (RT_RCDATA resource)
//   varlo-build.list the names of the files above, so that the next build
//                    removes only the ones it wrote itself

#include <filesystem>
#include <string>
#include <vector>

#include "tools/builder/diagnostics.h"
#include "tools/builder/quiz_source.h"

namespace varlo::tools {

inline constexpr char kResourceScriptName[] = "quiz.rc";
inline constexpr char kBlock0SourceName[] = "block0.c";
inline constexpr char kBlock0Name[] = "block0.bin";
inline constexpr char kBlock1Name[] = "patch104.bin";
inline constexpr char kBlock2Name[] = "patch105.bin";
inline constexpr char kBlock0Section[] = ".varlo0";
inline constexpr char kBuildListName[] = "varlo-build.list";
inline constexpr int kBlock1ResourceId = 104;
inline constexpr int kBlock2ResourceId = 105;

struct OutputFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Name of the blob of one media file: "img401.bin" or "rcdata401.png".
std::string mediaBlobName(const MediaFile& media);

// Packs the quiz and lays out every output file in memory. `outputFolder` is
// written into the resource script (absolute paths). Returns false, with the
// reason in `diagnostics`, when the quiz cannot be packed.
bool makeQuizOutputs(const QuizSource& source, const std::filesystem::path& outputFolder, const std::string& sourceName,
                     std::vector<OutputFile>& files, Diagnostics& diagnostics);

// Writes the files into `folder` (made if missing): all of them first beside
// their final names, then each put in place, so a failure leaves the folder
// as it was. Then removes the files that the previous build listed and this
// one no longer writes; files it did not write itself are never touched.
bool writeQuizOutputs(const std::filesystem::path& folder, const std::vector<OutputFile>& files, std::string& error);

// A make-style dependency file: the generated files depend on the source and
// on every media file.
std::string dependencyFile(const std::filesystem::path& outputFolder, const std::filesystem::path& source,
                           const QuizSource& quiz);
// Same, for the files named in `targets` (a quiz executable).
std::string dependencyFileFor(const std::vector<std::filesystem::path>& targets, const std::filesystem::path& source,
                              const QuizSource& quiz);

}  // namespace varlo::tools
