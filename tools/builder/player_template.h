#pragma once
// Where `varlo build` takes the player template from when it writes a quiz
// executable: the file the author names (--modele), else the template that
// varlo itself carries (the Windows varlo.exe), else the one made by the same
// build as this varlo.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace varlo::tools {

// Registers the template carried inside the running program (its bytes stay
// valid for the life of the program). One static instance at most.
struct EmbeddedPlayerTemplate {
    explicit EmbeddedPlayerTemplate(std::span<const uint8_t> bytes);
};

// Reads the template: `chosen` when not empty, else the carried one, else the
// build's own. Returns false with a French message when there is none.
bool loadPlayerTemplate(const std::filesystem::path& chosen, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace varlo::tools
