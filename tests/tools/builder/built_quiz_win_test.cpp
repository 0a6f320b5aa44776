// A quiz built by `varlo build` (through varlo_quiz_resources, as add_quiz
// does) and linked into this program: the player's own loader reads the
// blocks back from the real resources and the stored block 0, and they match
// what the builder read from the source; every picture resource unscrambles
// to its file and decodes.

#include <gtest/gtest.h>

#include <windows.h>

#include "content/package_loader_win.h"
#include "content/quiz_state_win.h"
#include "images/picture_loader_win.h"
#include "tests/tools/builder/builder_test_support.h"
#include "tools/builder/media_format.h"

namespace varlo::tools::testing {
namespace {

// The quiz linked into this program (CMake passes its source path).
fs::path linkedQuizSource() { return fs::path(VARLO_LINKED_QUIZ); }

std::vector<uint8_t> resourceBytes(int id, const char* type) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    return {bytes, bytes + SizeofResource(module, found)};
}

class BuiltQuiz : public ::testing::Test {
protected:
    void SetUp() override {
        Diagnostics diagnostics(linkedQuizSource().string());
        ASSERT_TRUE(readQuizSource(linkedQuizSource(), source_, diagnostics)) << diagnostics.format();
    }

    QuizSource source_;
    QuizState loaded_;
    SharedGdiObjects loadedObjects_{loaded_};
};

TEST_F(BuiltQuiz, PlayerLoaderReadsWhatTheSourceSays) {
    loadQuizPackage(loaded_, GetModuleHandleA(nullptr), varloStoredBlock0);
    expectSameQuiz(*source_.quiz, loaded_);
    EXPECT_GT(loaded_.questionCount, 0);
}

TEST_F(BuiltQuiz, StoredBlock0IsTheBuiltOne) {
    ScratchFolder folder;
    QuizSource built;
    ASSERT_TRUE(buildQuiz(linkedQuizSource(), folder.path(), built));
    std::vector<uint8_t> block0 = readFile(folder / "block0.bin");
    ASSERT_EQ(block0.size(), 70u);
    EXPECT_EQ(std::memcmp(block0.data(), varloStoredBlock0, 70), 0);
    EXPECT_EQ(resourceBytes(104, "PATCH"), readFile(folder / "patch104.bin"));
    EXPECT_EQ(resourceBytes(105, "PATCH"), readFile(folder / "patch105.bin"));
}

TEST_F(BuiltQuiz, EveryPictureUnscramblesToItsFileAndDecodes) {
    ASSERT_FALSE(source_.media.empty());
    for (const MediaFile& media : source_.media) {
        SCOPED_TRACE(media.name);
        bool png = detectPictureFormat(media.bytes) == PictureFormat::kPng;
        if (png) {  // for the player's own reader, through the loader's fallback
            EXPECT_TRUE(resourceBytes(media.resourceId, "IMG").empty());
            EXPECT_EQ(resourceBytes(media.resourceId, MAKEINTRESOURCEA(10)), media.bytes);
        } else {
            EXPECT_EQ(swapNibbles(resourceBytes(media.resourceId, "IMG")), media.bytes);
        }
        HBITMAP picture = loadResourcePicture(GetModuleHandleA(nullptr), media.resourceId, "IMG", 260, 260).bitmap;
        ASSERT_NE(picture, nullptr);
        BITMAP info{};
        GetObjectA(picture, sizeof info, &info);
        EXPECT_TRUE(info.bmWidth == 260 || info.bmHeight == 260) << info.bmWidth << " x " << info.bmHeight;
        DeleteObject(picture);
    }
}

}  // namespace
}  // namespace varlo::tools::testing
