#pragma once
// Offsets, sizes and flags of the PE/COFF format that both the executable
// reader (`varlo inspect`) and the executable writer (`varlo build -o
// quiz.exe`) rely on; each adds the few that only it needs.

#include <cstddef>
#include <cstdint>

namespace varlo::tools::pe {

constexpr size_t kPeHeaderOffsetAt = 0x3C;  // in the DOS header
constexpr size_t kCoffHeaderSize = 20;
constexpr size_t kSectionHeaderSize = 40;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr size_t kPe32DirectoriesAt = 96;   // in the optional header
constexpr uint32_t kResourceDirectory = 2;  // index in the data directories
constexpr uint32_t kHighBit = 0x80000000u;  // a resource entry naming a subdirectory (or a name)
constexpr size_t kDirectoryHeaderSize = 16;
constexpr size_t kDirectoryEntrySize = 8;
constexpr size_t kDataEntrySize = 16;
constexpr int kMaxEntriesPerDirectory = 4096;  // far above any quiz

}  // namespace varlo::tools::pe
