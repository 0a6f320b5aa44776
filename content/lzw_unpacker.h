#pragma once
// Decoder of the LZW code stream every block of the quiz package is packed
// with: variable-width codes packed most significant bit first, starting at
// 9 bits; 256 ends the stream, 257 widens the codes by one bit, 258 starts a
// fresh dictionary (and 9-bit codes); 259 and up name dictionary entries.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varlo {

// Result of unpackBlock. The numbers are the decoder's own result codes, the
// ones `varlo unpack` reports.
enum class UnpackResult : int {
    kOk = 0,
    kOutOfMemory = -4,  // the output could not be allocated
    kNoData = -5,       // empty, or ends inside the first code
    kCorrupt = -7,      // bad code, too wide, too long, or no end code
};

// Limits of one block.
inline constexpr size_t kMaxPackedBlockSize = 32768;
inline constexpr size_t kMaxUnpackedBlockSize = 30000;
inline constexpr uint32_t kDictionarySize = 4096;

// Codes with a meaning of their own.
inline constexpr uint32_t kEndCode = 256;
inline constexpr uint32_t kWidenCode = 257;
inline constexpr uint32_t kResetCode = 258;
inline constexpr uint32_t kFirstEntryCode = 259;
inline constexpr unsigned kStartCodeWidth = 9;
inline constexpr unsigned kMaxCodeWidth = 32;

// Decodes one packed block into `out` (replacing what it held). On Ok, `out`
// holds the decoded bytes; on NoData and Corrupt it holds what was decoded
// before the fault. Rejected as Corrupt as well: a packed block over 32,768 bytes, a code that would
// make a dictionary entry beyond the 4096th, a decoded block over 30,000
// bytes. Reads only `packed[0 .. length)`.
UnpackResult unpackBlock(const uint8_t* packed, size_t length, std::vector<uint8_t>& out);

}  // namespace varlo
