// Any bytes as a PNG for the player's reader, from open to filled DIB rows.
// Checks: no access outside the source, rawImage or the rows (ASan); a
// failure leaves a known code and the stage it should; every buffer is given
// back; the buffers asked for are as large as the image says and no larger.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "images/png_reader.h"
#include "images/png_rows.h"

namespace {

using namespace varlo;

// The C heap, with a ceiling so that a made-up size does not ask for gigabytes.
struct Heap {
    int held = 0;
    static constexpr uint32_t kLimit = 64u << 20;
};

void* allocate(void* context, uint32_t size) {
    if (size > Heap::kLimit) return nullptr;
    ++static_cast<Heap*>(context)->held;
    return std::malloc(size == 0 ? 1 : size);
}

void release(void* context, void* block) {
    --static_cast<Heap*>(context)->held;
    std::free(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    // A copy of exactly `size` bytes, so reading one past it is caught.
    std::vector<uint8_t> source(data, data + size);
    Heap heap;
    const PngAllocator allocator{allocate, release, &heap};

    PngReader reader;
    pngReaderReset(reader);
    if (!pngReaderOpenMemory(reader, source.data(), static_cast<uint32_t>(size))) {
        if (reader.errorCode != kPngDamaged && reader.errorCode != kPngUnsupported) std::abort();
        if (reader.stage != kPngStageEmpty || reader.sourceKind != kPngNoSource) std::abort();
        return 0;
    }
    if (!pngReaderDecode(reader, allocator)) {
        if (reader.errorCode != kPngDamaged && reader.errorCode != kPngOutOfMemory) std::abort();
        if (reader.stage != kPngStageOpened || reader.rawImage != nullptr || heap.held != 0) std::abort();
        pngReaderRelease(reader, allocator);
        return 0;
    }
    if (reader.rawSize != pngLayout(reader).rawSize) std::abort();
    PngBitmapFormat format;
    if (pngBitmapFormat(reader, format) && format.imageSize <= Heap::kLimit) {
        std::vector<uint8_t> bits(format.imageSize);
        pngReaderFillBits(reader, bits.data(), format.stride, allocator);
    }
    pngReaderRelease(reader, allocator);
    if (heap.held != 0) std::abort();
    return 0;
}
