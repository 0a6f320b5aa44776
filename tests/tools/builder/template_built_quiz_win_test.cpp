// A quiz executable that `varlo build -o quiz.exe` made from the player
// template (add_quiz), opened by the platform itself: every resource the
// builder wrote is found by FindResourceA and LoadResource with the bytes of
// the folder build of the same source, the template's own resources are still
// there, the loader maps the file as an image with block 0 in its slot, and
// the file's checksum is right.

#include <gtest/gtest.h>

#include <windows.h>
#include <imagehlp.h>

#include <cstring>

#include "content/block0_slot.h"
#include "tests/tools/builder/builder_test_support.h"

namespace varlo::tools::testing {
namespace {

// CMake passes both, as Windows paths.
const char* const kQuizExecutable = VARLO_TEMPLATE_BUILT_QUIZ;
fs::path folderBuild() { return fs::path(VARLO_FOLDER_BUILT_QUIZ); }

std::vector<uint8_t> resourceBytes(HMODULE module, const char* id, const char* type) {
    HRSRC found = FindResourceA(module, id, type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    if (!bytes) return {};
    return {bytes, bytes + SizeofResource(module, found)};
}

// Each resource the folder build names by its blob: type and id.
struct Written {
    std::string file;
    const char* type;
    int id;
};

std::vector<Written> writtenResources() {
    std::vector<Written> written = {{"patch104.bin", "PATCH", 104}, {"patch105.bin", "PATCH", 105}};
    for (const std::string& name : folderEntries(folderBuild())) {
        if (name.starts_with("img") && name.ends_with(".bin"))
            written.push_back({name, "IMG", std::stoi(name.substr(3))});
        else if (name.starts_with("rcdata") && name.ends_with(".png"))
            written.push_back({name, MAKEINTRESOURCEA(10), std::stoi(name.substr(6))});
    }
    return written;
}

class TemplateBuiltQuiz : public ::testing::TestWithParam<DWORD> {};

TEST_P(TemplateBuiltQuiz, EveryResourceWrittenIsFoundByThePlatform) {
    HMODULE module = LoadLibraryExA(kQuizExecutable, nullptr, GetParam());
    ASSERT_NE(module, nullptr) << kQuizExecutable << ": " << GetLastError();
    std::vector<Written> written = writtenResources();
    int pictures = 0, pngs = 0;
    for (const Written& resource : written) {
        std::vector<uint8_t> bytes = resourceBytes(module, MAKEINTRESOURCEA(resource.id), resource.type);
        EXPECT_FALSE(bytes.empty()) << resource.file;
        EXPECT_EQ(bytes, readFile(folderBuild() / resource.file)) << resource.file;
        pictures += std::strcmp(IS_INTRESOURCE(resource.type) ? "" : resource.type, "IMG") == 0;
        pngs += IS_INTRESOURCE(resource.type);
    }
    EXPECT_GT(pictures, 0);
    EXPECT_GT(pngs, 0);
    // The template's own: the two pane dialogs, the play and stop icons, the link cursor.
    for (int dialog : {1001, 1002})
        EXPECT_FALSE(resourceBytes(module, MAKEINTRESOURCEA(dialog), MAKEINTRESOURCEA(5)).empty()) << dialog;
    for (int icon : {1004, 1005})
        EXPECT_FALSE(resourceBytes(module, MAKEINTRESOURCEA(icon), MAKEINTRESOURCEA(14)).empty()) << icon;
    EXPECT_FALSE(resourceBytes(module, MAKEINTRESOURCEA(1003), MAKEINTRESOURCEA(12)).empty());
    FreeLibrary(module);
}

// As a data file, and mapped as an image the way the loader maps a program.
INSTANTIATE_TEST_SUITE_P(Mappings, TemplateBuiltQuiz,
                         ::testing::Values(DWORD{LOAD_LIBRARY_AS_DATAFILE}, DWORD{DONT_RESOLVE_DLL_REFERENCES}));

TEST(TemplateBuiltQuizImage, Block0IsInItsSlotWhereTheLoaderMapsIt) {
    HMODULE module = LoadLibraryExA(kQuizExecutable, nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(module, nullptr) << GetLastError();
    auto* base = reinterpret_cast<const uint8_t*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    const uint8_t* slot = nullptr;
    for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i)
        if (std::strncmp(reinterpret_cast<const char*>(section[i].Name), VARLO_BLOCK0_SECTION, 8) == 0)
            slot = base + section[i].VirtualAddress;
    ASSERT_NE(slot, nullptr);
    std::vector<uint8_t> block0 = readFile(folderBuild() / "block0.bin");
    ASSERT_EQ(block0.size(), 70u);
    EXPECT_EQ(std::memcmp(slot, block0.data(), 70), 0);
    FreeLibrary(module);
}

TEST(TemplateBuiltQuizImage, ChecksumInTheHeaderIsTheFilesOwn) {
    DWORD inHeader = 0, computed = 0;
    ASSERT_EQ(MapFileAndCheckSumA(kQuizExecutable, &inHeader, &computed), DWORD{CHECKSUM_SUCCESS});
    EXPECT_NE(inHeader, 0u);
    EXPECT_EQ(inHeader, computed);
}

}  // namespace
}  // namespace varlo::tools::testing
