#pragma once
// The packing side of the quiz package's LZW code stream: writes exactly what
// content/lzw_unpacker.h reads (9-bit codes at the start, 257 to widen by one
// bit, 258 to start a fresh dictionary, 256 to end).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace varlo {

// Code widths a packing may be limited to.
inline constexpr unsigned kMinPackWidth = 9;
inline constexpr unsigned kMaxPackWidth = 12;

// Why a block cannot be packed into something the player reads back.
enum class PackFault {
    kNone,
    kEmptyBlock,    // the reader always decodes one byte at least
    kBlockTooLong,  // over 30,000 bytes
    kPacksTooLong,  // packs to over 32,768 bytes (incompressible data close to the limit)
    kBadCodeWidth,  // a width outside 9 to 12 asked for
};

struct PackResult {
    std::vector<uint8_t> packed;  // empty unless ok()
    PackFault fault = PackFault::kNone;
    size_t decodedSize = 0;  // the block given
    size_t packedSize = 0;   // what it packed to (PacksTooLong included)
    unsigned codeWidth = 0;  // BadCodeWidth: the width asked for
    bool ok() const { return fault == PackFault::kNone; }
};

// The fault in words, for the author's tools.
std::string packFaultMessage(const PackResult& result);

// Packs one decoded block, as small as the code widths allow. Never returns a
// packing the unpacker would refuse; says why instead.
PackResult tryPackBlock(const uint8_t* data, size_t size);

// Packs with codes no wider than `maxCodeWidth` (9 to 12): the dictionary
// starts afresh (code 258) whenever it would need a wider code. Incompressible
// data packs smallest with narrow codes, text with wide ones.
PackResult tryPackBlock(const uint8_t* data, size_t size, unsigned maxCodeWidth);

// The same, throwing PackError, whose what() is packFaultMessage, instead of
// returning a fault.
struct PackError : std::length_error {
    using std::length_error::length_error;
};
std::vector<uint8_t> packBlock(const uint8_t* data, size_t size);
std::vector<uint8_t> packBlock(const uint8_t* data, size_t size, unsigned maxCodeWidth);

}  // namespace varlo
