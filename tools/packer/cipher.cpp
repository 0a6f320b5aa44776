#include "tools/packer/cipher.h"

#include "content/package_reader.h"

namespace varlo {

// XOR is its own inverse: enciphering is the player's deciphering.
void encipherBlock(std::vector<uint8_t>& packed, size_t& keyPosition) { decipherBlock(packed, keyPosition); }

}  // namespace varlo
