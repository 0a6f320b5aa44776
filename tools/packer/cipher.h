#pragma once
// The running XOR key of the quiz package, seen from the packing side.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varlo {

// XORs every byte of `packed` from index 1 on with the key byte at
// `keyPosition`, advancing it (and wrapping it) as the player does when it
// deciphers. Byte 0 is never changed. Pass the same running position to the
// blocks 0, 1, 2 in this order; a block left as stored does not move it.
// Enciphering and deciphering are the same operation.
void encipherBlock(std::vector<uint8_t>& packed, size_t& keyPosition);

}  // namespace varlo
