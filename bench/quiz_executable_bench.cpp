// `varlo build SOURCE -o quiz.exe` on the demo picture quiz: reading and
// checking the source with its pictures, packing, filling the player template
// and writing the executable beside then renaming it; and the template filling
// alone. The player template comes from the Windows build:
//   VARLO_BENCH_TEMPLATE=build/windows/player/player-template.exe bench/bench_quiz_executable

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "tools/builder/diagnostics.h"
#include "tools/builder/player_template.h"
#include "tools/builder/quiz_executable.h"
#include "tools/builder/quiz_source.h"

namespace {

namespace fs = std::filesystem;
using namespace varlo::tools;

const fs::path kPictureDemo = fs::path(VARLO_SOURCE_DIR) / "quizzes" / "images" / "quiz.toml";

bool loadTemplate(benchmark::State& state, std::vector<uint8_t>& bytes) {
    const char* path = std::getenv("VARLO_BENCH_TEMPLATE");
    std::string error;
    // An unset variable short-circuits before loadPlayerTemplate is called. The loader's error
    // text is dropped, and the skip message says what to set instead.
    if (!path || !loadPlayerTemplate(path, bytes, error)) {
        state.SkipWithError("set VARLO_BENCH_TEMPLATE to the player template of the Windows build");
        return false;
    }
    return true;
}

// The player template is loaded once, outside the timed loop. Every iteration then reads the
// source anew, packs it and writes the file, so all three steps are timed.
void BM_BuildPictureDemoExecutable(benchmark::State& state) {
    std::vector<uint8_t> playerTemplate;
    if (!loadTemplate(state, playerTemplate)) return;
    // Every iteration writes the same temporary path, replacing the previous output.
    fs::path output = fs::temp_directory_path() / "varlo-bench-quiz.exe";
    for (auto _ : state) {
        Diagnostics diagnostics(kPictureDemo.string());
        QuizSource source;
        std::vector<uint8_t> executable;
        std::string error;
        // The && chain stops at the first failing step, so a failed read never reaches packing or
        // writing.
        bool ok = readQuizSource(kPictureDemo, source, diagnostics) &&
                  makeQuizExecutable(source, playerTemplate, executable, error) &&
                  writeFileWhole(output, executable, error);
        if (!ok) state.SkipWithError("the picture demo does not build");
        // This keeps the built bytes from being treated as unused and optimised away.
        benchmark::DoNotOptimize(executable.data());
    }
    fs::remove(output);
}
BENCHMARK(BM_BuildPictureDemoExecutable)->Unit(benchmark::kMillisecond);

// The source is read once before the loop, so only makeQuizExecutable is timed.
void BM_FillTemplateWithPictureDemo(benchmark::State& state) {
    std::vector<uint8_t> playerTemplate;
    if (!loadTemplate(state, playerTemplate)) return;
    Diagnostics diagnostics(kPictureDemo.string());
    QuizSource source;
    if (!readQuizSource(kPictureDemo, source, diagnostics)) {
        state.SkipWithError("the picture demo does not read");
        return;
    }
    for (auto _ : state) {
        std::vector<uint8_t> executable;
        std::string error;
        // Each iteration starts from an empty executable vector, so no output is reused.
        if (!makeQuizExecutable(source, playerTemplate, executable, error)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(executable.data());
    }
}
BENCHMARK(BM_FillTemplateWithPictureDemo)->Unit(benchmark::kMillisecond);

}  // namespace
