// `varlo inspect -o` writes only what `varlo build` reads back: every input
// of the quiz-source fuzz corpus that builds is built, inspected into a
// folder, and that folder's quiz.toml built again. The committed seeds
// always; a long run's corpus too when VARLO_FUZZ_CORPUS names its folder.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/tools/builder/builder_test_support.h"
#include "tools/command_registry.h"

namespace varlo::tools::testing {
namespace {

int runQuietly(std::vector<std::string> args, std::string& messages) {
    args.insert(args.begin(), "varlo");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    ::testing::internal::CaptureStderr();
    int status = runCommand(static_cast<int>(argv.size()), argv.data());
    messages = ::testing::internal::GetCapturedStderr();
    return status;
}

std::vector<fs::path> corpusInputs() {
    std::vector<fs::path> folders = {fs::path(VARLO_SOURCE_DIR) / "fuzz" / "tools" / "seeds" / "quiz_source"};
    if (const char* extra = std::getenv("VARLO_FUZZ_CORPUS")) folders.emplace_back(extra);
    std::vector<fs::path> inputs;
    for (const fs::path& folder : folders)
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    return inputs;
}

TEST(InspectThenBuild, EveryCorpusInputThatBuildsComesBackBuildable) {
    int built = 0;
    for (const fs::path& input : corpusInputs()) {
        ScratchFolder folder;
        fs::copy_file(input, folder / "quiz.toml");
        std::string messages;
        const std::string source = (folder / "quiz.toml").string();
        if (runQuietly({"build", source, "-o", (folder / "un").string()}, messages) != 0) continue;
        ++built;
        ASSERT_EQ(runQuietly({"inspect", (folder / "un").string(), "-o", (folder / "lu").string()}, messages), 0)
            << input << "\n" << messages;
        EXPECT_EQ(runQuietly({"build", (folder / "lu" / "quiz.toml").string(), "-o", (folder / "deux").string()},
                             messages),
                  0)
            << input << "\n" << messages;
        EXPECT_EQ(playerFiles(folder / "deux"), playerFiles(folder / "un")) << input;
    }
    EXPECT_GT(built, 0);  // the seeds hold quizzes that build
}

}  // namespace
}  // namespace varlo::tools::testing
