// The executable reader behind `varlo inspect QUIZ.exe`, on executables laid
// out here the way GNU ld lays out a quiz: a ".varlo0" section with block 0
// and a ".rsrc" section with "PATCH", "IMG" and RT_RCDATA resources.

#include "tools/builder/pe_resources.h"

#include <gtest/gtest.h>

#include "tests/tools/builder/builder_test_support.h"
#include "tools/builder/media_format.h"

namespace varlo::tools::testing {
namespace {

// type is a resource type name, or "#" and a number for a numbered type, which resourceSection
// writes as a plain id.
struct Resource {
    std::string type;  // a name, or "#10" for RT_RCDATA
    int id;
    std::vector<uint8_t> bytes;
};

// Little-endian writes into a buffer already sized; at + 1 (and at + 3 for put32) must be inside
// it.
void put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}
void put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}

// Block 0's section sits at RVA 0x1000 and the resources at 0x2000; data entries hold RVAs, so
// offsets in the section are made absolute by adding kResourceRva.
constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kResourceRva = 0x2000;

// The resource section: one directory of types, one of ids per type, one
// language per id, then the names, the data entries and the data.
std::vector<uint8_t> resourceSection(const std::vector<Resource>& resources) {
    // Distinct types in order of first appearance, counted first so the root directory can be
    // sized before anything follows it.
    std::vector<std::string> types;
    for (const Resource& r : resources)
        if (std::find(types.begin(), types.end(), r.type) == types.end()) types.push_back(r.type);
    // Root: a 16-byte header and 8 bytes per type, 40 bytes for PATCH, IMG and #10; every type is
    // counted in the id-entry field at 14.
    std::vector<uint8_t> out(16 + 8 * types.size());
    put16(out, 12, 0);
    put16(out, 14, static_cast<uint32_t>(types.size()));
    std::vector<size_t> dataEntries(resources.size());
    for (size_t t = 0; t < types.size(); ++t) {
        // Each type's id directory is appended after the earlier tables; the type entry's second
        // word points at it with the high bit marking a subdirectory.
        size_t idDirectory = out.size();
        std::vector<size_t> members;
        for (size_t i = 0; i < resources.size(); ++i)
            if (resources[i].type == types[t]) members.push_back(i);
        out.resize(out.size() + 16 + 8 * members.size());
        put16(out, idDirectory + 14, static_cast<uint32_t>(members.size()));
        put32(out, 16 + 8 * t + 4, 0x80000000u | static_cast<uint32_t>(idDirectory));
        for (size_t m = 0; m < members.size(); ++m) {
            // Each resource gets its own language directory with one entry, language 0x409; its
            // second word, at +20, will hold the data entry's offset, so that position is kept in
            // dataEntries.
            size_t languageDirectory = out.size();
            out.resize(out.size() + 16 + 8);
            put16(out, languageDirectory + 14, 1);
            put32(out, idDirectory + 16 + 8 * m, static_cast<uint32_t>(resources[members[m]].id));
            put32(out, idDirectory + 16 + 8 * m + 4, 0x80000000u | static_cast<uint32_t>(languageDirectory));
            put32(out, languageDirectory + 16, 0x409);
            dataEntries[members[m]] = languageDirectory + 20;  // patched below
        }
    }
    // Type names are appended only after every directory so no table moves; "#" types get their
    // number in the entry instead.
    for (size_t t = 0; t < types.size(); ++t) {
        if (types[t][0] == '#') {
            put32(out, 16 + 8 * t, static_cast<uint32_t>(std::stoi(types[t].substr(1))));
            continue;
        }
        size_t name = out.size();
        out.resize(out.size() + 2 + 2 * types[t].size());
        put16(out, name, static_cast<uint32_t>(types[t].size()));
        // A name is a 16-bit length then one 16-bit unit per character, widened from its byte.
        for (size_t c = 0; c < types[t].size(); ++c) put16(out, name + 2 + 2 * c, static_cast<uint8_t>(types[t][c]));
        put32(out, 16 + 8 * t, 0x80000000u | static_cast<uint32_t>(name));
    }
    for (size_t i = 0; i < resources.size(); ++i) {
        // Data entries start on a 4-byte boundary; each 16-byte entry holds the data's RVA and
        // size, and the bytes follow it directly.
        out.resize((out.size() + 3) & ~size_t{3});
        size_t entry = out.size();
        out.resize(out.size() + 16);
        put32(out, dataEntries[i], static_cast<uint32_t>(entry));
        size_t data = out.size();
        out.insert(out.end(), resources[i].bytes.begin(), resources[i].bytes.end());
        put32(out, entry, kResourceRva + static_cast<uint32_t>(data));
        put32(out, entry + 4, static_cast<uint32_t>(resources[i].bytes.size()));
    }
    return out;
}

std::vector<uint8_t> executable(const std::vector<uint8_t>& block0, const std::vector<Resource>& resources) {
    std::vector<uint8_t> rsrc = resourceSection(resources);
    // The PE signature at 0x40, the 20-byte file header after it, then a 224-byte optional header:
    // section headers start at 0x138 and end at 0x188.
    constexpr size_t kPe = 0x40, kOptional = kPe + 24, kSections = kOptional + 224;
    // Block 0 lies at file offset 0x200 and the resources at 0x400, so block0 must be at most 512
    // bytes to leave .rsrc intact.
    constexpr uint32_t kBlock0Raw = 0x200, kRsrcRaw = 0x400;
    std::vector<uint8_t> out(kRsrcRaw + rsrc.size());
    out[0] = 'M';
    out[1] = 'Z';
    // 0x3C holds the offset of the PE signature.
    put32(out, 0x3C, kPe);
    std::memcpy(&out[kPe], "PE\0\0", 4);
    put16(out, kPe + 4, 0x14C);
    // Two sections, then the optional header's size 224 and, at its start, the PE32 magic 0x10B.
    put16(out, kPe + 6, 2);
    put16(out, kPe + 20, 224);
    put16(out, kOptional, 0x10B);
    put32(out, kOptional + 92, 16);
    // 16 data directories; entry 2, at +96+16, gives the resource section's RVA and size.
    put32(out, kOptional + 96 + 16, kResourceRva);
    put32(out, kOptional + 96 + 20, static_cast<uint32_t>(rsrc.size()));
    // Virtual and raw sizes are both the content length, which is what lets .varlo0 read back as
    // exactly block0.
    auto section = [&](size_t at, const char* name, uint32_t size, uint32_t rva, uint32_t raw) {
        std::memcpy(&out[at], name, std::strlen(name));
        put32(out, at + 8, size);
        put32(out, at + 12, rva);
        put32(out, at + 16, size);
        put32(out, at + 20, raw);
    };
    section(kSections, ".varlo0", static_cast<uint32_t>(block0.size()), kSectionAlignment, kBlock0Raw);
    section(kSections + 40, ".rsrc", static_cast<uint32_t>(rsrc.size()), kResourceRva, kRsrcRaw);
    std::copy(block0.begin(), block0.end(), out.begin() + kBlock0Raw);
    std::copy(rsrc.begin(), rsrc.end(), out.begin() + kRsrcRaw);
    return out;
}

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(PeResources, FindsNamedAndNumberedResourcesAndTheBlock0Section) {
    std::vector<uint8_t> block0(70, 0x5A);
    auto file = executable(block0, {{"PATCH", 104, bytes("block one")},
                                    {"PATCH", 105, bytes("block two")},
                                    {"IMG", 401, bytes("picture")},
                                    {"#10", 404, bytes("png")}});
    PeImage image;
    std::string error;
    ASSERT_TRUE(readPeImage(file, image, error)) << error;
    // Named types are found by name and RT_RCDATA by kRtRcdata; an id is looked up only within its
    // own type, so IMG 404 is absent.
    ASSERT_NE(image.findResource("PATCH", 104), nullptr);
    EXPECT_EQ(image.findResource("PATCH", 104)->bytes, bytes("block one"));
    EXPECT_EQ(image.findResource("PATCH", 105)->bytes, bytes("block two"));
    EXPECT_EQ(image.findResource("IMG", 401)->bytes, bytes("picture"));
    EXPECT_EQ(image.findResource(kRtRcdata, 404)->bytes, bytes("png"));
    EXPECT_EQ(image.findResource("IMG", 404), nullptr);
    ASSERT_NE(image.findSection(".varlo0"), nullptr);
    EXPECT_EQ(image.findSection(".varlo0")->bytes, block0);
}

TEST(PeResources, RefusesWhatIsNotAnExecutable) {
    PeImage image;
    std::string error;
    EXPECT_FALSE(readPeImage(bytes("genre = \"texte\"\n"), image, error));
    EXPECT_NE(error.find("pas un programme Windows"), std::string::npos) << error;
    EXPECT_FALSE(readPeImage({}, image, error));
}

TEST(PeResources, EveryTruncationFailsCleanlyOrReadsOnlyWhatIsThere) {
    auto file = executable(std::vector<uint8_t>(70, 1),
                           {{"PATCH", 104, bytes("0123456789")}, {"IMG", 401, bytes("abc")}});
    for (size_t size = 0; size < file.size(); ++size) {
        std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        PeImage image;
        std::string error;
        // Each prefix must be refused with a message or give resources no longer than the prefix,
        // whatever offsets point past its end.
        if (readPeImage(cut, image, error)) {
            for (const PeResource& resource : image.resources) EXPECT_LE(resource.bytes.size(), size);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(PeResources, DirectoryPointingBackAtItselfIsRefused) {
    // Offset 0x400 is .rsrc in the file; 16 + 4 is the first type entry's subdirectory word, and
    // 0x80000000 makes it a subdirectory at offset 0, the root itself.
    auto file = executable(std::vector<uint8_t>(70, 1), {{"IMG", 401, bytes("abc")}});
    // The type entry's subdirectory offset made to point at the root again.
    put32(file, 0x400 + 16 + 4, 0x80000000u);
    PeImage image;
    std::string error;
    EXPECT_FALSE(readPeImage(file, image, error));
    // The refusal names the loop; following the entry would never end.
    EXPECT_NE(error.find("boucle"), std::string::npos) << error;
}

TEST(PeResources, InspectOfAnExecutableGivesTheQuizBack) {
    ScratchFolder folder;
    QuizSource built;
    ASSERT_TRUE(buildQuiz(fourFormatQuiz(), folder / "build", built));
    std::vector<Resource> resources = {{"PATCH", 104, readFile(folder / "build" / "patch104.bin")},
                                       {"PATCH", 105, readFile(folder / "build" / "patch105.bin")}};
    for (const MediaFile& media : built.media) {
        bool png = detectPictureFormat(media.bytes) == PictureFormat::kPng;
        // Packed as the stored quiz expects: PNG files under RT_RCDATA unchanged, other pictures
        // under IMG with nibbles swapped; the bytes match at the end only if reading undoes the
        // swap.
        resources.push_back({png ? "#10" : "IMG", media.resourceId, png ? media.bytes : swapNibbles(media.bytes)});
    }
    // Block 0 from the build folder becomes the .varlo0 section.
    writeFile(folder / "quiz.exe", executable(readFile(folder / "build" / "block0.bin"), resources));

    StoredQuiz stored;
    QuizSource inspected;
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(loadStoredQuizFromExecutable(folder / "quiz.exe", stored, error)) << error;
    ASSERT_TRUE(quizSourceFromStored(stored, inspected, error, notes)) << error;
    // An executable holding the built quiz unchanged leaves no notes.
    EXPECT_TRUE(notes.empty());
    expectSameQuiz(*built.quiz, *inspected.quiz);
    ASSERT_EQ(inspected.media.size(), built.media.size());
    for (size_t i = 0; i < built.media.size(); ++i) EXPECT_EQ(inspected.media[i].bytes, built.media[i].bytes);
}

TEST(PeResources, ExecutableWithoutAQuizIsNamedAsSuch) {
    ScratchFolder folder;
    // Four zero bytes in .varlo0 and no PATCH resources; loading refuses it with a message that it
    // holds no quiz.
    writeFile(folder / "autre.exe", executable(std::vector<uint8_t>(4, 0), {{"IMG", 401, bytes("abc")}}));
    StoredQuiz stored;
    std::string error;
    EXPECT_FALSE(loadStoredQuizFromExecutable(folder / "autre.exe", stored, error));
    EXPECT_NE(error.find("ne contient pas de quiz varlo"), std::string::npos) << error;
}

}  // namespace
}  // namespace varlo::tools::testing
