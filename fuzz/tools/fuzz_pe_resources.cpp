// Any bytes as a quiz executable for `varlo inspect`: the reader either
// refuses them with a message or returns resources that lie inside them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tools/builder/pe_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    varlo::tools::PeImage image;
    std::string error;
    if (!varlo::tools::readPeImage({data, size}, image, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& resource : image.resources)
        if (resource.bytes.size() > size) std::abort();
    for (const auto& section : image.sections)
        if (section.bytes.size() > size) std::abort();
    return 0;
}
