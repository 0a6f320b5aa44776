// Any bytes as the player template of `varlo build -o quiz.exe`: the writer
// either refuses them with a message and writes nothing, or makes an
// executable that the reader of `varlo inspect` reads back with the quiz's
// resources and block 0 in it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tools/builder/pe_resources.h"
#include "tools/builder/pe_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace varlo::tools;
    const std::vector<PeResource> added = {{"PATCH", 0, 104, {1, 2, 3}}, {"", kRtRcdata, 401, {4, 5}}};
    const std::vector<uint8_t> block0(70, 0x42);
    std::vector<uint8_t> executable;
    std::string error;
    if (!fillPlayerTemplate({data, size}, added, block0, executable, error)) {
        if (error.empty() || !executable.empty()) std::abort();
        return 0;
    }
    PeImage image;
    if (!readPeImage(executable, image, error)) std::abort();
    const PeResource* patch = image.findResource("PATCH", 104);
    const PeResource* png = image.findResource(kRtRcdata, 401);
    if (!patch || patch->bytes != added[0].bytes || !png || png->bytes != added[1].bytes) std::abort();
    const PeImage::Section* slot = image.findSection(".varlo0");
    if (!slot || slot->bytes.size() < 70 || !std::equal(block0.begin(), block0.end(), slot->bytes.begin()))
        std::abort();
    return 0;
}
