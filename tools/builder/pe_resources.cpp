/*
 * Reads a Windows PE executable held in memory into a PeImage. It copies the bytes of each section
 * whose raw data lies in the file, then walks the resource directory three levels deep (type, id,
 * language). Under each integer id it copies the data of the first language only. readPeImage
 * builds a PeParser over the caller's image and error string. parse reads the headers and fills
 * the section list, which fileOffset then uses to map RVAs to file offsets, so the resource walk
 * must come after it. Reader's u16 and u32 give zero for any read that would pass the end. The
 * entry counter and the two byte budgets bound the work for any input. On failure readPeImage
 * resets the image, so no partial result is returned.
 */
#include "tools/builder/pe_resources.h"

#include <algorithm>

#include "tools/builder/pe_layout.h"

namespace varlo::tools {
namespace {

using namespace pe;

// A PE32+ optional header has its data directories 112 bytes in; parse picks this offset or
// kPe32DirectoriesAt by the magic number.
constexpr size_t kPe32PlusDirectoriesAt = 112;
// Limits far above any quiz (about 200 resources, 10 sections): a crafted
// file cannot make the reader walk or copy without end.
constexpr int kMaxSections = 96;  // the Windows loader's own limit
constexpr size_t kMaxResources = 2048;
// Counts entries over the whole walk, not per table, because tables may point at shared subtables
// and each visit is counted again.
constexpr size_t kMaxDirectoryEntriesWalked = 65536;
constexpr char kTooManySections[] = "trop de sections (plus de 96) : ce n'est pas un quiz varlo";
constexpr char kTooManyResources[] = "trop de ressources (plus de 2048) : ce n'est pas un quiz varlo";
constexpr char kDirectoryTooLarge[] =
    "r\xC3\xA9pertoire de ressources d\xC3\xA9mesur\xC3\xA9 : ce n'est pas un quiz varlo";
constexpr char kOverlapping[] =
    "des ressources ou des sections se chevauchent (plus d'octets que le fichier n'en a) : fichier abim\xC3\xA9";

// A little-endian view of the file whose u16 and u32 turn an out-of-range read into zero instead
// of an access past the end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> file) : file_(file) {}

    // Testing at first and then comparing size with the room left never overflows, as at + size
    // could. For example, with a 100-byte file, at 98 and size 4 gives 4 <= 2, which is false.
    bool has(size_t at, size_t size) const { return at <= file_.size() && size <= file_.size() - at; }
    uint16_t u16(size_t at) const { return has(at, 2) ? static_cast<uint16_t>(file_[at] | file_[at + 1] << 8) : 0; }
    uint32_t u32(size_t at) const {
        return has(at, 4) ? uint32_t{file_[at]} | uint32_t{file_[at + 1]} << 8 | uint32_t{file_[at + 2]} << 16 |
                                uint32_t{file_[at + 3]} << 24
                          : 0;
    }
    // Does no check of its own: callers first call has or get the offset from fileOffset, which
    // checks the range.
    std::span<const uint8_t> bytes(size_t at, size_t size) const { return file_.subspan(at, size); }

private:
    std::span<const uint8_t> file_;
};

// The four numbers are read, in this order, from offsets 8, 12, 16 and 20 of a section header.
struct SectionHeader {
    std::string name;
    uint32_t virtualSize, virtualAddress, rawSize, rawOffset;
};

class PeParser {
public:
    // Both budgets start at the file's size and are spent separately, one by section copies and
    // one by resource copies.
    PeParser(std::span<const uint8_t> file, PeImage& image, std::string& error)
        : reader_(file), image_(image), error_(error), sectionBudget_(file.size()), resourceBudget_(file.size()) {}

    bool parse();

private:
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }
    std::optional<size_t> fileOffset(uint32_t rva, uint32_t size) const;
    bool readDirectory(size_t root, size_t at, int depth, std::string typeName, int typeId, int id);
    std::string resourceName(size_t root, uint32_t offset) const;

    // The sections copied, and the resources copied, each stay within the
    // file's size: overlapping ones cannot multiply it.
    static bool spend(size_t& budget, size_t size) {
        // With a 1000-byte file, copies of 600 and then 600 bytes fail on the second, though each
        // alone fits.
        if (size > budget) return false;
        budget -= size;
        return true;
    }

    Reader reader_;
    PeImage& image_;
    std::string& error_;
    std::vector<SectionHeader> sections_;
    // Shared by every recursive readDirectory call, so one parse never walks more than
    // kMaxDirectoryEntriesWalked entries in all.
    size_t entriesWalked_ = 0;
    size_t sectionBudget_ = 0;
    size_t resourceBudget_ = 0;
};

// Finds the first section whose address range (the larger of its virtual and raw sizes) holds rva,
// then demands that the whole range lies in that section's raw data and in the file. For example,
// with a section at 0x1000, raw size 0x200 and raw offset 0x600, rva 0x1100 and size 0x10 give
// 0x700. rva 0x1300 is inside the section but past its raw data, so the result is nullopt, and no
// later section is tried.
std::optional<size_t> PeParser::fileOffset(uint32_t rva, uint32_t size) const {
    for (const SectionHeader& section : sections_) {
        uint32_t span = std::max(section.virtualSize, section.rawSize);
        if (rva >= section.virtualAddress && rva - section.virtualAddress < span) {
            uint32_t delta = rva - section.virtualAddress;
            // delta is compared with rawSize first, so rawSize - delta cannot wrap below zero.
            if (delta > section.rawSize || size > section.rawSize - delta) return std::nullopt;
            size_t at = size_t{section.rawOffset} + delta;
            if (!reader_.has(at, size)) return std::nullopt;
            return at;
        }
    }
    return std::nullopt;
}

// Reads a UTF-16 string stored as a 16-bit length followed by that many units, at offset from the
// root. Units from 0x80 up become '?' and ASCII lower case becomes upper case, so names compare as
// PeResource::typeName expects. The loop stops early at the end of the file, and a zero length
// gives an empty name.
std::string PeParser::resourceName(size_t root, uint32_t offset) const {
    size_t at = root + offset;
    uint16_t length = reader_.u16(at);
    std::string name;
    for (uint16_t i = 0; i < length && reader_.has(at + 2 + 2u * i, 2); ++i) {
        uint16_t unit = reader_.u16(at + 2 + 2u * i);
        char c = unit < 0x80 ? static_cast<char>(unit) : '?';
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        name += c;
    }
    return name;
}

// depth 0: types, 1: ids, 2: languages (the first one is taken).
bool PeParser::readDirectory(size_t root, size_t at, int depth, std::string typeName, int typeId, int id) {
    // Language tables are the last level, so a fourth level is refused before any read.
    if (depth > 2 || !reader_.has(at, kDirectoryHeaderSize))
        return fail("r\xC3\xA9pertoire de ressources abim\xC3\xA9");
    // The header holds the count of named entries at offset 12 and of numbered entries at 14; the
    // entries follow the header, named ones first.
    int entries = reader_.u16(at + 12) + reader_.u16(at + 14);
    if (entries > kMaxEntriesPerDirectory) return fail("r\xC3\xA9pertoire de ressources abim\xC3\xA9");
    for (int i = 0; i < entries; ++i) {
        // Checked before each entry, so shared subtables cannot make the total walk grow without
        // bound.
        if (++entriesWalked_ > kMaxDirectoryEntriesWalked) return fail(kDirectoryTooLarge);
        size_t entry = at + kDirectoryHeaderSize + kDirectoryEntrySize * static_cast<size_t>(i);
        if (!reader_.has(entry, kDirectoryEntrySize)) return fail("r\xC3\xA9pertoire de ressources tronqu\xC3\xA9");
        uint32_t name = reader_.u32(entry), target = reader_.u32(entry + 4);
        // The high bit of the name field marks a string name, whose offset (the remaining bits) is
        // counted from the root.
        bool named = name & kHighBit;
        // Each entry inherits the type and id of its parents and overrides only the field for its
        // own level.
        std::string entryTypeName = typeName;
        int entryTypeId = typeId, entryId = id;
        if (depth == 0) {
            // A named type keeps its name with typeId 0, and a numbered one has an empty name; the
            // two findResource overloads rely on this split.
            entryTypeName = named ? resourceName(root, name & ~kHighBit) : "";
            entryTypeId = named ? 0 : static_cast<int>(name & 0xFFFF);
        } else if (depth == 1) {
            if (named) continue;  // resources named by a string are not ours
            entryId = static_cast<int>(name & 0xFFFF);
        }
        // In the target field the high bit marks a subtable; without it, the value is the offset
        // of a data entry, both counted from the root.
        if (target & kHighBit) {
            if (depth == 2) return fail("r\xC3\xA9pertoire de ressources trop profond");
            size_t below = root + (target & ~kHighBit);
            // A subtable must lie after its parent table, so no chain of tables can come back to
            // one already being read.
            if (below <= at) return fail("r\xC3\xA9pertoire de ressources en boucle");
            if (!readDirectory(root, below, depth + 1, entryTypeName, entryTypeId, entryId)) return false;
        } else {
            if (depth != 2)
                return fail("ressource mal plac\xC3\xA9"
                            "e dans le r\xC3\xA9pertoire");
            size_t data = root + target;
            if (!reader_.has(data, kDataEntrySize))
                return fail("ressource tronqu\xC3\xA9"
                            "e");
            // A data entry starts with the data's RVA and then its size.
            uint32_t rva = reader_.u32(data), size = reader_.u32(data + 4);
            std::optional<size_t> offset = fileOffset(rva, size);
            if (!offset) return fail("ressource " + std::to_string(entryId) + " hors du fichier");
            if (image_.resources.size() >= kMaxResources) return fail(kTooManyResources);
            // Checked after the count limit and before the copy, so overlapping data entries
            // cannot copy more in total than the file holds.
            if (!spend(resourceBudget_, size)) return fail(kOverlapping);
            auto bytes = reader_.bytes(*offset, size);
            image_.resources.push_back({entryTypeName, entryTypeId, entryId, {bytes.begin(), bytes.end()}});
            // Returning here ends the language table after its first data entry, so the other
            // languages of the id are never read.
            return true;  // first language only
        }
    }
    return true;
}

bool PeParser::parse() {
    if (reader_.u16(0) != 0x5A4D) return fail("ce n'est pas un programme Windows (pas d'en-t\xC3\xAAte MZ)");
    // Offset of the PE header, read from the DOS header; it is used only after the has check
    // below.
    size_t pe = reader_.u32(kPeHeaderOffsetAt);
    if (!reader_.has(pe, 4 + kCoffHeaderSize) || reader_.u32(pe) != 0x00004550)
        return fail("ce n'est pas un programme Windows (pas d'en-t\xC3\xAAte PE)");
    size_t coff = pe + 4;
    // The section count is at offset 2 of the COFF header, and the optional header's size is at
    // 16.
    int sectionCount = reader_.u16(coff + 2);
    if (sectionCount > kMaxSections) return fail(kTooManySections);
    size_t optionalSize = reader_.u16(coff + 16);
    size_t optional = coff + kCoffHeaderSize;
    uint16_t magic = reader_.u16(optional);
    if (magic != kPe32Magic && magic != kPe32PlusMagic) return fail("en-t\xC3\xAAte optionnel PE inconnu");
    size_t directories = optional + (magic == kPe32Magic ? kPe32DirectoriesAt : kPe32PlusDirectoriesAt);
    // The number of data directories is the dword just before the first directory.
    uint32_t directoryCount = reader_.u32(directories - 4);
    // The section table follows the optional header at its declared size, which may differ from
    // the standard one.
    size_t sectionTable = optional + optionalSize;
    for (int i = 0; i < sectionCount; ++i) {
        size_t at = sectionTable + kSectionHeaderSize * static_cast<size_t>(i);
        if (!reader_.has(at, kSectionHeaderSize))
            return fail("table des sections tronqu\xC3\xA9"
                        "e");
        auto nameBytes = reader_.bytes(at, 8);
        std::string name(nameBytes.begin(), std::find(nameBytes.begin(), nameBytes.end(), uint8_t{0}));
        sections_.push_back(
            {name, reader_.u32(at + 8), reader_.u32(at + 12), reader_.u32(at + 16), reader_.u32(at + 20)});
        const SectionHeader& section = sections_.back();
        // Copies the smaller of the raw and virtual sizes, and a zero virtual size means the raw
        // size. For example, raw 0x400 and virtual 0x312 give 0x312 bytes. A section whose data
        // lies outside the file is still kept in sections_ for RVA mapping but is not copied out.
        uint32_t size = std::min(section.rawSize, section.virtualSize ? section.virtualSize : section.rawSize);
        if (reader_.has(section.rawOffset, size)) {
            if (!spend(sectionBudget_, size)) return fail(kOverlapping);
            auto bytes = reader_.bytes(section.rawOffset, size);
            image_.sections.push_back({name, {bytes.begin(), bytes.end()}});
        }
    }
    // A file with no resource directory slot, or a zero RVA or size there, parses with no
    // resources.
    if (directoryCount <= kResourceDirectory) return true;
    // Each directory slot is 8 bytes: an RVA, then a size.
    size_t entry = directories + 8 * kResourceDirectory;
    uint32_t rva = reader_.u32(entry), size = reader_.u32(entry + 4);
    if (!rva || !size) return true;
    // Only the root header must map into a section; the later tables and entries are checked
    // against the file as they are read.
    std::optional<size_t> root = fileOffset(rva, kDirectoryHeaderSize);
    if (!root) return fail("r\xC3\xA9pertoire de ressources hors du fichier");
    return readDirectory(*root, *root, 0, "", 0, 0);
}

}  // namespace

// Looks only among named types and returns the first match in parse order; the empty test keeps a
// numbered type from matching an empty name.
const PeResource* PeImage::findResource(std::string_view typeName, int id) const {
    for (const PeResource& resource : resources)
        if (!resource.typeName.empty() && resource.typeName == typeName && resource.id == id) return &resource;
    return nullptr;
}

// Looks only among numbered types, so a named type whose typeId is 0 is never returned here.
const PeResource* PeImage::findResource(int typeId, int id) const {
    for (const PeResource& resource : resources)
        if (resource.typeName.empty() && resource.typeId == typeId && resource.id == id) return &resource;
    return nullptr;
}

const PeImage::Section* PeImage::findSection(std::string_view name) const {
    for (const Section& section : sections)
        if (section.name == name) return &section;
    return nullptr;
}

bool readPeImage(std::span<const uint8_t> file, PeImage& image, std::string& error) {
    // Cleared before parsing, so nothing from an earlier call mixes with the new result.
    image = PeImage{};
    PeParser parser(file, image, error);
    if (!parser.parse()) {
        image = PeImage{};  // nothing half-read is handed out
        return false;
    }
    return true;
}

}  // namespace varlo::tools
