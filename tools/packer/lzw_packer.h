#pragma once
// The packing side of the quiz package's LZW code stream: writes exactly what
// content/lzw_unpacker.h reads (9-bit codes at the start, 257 to widen by one
// bit, 258 to start a fresh dictionary, 256 to end).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace varlo {

// Thrown when a block cannot be packed into something the player reads back:
// an empty block, a block over 30,000 bytes, or a packed result over 32,768
// bytes (incompressible data close to the size limit). what() says which.
struct PackError : std::length_error {
    using std::length_error::length_error;
};

// Packs one decoded block, as small as the code widths below allow. Never
// returns a block the unpacker would refuse; throws PackError instead.
std::vector<uint8_t> packBlock(const uint8_t* data, size_t size);

// Code widths a packing may be limited to.
inline constexpr unsigned kMinPackWidth = 9;
inline constexpr unsigned kMaxPackWidth = 12;

// Packs with codes no wider than `maxCodeWidth` (9 to 12): the dictionary
// starts afresh (code 258) whenever it would need a wider code. Incompressible
// data packs smallest with narrow codes, text with wide ones. Throws PackError
// like packBlock, and for a width outside 9 to 12.
std::vector<uint8_t> packBlock(const uint8_t* data, size_t size, unsigned maxCodeWidth);

}  // namespace varlo
