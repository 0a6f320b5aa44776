#pragma once
// Reads what `varlo inspect` needs from a 32-bit Windows executable without
// the platform: its resources (type, integer id, bytes) and the bytes of a
// named section. Every offset is checked against the file; a damaged file
// gives an error, never a read outside it. Work and memory stay bounded for
// any input: at most 96 sections and 2048 resources, a bounded walk of the
// resource directory, and never more bytes copied out than the file holds.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace varlo::tools {

struct PeResource {
    std::string typeName;  // upper-case name of a named type ("PATCH", "IMG"), empty for a numbered one
    int typeId = 0;        // numbered type (10 = RT_RCDATA), 0 for a named one
    int id = 0;            // integer id; resources named by a string are skipped
    std::vector<uint8_t> bytes;
};

inline constexpr int kRtRcdata = 10;

struct PeImage {
    std::vector<PeResource> resources;
    struct Section {
        std::string name;
        std::vector<uint8_t> bytes;  // raw data, cut to the virtual size
    };
    std::vector<Section> sections;

    const PeResource* findResource(std::string_view typeName, int id) const;
    const PeResource* findResource(int typeId, int id) const;
    const Section* findSection(std::string_view name) const;
};

// Parses `file` (the whole executable). Returns false with a French message
// in `error` when it is not a PE file or a structure runs outside it.
bool readPeImage(std::span<const uint8_t> file, PeImage& image, std::string& error);

}  // namespace varlo::tools
