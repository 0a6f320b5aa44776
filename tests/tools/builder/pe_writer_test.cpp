// The quiz executable writer on player templates laid out here the way GNU ld
// lays out the real one (.text, the ".varlo0" slot, .rsrc, then .reloc), read
// back with the executable reader of `varlo inspect`. The real template is
// filled and run under Wine by the Windows tests.

#include "tools/builder/pe_writer.h"

#include <gtest/gtest.h>

#include "content/block0_slot.h"
#include "tests/tools/builder/builder_test_support.h"
#include "tools/builder/media_format.h"
#include "tools/builder/player_template.h"
#include "tools/builder/quiz_executable.h"

namespace varlo::tools::testing {
namespace {

void put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}
void put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}
uint32_t get32(const std::vector<uint8_t>& in, size_t at) {
    // The top byte is widened before shifting by 24 so the result does not overflow int.
    return in[at] | in[at + 1] << 8 | in[at + 2] << 16 | uint32_t{in[at + 3]} << 24;
}

// Template layout.
constexpr size_t kPe = 0x80, kOptional = kPe + 24, kSectionTable = kOptional + 224;
// kPe 0x80 puts the optional header at 0x98 and the section table at 0x178; four 40-byte headers
// end at 0x218, below the 0x400 given as SizeOfHeaders.
constexpr uint32_t kFileAlignment = 0x200, kSectionAlignment = 0x1000;
// These RVAs hold only while .text and the slot each fit in one 0x1000 page; resourceSection
// computes data RVAs from kResourceRva before image lays the sections out.
constexpr uint32_t kTextRva = 0x1000, kSlotRva = 0x2000, kResourceRva = 0x3000;
// The optional header's checksum field, left zero in the template.
constexpr size_t kChecksumAt = kOptional + 64;

// One resource of the template: type and name each a number or, when the
// text is not empty, a name.
struct TemplateResource {
    // An empty typeName means typeId is the type; an empty name means id is the resource's number.
    std::string typeName;
    uint16_t typeId;
    std::string name;
    uint16_t id;
    uint16_t language;
    std::vector<uint8_t> bytes;
};

// A resource section as windres and ld write one: every entry in its own
// chain of tables (the writer merges nothing here; the reader must cope).
std::vector<uint8_t> resourceSection(const std::vector<TemplateResource>& resources) {
    // Group by type, then by name, preserving order of first appearance.
    struct Key {
        // A type or a name: the string, or the number when the string is empty.
        std::string name;
        uint16_t id;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> types;
    for (const auto& r : resources)
        if (std::find(types.begin(), types.end(), Key{r.typeName, r.typeId}) == types.end())
            types.push_back({r.typeName, r.typeId});
    // Named entries before numbered ones, names by string and numbers ascending; for the template
    // that is TYPELIB, then 3, 5, 10 and 24.
    std::sort(types.begin(), types.end(), [](const Key& a, const Key& b) {
        if (a.name.empty() != b.name.empty()) return !a.name.empty();
        return a.name.empty() ? a.id < b.id : a.name < b.name;
    });
    // The root takes 16 + 8 * 5 = 56 bytes for the template; its header counts named (1) and
    // numbered (4) entries separately at 12 and 14.
    std::vector<uint8_t> out(16 + 8 * types.size());
    size_t namedTypes = std::count_if(types.begin(), types.end(), [](const Key& k) { return !k.name.empty(); });
    put16(out, 12, static_cast<uint32_t>(namedTypes));
    put16(out, 14, static_cast<uint32_t>(types.size() - namedTypes));
    // Names and leaves are laid out after every table, so these lists keep the field to patch once
    // their offset is known.
    std::vector<std::pair<size_t, std::string>> namesToWrite;  // (entry field, name)
    std::vector<std::pair<size_t, size_t>> leavesToWrite;      // (entry target field, resource)
    for (size_t t = 0; t < types.size(); ++t) {
        if (types[t].name.empty())
            put32(out, 16 + 8 * t, types[t].id);
        else
            namesToWrite.push_back({16 + 8 * t, types[t].name});
        // Names within a type keep their order of first appearance and are not sorted.
        std::vector<Key> names;
        for (const auto& r : resources)
            if (Key{r.typeName, r.typeId} == types[t] &&
                std::find(names.begin(), names.end(), Key{r.name, r.id}) == names.end())
                names.push_back({r.name, r.id});
        size_t table = out.size();
        // The type entry points at its name table with the high bit set, marking a subdirectory.
        put32(out, 16 + 8 * t + 4, 0x80000000u | static_cast<uint32_t>(table));
        out.resize(out.size() + 16 + 8 * names.size());
        size_t namedNames = std::count_if(names.begin(), names.end(), [](const Key& k) { return !k.name.empty(); });
        put16(out, table + 12, static_cast<uint32_t>(namedNames));
        put16(out, table + 14, static_cast<uint32_t>(names.size() - namedNames));
        for (size_t n = 0; n < names.size(); ++n) {
            if (names[n].name.empty())
                put32(out, table + 16 + 8 * n, names[n].id);
            else
                namesToWrite.push_back({table + 16 + 8 * n, names[n].name});
            // All resources sharing this type and name become languages of one entry: icon 3/1
            // gets two, 0x409 and 0x40C.
            std::vector<size_t> languages;
            for (size_t i = 0; i < resources.size(); ++i)
                if (Key{resources[i].typeName, resources[i].typeId} == types[t] &&
                    Key{resources[i].name, resources[i].id} == names[n])
                    languages.push_back(i);
            size_t languageTable = out.size();
            put32(out, table + 16 + 8 * n + 4, 0x80000000u | static_cast<uint32_t>(languageTable));
            out.resize(out.size() + 16 + 8 * languages.size());
            put16(out, languageTable + 14, static_cast<uint32_t>(languages.size()));
            for (size_t l = 0; l < languages.size(); ++l) {
                put32(out, languageTable + 16 + 8 * l, resources[languages[l]].language);
                // The leaf's field will receive its data entry's offset, without the high bit.
                leavesToWrite.push_back({languageTable + 16 + 8 * l + 4, languages[l]});
            }
        }
    }
    // Each string becomes a 16-bit length and one 16-bit unit per character byte; its entry field
    // gets the offset with the high bit set.
    for (const auto& [field, name] : namesToWrite) {
        size_t at = out.size();
        out.resize(out.size() + 2 + 2 * name.size());
        put16(out, at, static_cast<uint32_t>(name.size()));
        for (size_t c = 0; c < name.size(); ++c) put16(out, at + 2 + 2 * c, static_cast<uint8_t>(name[c]));
        put32(out, field, 0x80000000u | static_cast<uint32_t>(at));
    }
    for (const auto& [field, index] : leavesToWrite) {
        // Data entries are 4-byte aligned; each holds the data's RVA, kResourceRva plus its
        // offset, and its size, with the bytes right after.
        out.resize((out.size() + 3) & ~size_t{3});
        size_t entry = out.size();
        out.resize(out.size() + 16);
        put32(out, field, static_cast<uint32_t>(entry));
        size_t data = out.size();
        out.insert(out.end(), resources[index].bytes.begin(), resources[index].bytes.end());
        put32(out, entry, kResourceRva + static_cast<uint32_t>(data));
        put32(out, entry + 4, static_cast<uint32_t>(resources[index].bytes.size()));
    }
    return out;
}

uint32_t alignUp(size_t value, uint32_t alignment) {
    // Rounds up to a multiple: alignUp(5000, 0x200) is (5511 / 512) * 512 = 5120, and a multiple
    // stays as it is.
    return static_cast<uint32_t>((value + alignment - 1) / alignment * alignment);
}

struct TemplateSection {
    std::string name;
    std::vector<uint8_t> bytes;
};

// A PE32 executable with the given sections one after the other from RVA
// 0x1000; `resourceIndex` names the .rsrc one and `relocationIndex` .reloc.
std::vector<uint8_t> image(const std::vector<TemplateSection>& sections, uint16_t machine = 0x14C) {
    // The headers fill the first 0x400 bytes; sections then follow one another in the file and in
    // memory from RVA 0x1000.
    uint32_t raw = 0x400, rva = kSectionAlignment;
    std::vector<uint8_t> out(raw);
    out[0] = 'M';
    out[1] = 'Z';
    put32(out, 0x3C, kPe);
    std::memcpy(&out[kPe], "PE\0\0", 4);
    // Machine 0x14C, which the 64-bit case replaces with 0x8664 along with the 0x10B magic.
    put16(out, kPe + 4, machine);
    put16(out, kPe + 6, static_cast<uint32_t>(sections.size()));
    put16(out, kPe + 20, 224);
    put16(out, kOptional, 0x10B);
    // Section alignment 0x1000 and file alignment 0x200, the steps used for rva and raw below.
    put32(out, kOptional + 32, kSectionAlignment);
    put32(out, kOptional + 36, kFileAlignment);
    put32(out, kOptional + 60, raw);  // SizeOfHeaders
    // 16 data directories; the section's name decides whether it fills entry 2 (.rsrc, at +96+16)
    // or entry 5 (.reloc, at +96+40).
    put32(out, kOptional + 92, 16);
    for (size_t i = 0; i < sections.size(); ++i) {
        const TemplateSection& s = sections[i];
        size_t header = kSectionTable + 40 * i;
        std::memcpy(&out[header], s.name.data(), s.name.size());
        // Virtual size is the exact length; raw size rounds up to a file block, so "code" has 4
        // and 0x200.
        put32(out, header + 8, static_cast<uint32_t>(s.bytes.size()));
        put32(out, header + 12, rva);
        put32(out, header + 16, alignUp(s.bytes.size(), kFileAlignment));
        put32(out, header + 20, raw);
        if (s.name == ".rsrc") {
            put32(out, kOptional + 96 + 16, rva);
            put32(out, kOptional + 96 + 20, static_cast<uint32_t>(s.bytes.size()));
        }
        if (s.name == ".reloc") {
            put32(out, kOptional + 96 + 40, rva);
            put32(out, kOptional + 96 + 44, static_cast<uint32_t>(s.bytes.size()));
        }
        out.insert(out.end(), s.bytes.begin(), s.bytes.end());
        // Padding to the raw size puts the next section at raw; rva moves by whole pages, so with
        // a small .text and slot the resources land at kResourceRva.
        out.resize(raw + alignUp(s.bytes.size(), kFileAlignment));
        raw += alignUp(s.bytes.size(), kFileAlignment);
        rva += alignUp(s.bytes.size(), kSectionAlignment);
    }
    // SizeOfImage is the first RVA past the last section.
    put32(out, kOptional + 56, rva);  // SizeOfImage
    return out;
}

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> slotText() {
    const char text[] = VARLO_BLOCK0_SLOT_TEXT;
    // sizeof counts the array's closing NUL, so the slot holds the text and its terminator.
    return {text, text + sizeof text};
}

// The template's own resources: a dialog, an icon in two languages, a
// resource named by a string, and a type named by a string.
const std::vector<TemplateResource> kTemplateResources = {
    {"", 5, "", 1001, 0x409, bytes("dialog 1001")},     {"", 3, "", 1, 0x409, bytes("icon, English")},
    {"", 3, "", 1, 0x40C, bytes("icon, French")},       {"", 24, "", 1, 0x409, bytes("<assembly/>")},
    {"", 10, "NAMED", 0, 0x409, bytes("named rcdata")}, {"TYPELIB", 0, "", 1, 0x409, bytes("type library")},
};

// Sections in a template's order: code, the block 0 slot, resources, relocations; passing other
// slot bytes stands for a template that no longer holds the slot text.
std::vector<TemplateSection> templateSections(std::vector<uint8_t> slot = slotText()) {
    return {{".text", bytes("code")},
            {".varlo0", std::move(slot)},
            {".rsrc", resourceSection(kTemplateResources)},
            {".reloc", bytes("relocation blocks")}};
}

// Rebuilt on each call, so a test can damage its copy without touching others.
std::vector<uint8_t> playerTemplate() { return image(templateSections()); }

// PATCH blocks, two IMG pictures and one RT_RCDATA given by number; the 5000-byte picture pushes
// the resources past one page.
const std::vector<PeResource> kQuizResources = {
    {"PATCH", 0, 104, bytes("block one")},
    {"PATCH", 0, 105, bytes("block two, longer")},
    {"IMG", 0, 401, std::vector<uint8_t>(5000, 0xC3)},
    {"IMG", 0, 10401, bytes("second picture")},
    {"", kRtRcdata, 402, bytes("\x89PNG...")},
};

// 70 bytes; a block 0 one byte shorter is refused (see AResourceTheTemplateAlreadyHasIsRefused).
std::vector<uint8_t> block0() { return std::vector<uint8_t>(70, 0x5A); }

struct SectionHeader {
    std::string name;
    uint32_t virtualSize, rva, rawSize, raw;
};

std::vector<SectionHeader> sectionsOf(const std::vector<uint8_t>& file) {
    std::vector<SectionHeader> out;
    // The section count at kPe + 6, then one 40-byte header each; names take up to 8 bytes and
    // stop at the first NUL.
    for (size_t i = 0; i < (file[kPe + 6] | file[kPe + 7] << 8); ++i) {
        size_t at = kSectionTable + 40 * i;
        out.push_back({std::string(reinterpret_cast<const char*>(&file[at]),
                                   strnlen(reinterpret_cast<const char*>(&file[at]), 8)),
                       get32(file, at + 8), get32(file, at + 12), get32(file, at + 16), get32(file, at + 20)});
    }
    return out;
}

TEST(PeWriter, FilledTemplateHoldsItsOwnResourcesTheQuizsAndBlock0) {
    std::vector<uint8_t> exe;
    std::string error;
    ASSERT_TRUE(fillPlayerTemplate(playerTemplate(), kQuizResources, block0(), exe, error)) << error;

    PeImage image;
    ASSERT_TRUE(readPeImage(exe, image, error)) << error;
    for (const PeResource& added : kQuizResources) {
        // Each quiz resource is looked up the way it was given, by number when its typeName is
        // empty.
        const PeResource* found = added.typeName.empty() ? image.findResource(added.typeId, added.id)
                                                         : image.findResource(added.typeName, added.id);
        ASSERT_NE(found, nullptr) << added.typeName << " " << added.id;
        EXPECT_EQ(found->bytes, added.bytes) << added.typeName << " " << added.id;
    }
    // Numbered and named resources of the template survive the merge beside the quiz's.
    EXPECT_EQ(image.findResource(5, 1001)->bytes, bytes("dialog 1001"));
    EXPECT_EQ(image.findResource(24, 1)->bytes, bytes("<assembly/>"));
    EXPECT_EQ(image.findResource("TYPELIB", 1)->bytes, bytes("type library"));
    ASSERT_NE(image.findSection(".varlo0"), nullptr);
    // The slot is compared over its first 70 bytes only, where block 0 must be.
    EXPECT_EQ(std::vector<uint8_t>(image.findSection(".varlo0")->bytes.begin(),
                                   image.findSection(".varlo0")->bytes.begin() + 70),
              block0());
    // The relocations moved after the grown resources, bytes unchanged.
    ASSERT_NE(image.findSection(".reloc"), nullptr);
    EXPECT_EQ(image.findSection(".reloc")->bytes, bytes("relocation blocks"));
}

TEST(PeWriter, HeadersDescribeTheNewLayout) {
    std::vector<uint8_t> exe;
    std::string error;
    ASSERT_TRUE(fillPlayerTemplate(playerTemplate(), kQuizResources, block0(), exe, error)) << error;
    std::vector<SectionHeader> sections = sectionsOf(exe);
    ASSERT_EQ(sections.size(), 4u);
    // Sections must be contiguous: each raw offset follows the previous raw extent and each RVA
    // the previous virtual extent rounded to a page.
    uint32_t nextRaw = 0x400, nextRva = kSectionAlignment;
    for (const SectionHeader& s : sections) {
        EXPECT_EQ(s.raw, nextRaw) << s.name;
        EXPECT_EQ(s.rva, nextRva) << s.name;
        EXPECT_EQ(s.rawSize % kFileAlignment, 0u) << s.name;
        EXPECT_GE(s.rawSize, s.virtualSize) << s.name;
        nextRaw = s.raw + s.rawSize;
        nextRva = alignUp(s.rva + s.virtualSize, kSectionAlignment);
    }
    // The file ends at the last section's raw end, with nothing after it.
    EXPECT_EQ(exe.size(), nextRaw);
    EXPECT_EQ(get32(exe, kOptional + 56), nextRva);               // SizeOfImage
    EXPECT_EQ(get32(exe, kOptional + 96 + 16), sections[2].rva);  // resource directory
    EXPECT_EQ(get32(exe, kOptional + 96 + 20), sections[2].virtualSize);
    EXPECT_EQ(get32(exe, kOptional + 96 + 40), sections[3].rva);  // relocations
    // The 5000-byte picture alone exceeds 0x1000, so .reloc must sit above 0x4000.
    EXPECT_GT(sections[3].rva, kResourceRva + 0x1000);            // the resources outgrew one page
    // The stored checksum equals the one computed with its own field skipped, and is never left at
    // zero.
    EXPECT_EQ(get32(exe, kChecksumAt), peChecksum(exe, kChecksumAt));
    EXPECT_NE(get32(exe, kChecksumAt), 0u);
    // Headers and the sections before the resources are the template's.
    std::vector<uint8_t> original = playerTemplate();
    // 0x400 to 0x600 is .text's file block, which must be copied unchanged.
    EXPECT_TRUE(std::equal(original.begin() + 0x400, original.begin() + 0x600, exe.begin() + 0x400));
}

TEST(PeWriter, ChecksumIsTheKnownSumOfWordsPlusLength) {
    // Words 0x0201 and 0x0403 (the checksum field at 4..7 skipped) and an odd last byte 0x05.
    std::vector<uint8_t> file = {1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 5};
    // 0x0201 + 0x0403 + 0x05 = 0x0609, plus the file length 9, gives 0x0612.
    EXPECT_EQ(peChecksum(file, 4), 0x0201u + 0x0403u + 0x05u + 9u);
    std::vector<uint8_t> carries(8, 0xFF);
    // Four 0xFFFF words sum to 0x3FFFC; folding the carry gives 0xFFFC + 3 = 0xFFFF, then the
    // length 8 is added; offset 100 lies past the file, so no word is skipped.
    EXPECT_EQ(peChecksum(carries, 100), 0xFFFFu + 8u);  // 4 x 0xFFFF folds back to 0xFFFF
}

TEST(PeWriter, RefusesTemplatesThatAreNotEmptyPlayers) {
    // Each damaged template changes one thing: 64-bit machine and magic, block 0 in place of the
    // slot text, the slot text also in .text, no slot, a section after .rsrc, 64 bytes past the
    // last section, or a nonzero directory at +96+32.
    auto sixtyFourBit = playerTemplate();
    put16(sixtyFourBit, kPe + 4, 0x8664);
    put16(sixtyFourBit, kOptional, 0x20B);
    auto filled = templateSections(block0());
    auto twoSlots = templateSections();
    twoSlots[0].bytes = slotText();
    auto noSlot = templateSections();
    noSlot.erase(noSlot.begin() + 1);
    auto sectionAfterResources = templateSections();
    sectionAfterResources.push_back({".data", bytes("data")});
    auto withSymbols = playerTemplate();
    withSymbols.insert(withSymbols.end(), 64, 0x11);
    auto signedTemplate = playerTemplate();
    put32(signedTemplate, kOptional + 96 + 32, 0x5000);
    put32(signedTemplate, kOptional + 96 + 36, 0x100);
    std::string text = "[quiz]\ntitre = \"pas un programme\"\n";

    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* message;
    };
    const Case cases[] = {
        {"not an executable", bytes(text), "pas un programme Windows"},
        {"empty", {}, "pas un programme Windows"},
        {"64-bit", sixtyFourBit, "64 bits"},
        {"already holds a quiz", image(filled), "contient d\xC3\xA9j\xC3\xA0 un quiz"},
        {"slot text twice", image(twoSlots), "plusieurs emplacements"},
        {"foreign: no slot", image(noSlot), "pas d'emplacement"},
        {"a section after the resources", image(sectionAfterResources), "suit les ressources"},
        {"bytes after the last section", withSymbols, "apr\xC3\xA8s la derni\xC3\xA8re section"},
        {"signed", signedTemplate, "sign\xC3\xA9"},
    };
    for (const Case& c : cases) {
        // exe starts non-empty to show that a refusal clears it; every message also names the
        // template ("mod\xC3\xA8le").
        std::vector<uint8_t> exe = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(fillPlayerTemplate(c.file, kQuizResources, block0(), exe, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("mod\xC3\xA8le"), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(exe.empty()) << c.what;
    }
}

TEST(PeWriter, EveryTruncationOfTheTemplateIsRefused) {
    std::vector<uint8_t> whole = playerTemplate();
    // Every cut through the headers, then every seventh byte: 0x400, 0x407, 0x40E and on.
    for (size_t size = 0; size < whole.size(); size += size < 0x400 ? 1 : 7) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        std::vector<uint8_t> exe;
        std::string error;
        EXPECT_FALSE(fillPlayerTemplate(cut, kQuizResources, block0(), exe, error)) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
}

TEST(PeWriter, DamagedResourceDirectoriesAreRefused) {
    // With .text and the slot under 0x200 bytes each, .rsrc starts at 0x800 in the file.
    size_t rsrc = 0x400 + 2 * kFileAlignment;  // .text and .varlo0 take one file block each
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // The root's first entry pointed at the root, past the section end, or at offset 0x10 without
    // the high bit, a leaf where a table belongs; or a root claiming 0xFFFF numbered entries.
    const Case cases[] = {
        {"type table points back at the root", rsrc + 16 + 4, 0x80000000u},
        {"type table beyond the section", rsrc + 16 + 4, 0x80000000u | 0x7FFFFF},
        {"huge entry count", rsrc + 14, 0xFFFF},
        {"data where a table belongs", rsrc + 16 + 4, 0x10},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = playerTemplate();
        // The count field is 16 bits; the other cases replace a whole 32-bit entry word.
        if (c.at == rsrc + 14)
            put16(file, c.at, c.value);
        else
            put32(file, c.at, c.value);
        std::vector<uint8_t> exe;
        std::string error;
        EXPECT_FALSE(fillPlayerTemplate(file, kQuizResources, block0(), exe, error)) << c.what;
        // Every case is refused with the same damage message, matched by a fragment.
        EXPECT_NE(error.find("abim"), std::string::npos) << c.what << ": " << error;
    }
}

TEST(PeWriter, AResourceTheTemplateAlreadyHasIsRefused) {
    std::vector<uint8_t> exe;
    std::string error;
    // Type 5 id 1001 already exists in the template as a dialog, so adding it is refused with a
    // message naming 1001.
    EXPECT_FALSE(fillPlayerTemplate(playerTemplate(), {{"", 5, 1001, bytes("another dialog")}}, block0(), exe, error));
    EXPECT_NE(error.find("1001"), std::string::npos) << error;
    EXPECT_FALSE(fillPlayerTemplate(playerTemplate(), kQuizResources, std::vector<uint8_t>(69), exe, error));
}

// The same source through the executable and through the folder reads back
// as the same quiz with the same media.
TEST(PeWriter, QuizExecutableReadsBackAsTheFolderBuild) {
    ScratchFolder folder;
    QuizSource built;
    ASSERT_TRUE(buildQuiz(fourFormatQuiz(), folder / "build", built));
    std::vector<uint8_t> exe;
    std::string error;
    // Blocks, printed sources, media names and media bytes read back from the executable must
    // match those from the build folder, with no notes.
    ASSERT_TRUE(makeQuizExecutable(built, playerTemplate(), exe, error)) << error;
    ASSERT_TRUE(writeFileWhole(folder / "quiz.exe", exe, error)) << error;

    StoredQuiz fromExe, fromFolder;
    ASSERT_TRUE(loadStoredQuizFromExecutable(folder / "quiz.exe", fromExe, error)) << error;
    ASSERT_TRUE(loadStoredQuizFromFolder(folder / "build", fromFolder, error)) << error;
    EXPECT_EQ(fromExe.block0, fromFolder.block0);
    EXPECT_EQ(fromExe.block1, fromFolder.block1);
    EXPECT_EQ(fromExe.block2, fromFolder.block2);
    QuizSource a, b;
    std::vector<std::string> notes;
    ASSERT_TRUE(quizSourceFromStored(fromExe, a, error, notes)) << error;
    ASSERT_TRUE(quizSourceFromStored(fromFolder, b, error, notes)) << error;
    EXPECT_EQ(printQuizSource(a), printQuizSource(b));
    ASSERT_EQ(a.media.size(), b.media.size());
    for (size_t i = 0; i < a.media.size(); ++i) {
        EXPECT_EQ(a.media[i].name, b.media[i].name);
        EXPECT_EQ(a.media[i].bytes, b.media[i].bytes);
    }
    EXPECT_TRUE(notes.empty());
}

TEST(PeWriter, WholeFileWriteLeavesNothingWhenItCannotFinish) {
    ScratchFolder folder;
    std::string error;
    writeFile(folder / "quiz.exe", std::string("earlier quiz"));
    // An existing file is replaced whole and no temporary is left beside it.
    ASSERT_TRUE(writeFileWhole(folder / "quiz.exe", bytes("new quiz"), error)) << error;
    EXPECT_EQ(readFile(folder / "quiz.exe"), bytes("new quiz"));
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"quiz.exe"});
    // A folder in the way of the target: the rename fails, the temporary goes.
    fs::create_directories(folder / "dossier.exe" / "plein");
    // With a non-empty folder as target the rename cannot happen; the call fails and only the two
    // earlier entries remain.
    EXPECT_FALSE(writeFileWhole(folder / "dossier.exe", bytes("new quiz"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"dossier.exe", "quiz.exe"}));
    // A missing parent folder is reported and not created.
    EXPECT_FALSE(writeFileWhole(folder / "absent" / "quiz.exe", bytes("new quiz"), error));
    EXPECT_FALSE(fs::exists(folder / "absent"));
}

TEST(PeWriter, NamedTemplateIsReadAndAMissingOneNamed) {
    ScratchFolder folder;
    writeFile(folder / "lecteur.exe", playerTemplate());
    std::vector<uint8_t> read;
    std::string error;
    // The template is read byte for byte; a missing file's error names its path.
    ASSERT_TRUE(loadPlayerTemplate(folder / "lecteur.exe", read, error)) << error;
    EXPECT_EQ(read, playerTemplate());
    EXPECT_FALSE(loadPlayerTemplate(folder / "absent.exe", read, error));
    EXPECT_NE(error.find("absent.exe"), std::string::npos) << error;
}

}  // namespace
}  // namespace varlo::tools::testing
