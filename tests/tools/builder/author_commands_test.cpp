// The author's starting points and checks beyond `build`: `varlo nouveau`
// templates, `varlo importer` spreadsheets, `varlo fiche` answer sheets.

#include <gtest/gtest.h>

#include <functional>

#include "tests/tools/builder/builder_test_support.h"
#include "tools/builder/media_format.h"
#include "tools/command_registry.h"
#include "tools/commands/sample_media.h"

namespace varlo::tools::testing {
namespace {

struct CommandRun {
    int status = 0;
    std::string out;
    std::string messages;
};

CommandRun runVarlo(std::vector<std::string> args) {
    args.insert(args.begin(), "varlo");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int status = runCommand(static_cast<int>(argv.size()), argv.data());
    std::string out = ::testing::internal::GetCapturedStdout();
    return {status, out, ::testing::internal::GetCapturedStderr()};
}

std::string readText(const fs::path& path) {
    std::vector<uint8_t> bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}

// `varlo nouveau`

class NewQuiz : public ::testing::TestWithParam<const char*> {};

TEST_P(NewQuiz, BuildsAsItIsWithoutAWord) {
    ScratchFolder folder;
    CommandRun made = runVarlo({"nouveau", GetParam(), (folder / "mon quiz").string()});
    ASSERT_EQ(made.status, 0) << made.messages;
    EXPECT_NE(made.out.find("varlo build"), std::string::npos) << made.out;
    const std::string source = readText(folder / "mon quiz" / "quiz.toml");
    EXPECT_NE(source.find("# "), std::string::npos);  // commented for the author

    CommandRun built = runVarlo({"build", (folder / "mon quiz" / "quiz.toml").string(), "-o",
                                 (folder / "mon quiz" / "sortie").string()});
    EXPECT_EQ(built.status, 0) << built.messages;
    EXPECT_EQ(built.messages, "");  // not even a warning
    EXPECT_NE(built.out.find("Quiz pr\xC3\xAAt : 3 questions"), std::string::npos) << built.out;
    EXPECT_TRUE(fs::exists(folder / "mon quiz" / "sortie" / "patch104.bin"));
    EXPECT_EQ(fs::exists(folder / "mon quiz" / "LISEZ-MOI.txt"), std::string(GetParam()) != "texte");
}

INSTANTIATE_TEST_SUITE_P(EveryKind, NewQuiz, ::testing::Values("texte", "image", "son", "vid\xC3\xA9o", "video"),
                         [](const auto& info) { return std::string(info.index == 3 ? "videoAccent" : info.param); });

TEST(NewQuiz, NeverWritesOverAnExistingQuiz) {
    ScratchFolder folder;
    writeFile(folder / "question-2.bmp", std::string("mon image"));
    CommandRun run = runVarlo({"nouveau", "image", folder.path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.messages.find("existe d\xC3\xA9j\xC3\xA0 ; rien n'a \xC3\xA9t\xC3\xA9 \xC3\xA9" "crit"), std::string::npos)
        << run.messages;
    EXPECT_EQ(readText(folder / "question-2.bmp"), "mon image");
    EXPECT_FALSE(fs::exists(folder / "quiz.toml"));
}

TEST(NewQuiz, RefusesAnUnknownKindInFrench) {
    CommandRun run = runVarlo({"nouveau", "photo"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.messages.find("genre \xC2\xAB photo \xC2\xBB inconnu ; \xC3\xA9" "crivez texte, image, son ou vid\xC3\xA9o"),
              std::string::npos)
        << run.messages;
}

// The stand-in video is a well-formed RIFF file: every chunk fits in its
// parent and the frame has the size its headers give.
TEST(SampleMedia, VideoChunksNestAndTheFrameIsWhole) {
    std::vector<uint8_t> avi = sampleVideo(7);
    ASSERT_EQ(detectClipFormat(avi), ClipFormat::kAvi);
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(avi[at] | avi[at + 1] << 8 | avi[at + 2] << 16 | static_cast<uint32_t>(avi[at + 3]) << 24);
    };
    ASSERT_EQ(u32(4) + 8, avi.size());
    std::vector<std::string> tags;
    std::function<void(size_t, size_t)> walk = [&](size_t at, size_t end) {
        while (at < end) {
            ASSERT_LE(at + 8, end);
            std::string tag(avi.begin() + static_cast<long>(at), avi.begin() + static_cast<long>(at) + 4);
            uint32_t size = u32(at + 4);
            ASSERT_LE(at + 8 + size, end) << tag;
            tags.push_back(tag);
            if (tag == "LIST") walk(at + 12, at + 8 + size);
            if (tag == "00db") EXPECT_EQ(size, 80u * 60u * 3u);
            at += 8 + size + (size & 1);
        }
    };
    walk(12, avi.size());
    EXPECT_EQ(tags, (std::vector<std::string>{"LIST", "avih", "LIST", "strh", "strf", "LIST", "00db", "idx1"}));
    EXPECT_EQ(detectPictureFormat(samplePicture(12)), PictureFormat::kBmp);
    EXPECT_EQ(pictureProblem(samplePicture(12)), "");
}

}  // namespace
}  // namespace varlo::tools::testing
