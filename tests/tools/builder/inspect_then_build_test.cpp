// What `varlo inspect -o` writes is a source `varlo build` accepts and turns
// into the same player files: every input of the quiz-source fuzz corpus
// that builds is built, inspected into a folder, and that folder's quiz.toml
// built again. The committed seeds always; a long run's corpus too when
// VARLO_FUZZ_CORPUS names its folder.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/tools/builder/builder_test_support.h"

namespace varlo::tools::testing {
namespace {

std::vector<fs::path> corpusInputs() {
    std::vector<fs::path> folders = {fs::path(VARLO_SOURCE_DIR) / "fuzz" / "tools" / "seeds" / "quiz_source"};
    if (const char* extra = std::getenv("VARLO_FUZZ_CORPUS")) folders.emplace_back(extra);
    std::vector<fs::path> inputs;
    for (const fs::path& folder : folders)
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    return inputs;
}

TEST(InspectThenBuild, InspectedSourceOfEveryBuildingInputBuildsTheSameFiles) {
    int built = 0;
    for (const fs::path& input : corpusInputs()) {
        ScratchFolder folder;
        fs::copy_file(input, folder / "quiz.toml");
        const std::string source = (folder / "quiz.toml").string();
        if (runVarlo({"build", source, "-o", (folder / "un").string()}).status != 0) continue;
        ++built;
        CommandRun inspected = runVarlo({"inspect", (folder / "un").string(), "-o", (folder / "lu").string()});
        ASSERT_EQ(inspected.status, 0) << input << "\n" << inspected.messages;
        CommandRun rebuilt = runVarlo(
            {"build", (folder / "lu" / "quiz.toml").string(), "-o", (folder / "deux").string()});
        EXPECT_EQ(rebuilt.status, 0) << input << "\n" << rebuilt.messages;
        EXPECT_EQ(playerFiles(folder / "deux"), playerFiles(folder / "un")) << input;
    }
    EXPECT_GT(built, 0);  // the seeds hold quizzes that build
}

}  // namespace
}  // namespace varlo::tools::testing
