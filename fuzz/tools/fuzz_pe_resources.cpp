// Any bytes (up to 1 MB) as a quiz executable for `varlo inspect`: the reader
// either refuses them with a message, handing nothing out, or returns
// resources and sections that lie inside them and, together, copy no more
// than the file holds twice over (once as sections, once as resources).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tools/builder/pe_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    varlo::tools::PeImage image;
    std::string error;
    if (!varlo::tools::readPeImage({data, size}, image, error)) {
        if (error.empty() || !image.resources.empty() || !image.sections.empty()) std::abort();
        return 0;
    }
    size_t resourceBytes = 0, sectionBytes = 0;
    for (const auto& resource : image.resources) resourceBytes += resource.bytes.size();
    for (const auto& section : image.sections) sectionBytes += section.bytes.size();
    if (resourceBytes > size || sectionBytes > size) std::abort();
    return 0;
}
