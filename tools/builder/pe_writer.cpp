/*
 * Builds a player executable from an empty 32-bit PE template, adding the caller's resources and
 * block 0. fillPlayerTemplate first runs TemplateReader. It accepts the template only if its
 * headers, alignments and section order allow the resource section to be rebuilt at a new size. It
 * also finds the one block 0 slot and reads the template's own resources into a map. The added
 * resources are merged into that map, layOutTree writes it out as a new .rsrc section at the same
 * RVA, and any .reloc section after it is moved in both file and address space. Section headers,
 * sizes and directory entries are rewritten, block 0 goes into its slot, and peChecksum runs last
 * because every earlier write changes the bytes it sums.
 */
#include "tools/builder/pe_writer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <variant>

#include "content/block0_slot.h"
#include "tools/builder/pe_layout.h"

namespace varlo::tools {
namespace {

using namespace pe;

// readHeaders accepts this machine type, and also a zero.
constexpr uint16_t kI386Machine = 0x014C;
// Offsets within the PE32 optional header, like the ones below it.
constexpr size_t kChecksumAt = 64;  // in the optional header
constexpr size_t kSizeOfImageAt = 56;
constexpr size_t kSizeOfHeadersAt = 60;
constexpr size_t kSizeOfInitializedDataAt = 8;
constexpr size_t kSectionAlignmentAt = 32;
constexpr size_t kFileAlignmentAt = 36;
constexpr uint32_t kCertificateDirectory = 4;
constexpr uint32_t kRelocationDirectory = 5;
// Each resource's data, and the start of the data area, begin at a multiple of 8 bytes.
constexpr size_t kResourceDataAlignment = 8;
// Bounds the entries read over the whole template tree, counted in entriesRead_.
constexpr size_t kMaxEntriesInTree = 65536;
constexpr size_t kMaxNameLength = 256;                         // resource type and name strings are short words
constexpr size_t kBlock0Size = sizeof VARLO_BLOCK0_SLOT_TEXT;  // the stored block 0: 70 bytes
constexpr char kResourceSection[] = ".rsrc";
constexpr char kRelocationSection[] = ".reloc";

const std::string kNotOurs = "ce fichier n'est pas un mod\xC3\xA8le de lecteur varlo";

// These reads do no bounds check: callers use them only where has or an earlier header check has
// covered the range.
uint16_t u16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t u32(std::span<const uint8_t> b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}
// Takes a 32-bit value and stores only its low 16 bits.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
// Rounds up to a multiple of a nonzero alignment. For example, alignUp(0x1234, 0x1000) gives
// 0x2000, and a value already aligned stays the same.
uint64_t alignUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }
size_t alignSize(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }
// Zero is excluded. For example, 0x200 passes and 0x300 fails.
bool isPowerOfTwo(uint32_t value) { return value && !(value & (value - 1)); }

// A resource directory entry's name: a number, or a UTF-16 string.
using EntryName = std::variant<uint16_t, std::u16string>;

bool isNamed(const EntryName& name) { return name.index() == 1; }
// Language keys are plain uint16_t, so this overload lets the generic writeTable handle every
// level's map the same way.
bool isNamed(uint16_t) { return false; }

// Named entries come first, in order of their text; numbered ones follow in
// ascending order: the order the loader's binary search expects.
struct EntryOrder {
    // Once both names are of the same kind, variant comparison orders numbers ascending and
    // strings by their UTF-16 units. For example, "IMG" comes before "PATCH", and both come before
    // 10.
    bool operator()(const EntryName& a, const EntryName& b) const {
        if (isNamed(a) != isNamed(b)) return isNamed(a);
        return a < b;
    }
};

// codePage is copied from offset 8 of the template's data entry; added resources use 0.
struct LeafData {
    std::vector<uint8_t> bytes;
    uint32_t codePage = 0;
};
using Languages = std::map<uint16_t, LeafData>;
using Names = std::map<EntryName, Languages, EntryOrder>;
using ResourceTree = std::map<EntryName, Names, EntryOrder>;

// headerAt is the file offset of the section's header, so fillPlayerTemplate can rewrite its
// fields in place.
struct Section {
    std::string name;
    uint32_t virtualSize, virtualAddress, rawSize, rawOffset;
    size_t headerAt;
};

// What the writer needs to know of a template it accepted.
struct TemplateLayout {
    size_t optional = 0, directories = 0;  // file offsets of the optional header and its directories
    uint32_t directoryCount = 0, fileAlignment = 0, sectionAlignment = 0;
    std::vector<Section> sections;
    size_t resourceIndex = 0;  // of .rsrc in `sections`
    size_t slotOffset = 0;     // file offset of the block 0 slot
    ResourceTree tree;         // the template's own resources
};

// read runs its phases in a fixed order, each relying on what the earlier ones stored in layout;
// for example, readDirectory uses resourceIndex from checkLayout.
class TemplateReader {
public:
    TemplateReader(std::span<const uint8_t> file, std::string& error) : file_(file), error_(error) {}

    bool read();

    // Public so fillPlayerTemplate can take the tree and sections once read succeeds.
    TemplateLayout layout;

private:
    bool fail(const std::string& message) {
        error_ = message;
        return false;
    }
    bool has(size_t at, size_t size) const { return at <= file_.size() && size <= file_.size() - at; }
    std::optional<size_t> fileOffset(uint32_t rva, uint32_t size) const;
    bool readHeaders();
    bool readSections();
    bool checkLayout();
    bool findSlot();
    bool readTree();
    bool readDirectory(size_t root, size_t at, int depth, std::vector<EntryName>& path);
    std::optional<EntryName> entryName(size_t root, uint32_t field) const;

    std::span<const uint8_t> file_;
    std::string& error_;
    // Tables may point at shared tables or data: what is read in all is
    // bounded, so no template makes the reader loop or copy without end.
    size_t entriesRead_ = 0, bytesCopied_ = 0;
};

// Unlike PeParser's version it does not check the file's size: readSections has already placed
// every section's raw data inside the file.
std::optional<size_t> TemplateReader::fileOffset(uint32_t rva, uint32_t size) const {
    for (const Section& section : layout.sections) {
        if (rva < section.virtualAddress) continue;
        uint32_t delta = rva - section.virtualAddress;
        // A section claims rva if it lies below the larger of its sizes, but data past its raw
        // part gives nullopt rather than a search of later sections.
        if (delta >= std::max(section.virtualSize, section.rawSize)) continue;
        if (delta > section.rawSize || size > section.rawSize - delta) return std::nullopt;
        return size_t{section.rawOffset} + delta;
    }
    return std::nullopt;
}

bool TemplateReader::readHeaders() {
    // The 0x40 minimum covers the whole DOS header, so the unchecked read of the PE header offset
    // below stays in the file.
    if (file_.size() < 0x40 || u16(file_, 0) != 0x5A4D) return fail(kNotOurs + " (pas un programme Windows)");
    size_t pe = u32(file_, kPeHeaderOffsetAt);
    if (!has(pe, 4 + kCoffHeaderSize) || u32(file_, pe) != 0x00004550)
        return fail(kNotOurs + " (pas un programme Windows, ou fichier tronqu\xC3\xA9)");
    size_t coff = pe + 4;
    layout.optional = coff + kCoffHeaderSize;
    uint16_t machine = u16(file_, coff);
    uint16_t magic = has(layout.optional, 2) ? u16(file_, layout.optional) : 0;
    // Rejects PE32+ files and other processors before any field of a PE32-only layout is read.
    if (magic == kPe32PlusMagic || (machine != kI386Machine && machine != 0))
        return fail(kNotOurs +
                    " (programme 64 bits ou pour un autre processeur ; le lecteur est un programme 32 bits)");
    size_t optionalSize = u16(file_, coff + 16);
    // The optional header must reach past the relocation directory's slot and lie wholly in the
    // file, so the later unchecked header reads stay inside.
    if (magic != kPe32Magic || optionalSize < kPe32DirectoriesAt + 8 * (kRelocationDirectory + 1) ||
        !has(layout.optional, optionalSize))
        return fail(kNotOurs + " (en-t\xC3\xAAte PE abim\xC3\xA9 ou tronqu\xC3\xA9)");
    layout.directories = layout.optional + kPe32DirectoriesAt;
    layout.directoryCount = u32(file_, layout.directories - 4);
    // The directory count must include the relocation slot and fit in the optional header;
    // fillPlayerTemplate later writes the resource and relocation slots without a check.
    if (layout.directoryCount <= kRelocationDirectory ||
        kPe32DirectoriesAt + 8 * size_t{layout.directoryCount} > optionalSize)
        return fail(kNotOurs + " (r\xC3\xA9pertoires de donn\xC3\xA9"
                               "es abim\xC3\xA9s)");
    layout.fileAlignment = u32(file_, layout.optional + kFileAlignmentAt);
    layout.sectionAlignment = u32(file_, layout.optional + kSectionAlignmentAt);
    // File alignment must be a power of two from 512 to 0x10000, and section alignment a power of
    // two no smaller than it; alignUp later divides by both.
    if (!isPowerOfTwo(layout.fileAlignment) || layout.fileAlignment < 512 || layout.fileAlignment > 0x10000 ||
        !isPowerOfTwo(layout.sectionAlignment) || layout.sectionAlignment < layout.fileAlignment)
        return fail(kNotOurs + " (alignements abim\xC3\xA9s)");
    // A nonzero size in the certificate directory slot marks a signed file, which is refused.
    if (layout.directoryCount > kCertificateDirectory && u32(file_, layout.directories + 8 * kCertificateDirectory + 4))
        return fail(kNotOurs + " (il est sign\xC3\xA9 ; donnez le mod\xC3\xA8le non sign\xC3\xA9)");

    int sectionCount = u16(file_, coff + 2);
    size_t table = layout.optional + optionalSize;
    // Needs at least one section, since readSections uses back(), and the whole table in the file,
    // so the loop reads headers without a further check.
    if (sectionCount == 0 || !has(table, kSectionHeaderSize * static_cast<size_t>(sectionCount)))
        return fail(kNotOurs + " (table des sections tronqu\xC3\xA9"
                               "e)");
    for (int i = 0; i < sectionCount; ++i) {
        size_t at = table + kSectionHeaderSize * static_cast<size_t>(i);
        auto nameBytes = file_.subspan(at, 8);
        layout.sections.push_back(
            {std::string(nameBytes.begin(), std::find(nameBytes.begin(), nameBytes.end(), uint8_t{0})),
             u32(file_, at + 8), u32(file_, at + 12), u32(file_, at + 16), u32(file_, at + 20), at});
    }
    return true;
}

bool TemplateReader::readSections() {
    // SizeOfHeaders must cover the section table and stay within the file.
    uint32_t headersEnd = u32(file_, layout.optional + kSizeOfHeadersAt);
    size_t tableEnd = layout.sections.back().headerAt + kSectionHeaderSize;
    if (headersEnd < tableEnd || headersEnd > file_.size()) return fail(kNotOurs + " (en-t\xC3\xAAtes abim\xC3\xA9s)");
    uint64_t fileEnd = headersEnd, nextAddress = 0;
    for (const Section& section : layout.sections) {
        // Sections must be section-aligned and in rising address order without overlap. For
        // example, a section at 0x1000 of 0x1800 bytes, with alignment 0x1000, makes the next
        // start at 0x3000 or later.
        if (section.virtualAddress < nextAddress || section.virtualAddress % layout.sectionAlignment)
            return fail(kNotOurs + " (sections dans le d\xC3\xA9sordre)");
        nextAddress = alignUp(uint64_t{section.virtualAddress} + std::max(section.virtualSize, section.rawSize),
                              layout.sectionAlignment);
        // A section with no raw data has no file range to check.
        if (!section.rawSize) continue;
        if (section.rawOffset < headersEnd || section.rawOffset % layout.fileAlignment ||
            section.rawSize % layout.fileAlignment)
            return fail(kNotOurs + " (sections abim\xC3\xA9"
                                   "es)");
        if (!has(section.rawOffset, section.rawSize))
            return fail("le mod\xC3\xA8le de lecteur est tronqu\xC3\xA9 (section " + section.name +
                        " hors du fichier)");
        fileEnd = std::max<uint64_t>(fileEnd, uint64_t{section.rawOffset} + section.rawSize);
    }
    // The rebuilt file copies nothing past the last section's raw data, so a template with
    // trailing bytes is refused rather than silently cut.
    if (fileEnd != file_.size())
        return fail(kNotOurs + " (donn\xC3\xA9"
                               "es apr\xC3\xA8s la derni\xC3\xA8re section : symboles ou ajout inconnu)");
    return true;
}

// The resource section is rebuilt with a new size, so the sections after it
// move: only the relocations may follow, since nothing points into them but
// their own directory entry.
bool TemplateReader::checkLayout() {
    // The .rsrc section must start exactly at the resource directory's RVA and have raw data, so
    // the tree's root is at that section's raw offset.
    uint32_t resourceRva = u32(file_, layout.directories + 8 * kResourceDirectory);
    auto found = std::find_if(layout.sections.begin(), layout.sections.end(), [&](const Section& section) {
        return section.name == kResourceSection && section.virtualAddress == resourceRva && section.rawSize;
    });
    if (!resourceRva || found == layout.sections.end()) return fail(kNotOurs + " (pas de section de ressources .rsrc)");
    layout.resourceIndex = static_cast<size_t>(found - layout.sections.begin());
    // Moving a section after .rsrc changes its RVA, and only the relocation directory entry is
    // rebased, so any other directory pointing there is refused.
    for (size_t i = layout.resourceIndex + 1; i < layout.sections.size(); ++i) {
        if (layout.sections[i].name != kRelocationSection)
            return fail(kNotOurs + " (la section " + layout.sections[i].name + " suit les ressources)");
        for (uint32_t d = 0; d < layout.directoryCount; ++d) {
            uint32_t rva = u32(file_, layout.directories + 8 * d);
            bool inside = rva >= layout.sections[i].virtualAddress &&
                          rva - layout.sections[i].virtualAddress <
                              std::max(layout.sections[i].virtualSize, layout.sections[i].rawSize);
            if (inside && d != kRelocationDirectory)
                return fail(kNotOurs +
                            " (donn\xC3\xA9"
                            "es inattendues dans " +
                            layout.sections[i].name + ")");
        }
    }
    return true;
}

// The section named VARLO_BLOCK0_SECTION must begin with the exact slot text, which marks an
// unfilled template. That text must also occur exactly once in the whole file, so the slot is
// unambiguous.
bool TemplateReader::findSlot() {
    static constexpr char kSlotText[] = VARLO_BLOCK0_SLOT_TEXT;
    // sizeof counts the literal's final NUL, so the 70 compared bytes include it.
    static_assert(sizeof kSlotText == kBlock0Size);
    auto slot = std::find_if(layout.sections.begin(), layout.sections.end(),
                             [](const Section& section) { return section.name == VARLO_BLOCK0_SECTION; });
    if (slot == layout.sections.end() || slot->rawSize < kBlock0Size)
        return fail(kNotOurs + " (pas d'emplacement pour le bloc 0)");
    const uint8_t* text = reinterpret_cast<const uint8_t*>(kSlotText);
    // Stays in bounds: rawSize is at least kBlock0Size, and readSections put nonzero raw data
    // inside the file.
    if (!std::equal(text, text + kBlock0Size, file_.begin() + slot->rawOffset))
        return fail("ce programme contient d\xC3\xA9j\xC3\xA0 un quiz ; donnez le mod\xC3\xA8le de lecteur vide");
    int count = 0;
    // Restarting one byte after each match also counts overlapping occurrences.
    for (auto at = file_.begin(); (at = std::search(at, file_.end(), text, text + kBlock0Size)) != file_.end(); ++at)
        ++count;
    if (count != 1) return fail(kNotOurs + " (plusieurs emplacements pour le bloc 0)");
    layout.slotOffset = slot->rawOffset;
    return true;
}

// A numbered field gives its low 16 bits. A named one gives a length-prefixed UTF-16 string that
// must lie in .rsrc's raw data and be at most kMaxNameLength units; otherwise the result is
// nullopt.
std::optional<EntryName> TemplateReader::entryName(size_t root, uint32_t field) const {
    if (!(field & kHighBit)) return EntryName{static_cast<uint16_t>(field & 0xFFFF)};
    size_t at = root + (field & ~kHighBit);
    const Section& resources = layout.sections[layout.resourceIndex];
    size_t end = size_t{resources.rawOffset} + resources.rawSize;
    if (at + 2 > end) return std::nullopt;
    size_t length = u16(file_, at);
    if (length > kMaxNameLength || at + 2 + 2 * length > end) return std::nullopt;
    std::u16string name;
    for (size_t i = 0; i < length; ++i) name += static_cast<char16_t>(u16(file_, at + 2 + 2 * i));
    return EntryName{std::move(name)};
}

// depth 0: types, 1: names, 2: languages, whose entries point at data.
bool TemplateReader::readDirectory(size_t root, size_t at, int depth, std::vector<EntryName>& path) {
    const std::string damaged = kNotOurs + " (r\xC3\xA9pertoire de ressources abim\xC3\xA9)";
    const Section& resources = layout.sections[layout.resourceIndex];
    size_t end = size_t{resources.rawOffset} + resources.rawSize;
    // Every read is bounded by the end of .rsrc's raw data rather than by the file, so tables
    // cannot point into other sections.
    if (at + kDirectoryHeaderSize > end) return fail(damaged);
    int entries = u16(file_, at + 12) + u16(file_, at + 14);
    // The whole entry array must fit before any entry is read.
    if (entries > kMaxEntriesPerDirectory || at + kDirectoryHeaderSize + kDirectoryEntrySize * size_t(entries) > end)
        return fail(damaged);
    for (int i = 0; i < entries; ++i) {
        if (++entriesRead_ > kMaxEntriesInTree) return fail(damaged);
        size_t entry = at + kDirectoryHeaderSize + kDirectoryEntrySize * static_cast<size_t>(i);
        std::optional<EntryName> name = entryName(root, u32(file_, entry));
        uint32_t target = u32(file_, entry + 4);
        // Languages are numbered; a name there, like a table where data
        // belongs or the reverse, is damage.
        if (!name || bool(target & kHighBit) != (depth < 2) || (depth == 2 && isNamed(*name))) return fail(damaged);
        // path holds the type, name and language leading to the current entry; the pop below
        // restores it for the next sibling.
        path.push_back(*name);
        if (depth < 2) {
            size_t below = root + (target & ~kHighBit);
            if (below <= at) return fail(damaged);  // tables only point forward: no loops
            if (!readDirectory(root, below, depth + 1, path)) return false;
        } else {
            size_t data = root + target;
            // The data entry's 16 bytes (RVA, size, code page and a reserved field) must lie in
            // .rsrc.
            if (data + kDataEntrySize > end) return fail(damaged);
            uint32_t rva = u32(file_, data), size = u32(file_, data + 4);
            std::optional<size_t> offset = fileOffset(rva, size);
            if (!offset) return fail(kNotOurs + " (ressource hors du fichier)");
            // Shared data is counted at each reference, so the total copied never exceeds the
            // file's size.
            bytesCopied_ += size;
            if (bytesCopied_ > file_.size()) return fail(damaged);  // data shared between resources
            auto bytes = file_.subspan(*offset, size);
            // operator[] creates the type and name nodes as needed; a repeated type, name and
            // language replaces the earlier data.
            Languages& languages = layout.tree[path[0]][path[1]];
            // path[2] always holds a number, since a named language was refused above, so std::get
            // cannot throw.
            languages[std::get<uint16_t>(path[2])] = LeafData{{bytes.begin(), bytes.end()}, u32(file_, data + 8)};
        }
        path.pop_back();
    }
    return true;
}

bool TemplateReader::readTree() {
    // checkLayout matched the directory RVA to the section's start, so the root table is at the
    // section's first raw byte.
    size_t root = layout.sections[layout.resourceIndex].rawOffset;
    std::vector<EntryName> path;
    return readDirectory(root, root, 0, path);
}

bool TemplateReader::read() {
    error_.clear();
    // Short-circuits, so each phase runs only when all earlier ones succeeded and filled what it
    // reads.
    return readHeaders() && readSections() && checkLayout() && findSlot() && readTree();
}

// Lays out a resource tree as the bytes of a resource section at `sectionRva`:
// every directory table first (root, types, names), then the data entries,
// then the name strings, then the data, each item aligned to 8 bytes.
std::vector<uint8_t> layOutTree(const ResourceTree& tree, uint32_t sectionRva) {
    // The size of a directory table with the given number of entries.
    auto tableSize = [](size_t entries) { return kDirectoryHeaderSize + kDirectoryEntrySize * entries; };
    // A first pass measures every part, starting with the root table in directories, so the output
    // is allocated once at its final size.
    size_t directories = tableSize(tree.size()), leaves = 0, strings = 0, data = 0;
    auto countName = [&](const EntryName& name) {
        // A string takes 2 bytes of length plus 2 per unit; for example, "PATCH" takes 12 bytes.
        if (auto text = std::get_if<std::u16string>(&name)) strings += 2 + 2 * text->size();
    };
    for (const auto& [type, names] : tree) {
        countName(type);
        directories += tableSize(names.size());
        for (const auto& [name, languages] : names) {
            countName(name);
            directories += tableSize(languages.size());
            leaves += languages.size();
            // Each resource's data is rounded up to 8 bytes; for example, 13 bytes take 16.
            for (const auto& [language, leaf] : languages) data += alignSize(leaf.bytes.size(), kResourceDataAlignment);
        }
    }
    size_t leavesAt = directories, stringsAt = leavesAt + kDataEntrySize * leaves;
    // The data area starts on an 8-byte boundary after the strings; for example, strings ending at
    // 0x4A put it at 0x50.
    size_t dataAt = alignSize(stringsAt + strings, kResourceDataAlignment);
    // Zero-filled, so all padding between items stays zero.
    std::vector<uint8_t> out(dataAt + data, 0);

    // Write cursors for each area; each advances by what it writes, matching the sizes counted
    // above.
    size_t nextTable = 0, nextLeaf = leavesAt, nextString = stringsAt, nextData = dataAt;
    // Numbers go straight into the field. A string is written at the next string slot, and its
    // offset from the section start is returned with the high bit set.
    auto nameField = [&](const EntryName& name) -> uint32_t {
        if (auto number = std::get_if<uint16_t>(&name)) return *number;
        const std::u16string& text = std::get<std::u16string>(name);
        size_t at = nextString;
        put16(out, at, static_cast<uint32_t>(text.size()));
        for (size_t i = 0; i < text.size(); ++i) put16(out, at + 2 + 2 * i, text[i]);
        nextString += 2 + 2 * text.size();
        return static_cast<uint32_t>(at) | kHighBit;
    };
    // A directory table with its entries; `child(i)` gives the i-th target.
    auto writeTable = [&](const auto& entries, auto child) {
        // Reserves the table's space at nextTable, then writes one entry per map element. Map
        // order puts named entries first, which matches the counts written into the header.
        size_t at = nextTable;
        nextTable += tableSize(entries.size());
        uint16_t named = 0, numbered = 0;
        size_t i = 0;
        for (const auto& [name, below] : entries) {
            (isNamed(name) ? named : numbered)++;
            size_t entry = at + kDirectoryHeaderSize + kDirectoryEntrySize * i++;
            put32(out, entry, nameField(name));
            // child gives the whole target field, a placeholder with the high bit or a data entry
            // offset.
            put32(out, entry + 4, child(below));
        }
        put16(out, at + 12, named);
        put16(out, at + 14, numbered);
        return static_cast<uint32_t>(at);
    };
    // Writes a data entry and copies its bytes. The data's RVA is sectionRva plus its offset,
    // since the section is loaded at sectionRva.
    auto writeLeaf = [&](const LeafData& leaf) -> uint32_t {
        size_t at = nextLeaf;
        nextLeaf += kDataEntrySize;
        put32(out, at, sectionRva + static_cast<uint32_t>(nextData));
        put32(out, at + 4, static_cast<uint32_t>(leaf.bytes.size()));
        put32(out, at + 8, leaf.codePage);
        std::copy(leaf.bytes.begin(), leaf.bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(nextData));
        nextData += alignSize(leaf.bytes.size(), kResourceDataAlignment);
        return static_cast<uint32_t>(at);
    };
    // The root first, then each type's table followed by its names' tables;
    // an entry's target is patched once the table below it has its place.
    std::vector<const Names*> typeTables;
    // The callback returns a placeholder and records each type's names map in the order its
    // entries were written, so the loop below can patch them in step.
    writeTable(tree, [&](const Names& names) {
        typeTables.push_back(&names);
        return kHighBit;  // patched below, once the type table's place is known
    });
    // The root table is at offset 0, so its entries begin right after its header.
    size_t rootEntry = kDirectoryHeaderSize;
    for (const Names* names : typeTables) {
        // Points the root entry at nextTable, which is exactly where the writeTable call below
        // places this type's table.
        put32(out, rootEntry + 4, static_cast<uint32_t>(nextTable) | kHighBit);
        rootEntry += kDirectoryEntrySize;
        size_t typeTable = nextTable;
        std::vector<const Languages*> languageTables;
        writeTable(*names, [&](const Languages& languages) {
            languageTables.push_back(&languages);
            return kHighBit;
        });
        size_t nameEntry = typeTable + kDirectoryHeaderSize;
        for (const Languages* languages : languageTables) {
            // Same patching one level down: each name entry gets the offset of the language table
            // written next.
            put32(out, nameEntry + 4, static_cast<uint32_t>(nextTable) | kHighBit);
            nameEntry += kDirectoryEntrySize;
            // writeLeaf is the child callback here, so each language entry's target is its data
            // entry's offset, without the high bit.
            writeTable(*languages, writeLeaf);
        }
    }
    return out;
}

// Each char of a named type becomes one UTF-16 unit; a numbered type is cast to 16 bits, a range
// fillPlayerTemplate checks first.
EntryName typeNameOf(const PeResource& resource) {
    if (resource.typeName.empty()) return EntryName{static_cast<uint16_t>(resource.typeId)};
    return EntryName{std::u16string(resource.typeName.begin(), resource.typeName.end())};
}

}  // namespace

// Sums the file as 16-bit little-endian words, skipping the two words of the checksum field and
// folding the carry back in after each add. The length of the file is added at the end. For
// example, a sum of 0x12345 folds to 0x2346. An odd last byte counts as a word with a zero high
// byte.
uint32_t peChecksum(std::span<const uint8_t> file, size_t checksumOffset) {
    uint64_t sum = 0;
    for (size_t at = 0; at < file.size(); at += 2) {
        if (at == checksumOffset || at == checksumOffset + 2) continue;
        uint32_t word = file[at] | (at + 1 < file.size() ? file[at + 1] << 8 : 0);
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    // One more fold absorbs any carry left by the last addition.
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + file.size());
}

bool fillPlayerTemplate(std::span<const uint8_t> playerTemplate, const std::vector<PeResource>& added,
                        std::span<const uint8_t> block0, std::vector<uint8_t>& executable, std::string& error) {
    // Emptied first, so every early failure leaves no output.
    executable.clear();
    if (block0.size() != kBlock0Size) {
        error = "le bloc 0 doit faire 70 octets";
        return false;
    }
    TemplateReader reader(playerTemplate, error);
    if (!reader.read()) return false;

    // The template's resources form the base, and the added ones must not collide with them.
    ResourceTree tree = std::move(reader.layout.tree);
    for (const PeResource& resource : added) {
        // A numbered type must fit in 16 bits and be positive, and every id must be from 1 to
        // 0xFFFF.
        if (resource.typeName.empty() && (resource.typeId <= 0 || resource.typeId > 0xFFFF)) {
            error = "type de ressource invalide";
            return false;
        }
        if (resource.id <= 0 || resource.id > 0xFFFF) {
            error = "num\xC3\xA9ro de ressource invalide : " + std::to_string(resource.id);
            return false;
        }
        // operator[] creates the type and id nodes. A non-empty language map means the template
        // already has this resource, which is refused rather than replaced.
        Languages& languages = tree[typeNameOf(resource)][EntryName{static_cast<uint16_t>(resource.id)}];
        if (!languages.empty()) {
            error = "le mod\xC3\xA8le contient d\xC3\xA9j\xC3\xA0 la ressource " +
                    (resource.typeName.empty() ? std::to_string(resource.typeId) : resource.typeName) + " " +
                    std::to_string(resource.id) + " ; donnez le mod\xC3\xA8le de lecteur vide";
            return false;
        }
        // Added resources get the single language kAddedResourceLanguage and code page 0.
        languages[kAddedResourceLanguage] = LeafData{resource.bytes, 0};
    }

    // A working copy, whose fields are updated and then written back into every section header.
    std::vector<Section> sections = reader.layout.sections;
    size_t resourceIndex = reader.layout.resourceIndex;
    Section& resources = sections[resourceIndex];
    // The new section keeps .rsrc's RVA, so the data RVAs written by layOutTree are final.
    std::vector<uint8_t> section = layOutTree(tree, resources.virtualAddress);
    uint32_t fileAlignment = reader.layout.fileAlignment, sectionAlignment = reader.layout.sectionAlignment;
    // The raw size is rounded to the file alignment; for example, 0x1234 bytes with alignment
    // 0x200 give 0x1400.
    uint64_t newRaw = alignUp(section.size(), fileAlignment);
    // End of the new resource data in address space; this and the image end below must stay below
    // 2^31.
    uint64_t imageEnd = uint64_t{resources.virtualAddress} + section.size();
    if (imageEnd > 0x7FFFFFFF) {
        error = "le quiz est trop gros pour un programme Windows";
        return false;
    }
    // The old raw size is kept to adjust SizeOfInitializedData by the difference.
    uint32_t oldRaw = resources.rawSize;
    resources.virtualSize = static_cast<uint32_t>(section.size());
    resources.rawSize = static_cast<uint32_t>(newRaw);

    // The file up to the end of the resource section, then the sections after it.
    size_t resourcesAt = resources.rawOffset;
    // Everything before .rsrc is copied unchanged: the headers, patched below, and earlier
    // sections, which keep their offsets and addresses.
    executable.assign(playerTemplate.begin(), playerTemplate.begin() + static_cast<std::ptrdiff_t>(resourcesAt));
    executable.insert(executable.end(), section.begin(), section.end());
    // Pads the new section with zeros up to its file-aligned raw size.
    executable.resize(resourcesAt + static_cast<size_t>(newRaw), 0);
    uint64_t nextAddress = alignUp(imageEnd, sectionAlignment);
    size_t optional = reader.layout.optional, directories = reader.layout.directories;
    for (size_t i = resourceIndex + 1; i < sections.size(); ++i) {
        Section& moved = sections[i];
        auto bytes = playerTemplate.subspan(moved.rawOffset, moved.rawSize);
        // A section with no raw data inserts nothing and keeps its old raw offset.
        if (moved.rawSize) moved.rawOffset = static_cast<uint32_t>(executable.size());
        executable.insert(executable.end(), bytes.begin(), bytes.end());
        uint32_t oldAddress = moved.virtualAddress;
        moved.virtualAddress = static_cast<uint32_t>(nextAddress);
        // The relocation directory's template RVA is rebased if it fell in this section's old
        // range. For example, a section moved from 0x8000 to 0xA000 turns 0x8010 into 0xA010.
        uint32_t relocationRva = u32(playerTemplate, directories + 8 * kRelocationDirectory);
        if (relocationRva >= oldAddress && relocationRva - oldAddress < std::max(moved.virtualSize, moved.rawSize))
            put32(executable, directories + 8 * kRelocationDirectory,
                  relocationRva - oldAddress + moved.virtualAddress);
        nextAddress = alignUp(uint64_t{moved.virtualAddress} + std::max(moved.virtualSize, moved.rawSize),
                              sectionAlignment);
    }
    if (nextAddress > 0x7FFFFFFF) {
        executable.clear();
        error = "le quiz est trop gros pour un programme Windows";
        return false;
    }
    // Rewrites every header from the working copy; those before .rsrc get their own unchanged
    // values.
    for (const Section& s : sections) {
        put32(executable, s.headerAt + 8, s.virtualSize);
        put32(executable, s.headerAt + 12, s.virtualAddress);
        put32(executable, s.headerAt + 16, s.rawSize);
        put32(executable, s.headerAt + 20, s.rawOffset);
    }
    // SizeOfImage becomes the section-aligned end of the last section.
    put32(executable, optional + kSizeOfImageAt, static_cast<uint32_t>(nextAddress));
    uint32_t initialized = u32(playerTemplate, optional + kSizeOfInitializedDataAt);
    // Adjusted by the change in raw size. For example, 0x5000 with an old 0x1000 and a new 0x1400
    // gives 0x5400.
    put32(executable, optional + kSizeOfInitializedDataAt, static_cast<uint32_t>(initialized - oldRaw + newRaw));
    put32(executable, directories + 8 * kResourceDirectory, resources.virtualAddress);
    // The directory size is the unpadded tree size, the same as the section's new virtual size.
    put32(executable, directories + 8 * kResourceDirectory + 4, resources.virtualSize);
    // Block 0 overwrites the slot text at the file offset found in the template.
    std::copy(block0.begin(), block0.end(), executable.begin() + static_cast<std::ptrdiff_t>(reader.layout.slotOffset));
    // Computed last, after every other write, with the checksum field itself skipped in the sum.
    put32(executable, optional + kChecksumAt, peChecksum(executable, optional + kChecksumAt));
    return true;
}

}  // namespace varlo::tools
