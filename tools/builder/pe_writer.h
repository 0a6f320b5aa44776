#pragma once
// Makes a quiz executable from the player template without a compiler: a copy
// of the template whose resource section is rebuilt to hold the template's own
// resources and the quiz's, and whose block 0 slot holds the quiz's block 0.
// Plain byte work, the same on every platform.
//
// The template must be a 32-bit (i386) Windows executable with a ".rsrc"
// section followed by nothing but ".reloc" (GNU ld's layout), and one ".varlo0"
// section holding the empty slot text (content/block0_slot.h) exactly once in
// the file. Anything else is refused with a French message.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/builder/pe_resources.h"

namespace varlo::tools {

// Language of the resources the builder adds: US English, as windres gives
// the resources of a script that names none.
inline constexpr uint16_t kAddedResourceLanguage = 0x0409;

// Writes into `executable` the template filled with `added` (resources with a
// named type such as "PATCH" or a numbered one such as RT_RCDATA, integer ids)
// and `block0` (exactly 70 bytes). Returns false with the reason in `error`
// (French) when the template is refused or a resource is already in it.
bool fillPlayerTemplate(std::span<const uint8_t> playerTemplate, const std::vector<PeResource>& added,
                        std::span<const uint8_t> block0, std::vector<uint8_t>& executable, std::string& error);

// The PE checksum of a whole file, whose own checksum field is skipped.
uint32_t peChecksum(std::span<const uint8_t> file, size_t checksumOffset);

}  // namespace varlo::tools
