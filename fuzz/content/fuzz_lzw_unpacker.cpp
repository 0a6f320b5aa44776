// Any bytes as a packed block: the unpacker must answer with one of its
// result codes, never read or write out of bounds (ASan), never hand back
// more than a block's worth of output.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/lzw_unpacker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    using varlo::UnpackResult;
    const UnpackResult result = varlo::unpackBlock(data, size, out);
    if (result != UnpackResult::kOk && result != UnpackResult::kNoData && result != UnpackResult::kCorrupt)
        __builtin_trap();
    if (out.size() > varlo::kMaxUnpackedBlockSize) __builtin_trap();
    if (size > varlo::kMaxPackedBlockSize && (result != UnpackResult::kCorrupt || !out.empty())) __builtin_trap();
    return 0;
}
