#pragma once
// Shared pieces of the quiz builder's tests: scratch folders, file helpers,
// small valid media files, and one full build -> inspect -> build cycle.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "content/quiz_model.h"
#include "support/same_quiz.h"
#include "tools/builder/diagnostics.h"
#include "tools/builder/quiz_outputs.h"
#include "tools/builder/quiz_source.h"
#include "tools/builder/stored_quiz.h"
#include "tools/command_registry.h"

namespace varlo::tools::testing {

namespace fs = std::filesystem;

inline fs::path demoQuiz(const std::string& name) {
    return fs::path(VARLO_SOURCE_DIR) / "quizzes" / name / "quiz.toml";
}

// A small picture quiz of the tests' own with one picture of each format,
// the PNG included.
inline fs::path fourFormatQuiz() {
    return fs::path(VARLO_SOURCE_DIR) / "tests" / "tools" / "builder" / "picture-quiz" / "quiz.toml";
}

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("varlo-builder-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    writeFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names of the files in a folder.
inline std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A 1 x 1 GIF and a short 8 kHz WAV: the smallest media the builder accepts.
inline std::string tinyGif() {
    return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00!\xF9\x04\x01\x00\x00\x00\x00"
                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                       43);
}

inline std::string tinyWav() {
    std::string wav("RIFF\x2C\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1F\x00\x00\x40\x1F\x00\x00"
                    "\x01\x00\x08\x00"
                    "data\x08\x00\x00\x00",
                    44);
    return wav + std::string(8, '\x80');
}

// The output files of one build that matter to the player (the blocks and
// the media blobs), by name.
using BuiltFiles = std::map<std::string, std::vector<uint8_t>>;

inline BuiltFiles playerFiles(const fs::path& folder) {
    BuiltFiles files;
    for (const std::string& name : folderEntries(folder))
        if (name.ends_with(".bin") || name.ends_with(".png")) files[name] = readFile(folder / name);
    return files;
}

// Reads, checks and builds `source` into `output`; fails the test with the
// diagnostics when the source is refused.
inline bool buildQuiz(const fs::path& source, const fs::path& output, QuizSource& quiz) {
    Diagnostics diagnostics(source.string());
    bool ok = readQuizSource(source, quiz, diagnostics);
    std::vector<OutputFile> files;
    ok = ok && makeQuizOutputs(quiz, output, source.string(), files, diagnostics);
    std::string error;
    ok = ok && writeQuizOutputs(output, files, error);
    EXPECT_TRUE(ok) << diagnostics.format() << error;
    return ok;
}

// What `varlo inspect BUILD -o FOLDER` does: the built quiz back as a source
// file with its media beside it.
inline bool inspectInto(const fs::path& built, const fs::path& folder, QuizSource& quiz, std::string& text) {
    StoredQuiz stored;
    std::string error;
    std::vector<std::string> notes;
    bool ok = loadStoredQuizFromFolder(built, stored, error) && quizSourceFromStored(stored, quiz, error, notes);
    EXPECT_TRUE(ok) << error;
    EXPECT_TRUE(notes.empty()) << notes.front();
    if (!ok) return false;
    text = printQuizSource(quiz);
    fs::create_directories(folder);
    writeFile(folder / "quiz.toml", text);
    for (const MediaFile& media : quiz.media) writeFile(folder / media.name, media.bytes);
    return true;
}

// Every field the package carries.
// One run of the `varlo` command in this process: its status, what it wrote
// on standard output and its messages (standard error).
struct CommandRun {
    int status = 0;
    std::string out;
    std::string messages;
};

inline CommandRun runVarlo(std::vector<std::string> args) {
    args.insert(args.begin(), "varlo");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int status = runCommand(static_cast<int>(argv.size()), argv.data());
    std::string out = ::testing::internal::GetCapturedStdout();
    return {status, out, ::testing::internal::GetCapturedStderr()};
}

using ::varlo::testing::expectSameQuiz;

}  // namespace varlo::tools::testing
