#pragma once
// Runs the platform-free PNG reader from open to filled DIB rows, with an
// allocator that counts what is still held.

#include <cstdlib>
#include <cstring>

#include "images/png_fixtures.h"
#include "images/png_reader.h"

namespace varlo::testing {

// malloc and free that count the blocks held and refuse sizes above a limit.
struct CountingAllocator {
    int held = 0;
    uint32_t largest = 0;
    uint32_t limit = 0xFFFFFFFFu;

    PngAllocator allocator() {
        return {[](void* context, uint32_t size) -> void* {
                    auto* self = static_cast<CountingAllocator*>(context);
                    if (size > self->limit) return nullptr;
                    void* block = std::malloc(size == 0 ? 1 : size);
                    if (block != nullptr) {
                        ++self->held;
                        if (size > self->largest) self->largest = size;
                    }
                    return block;
                },
                [](void* context, void* block) {
                    --static_cast<CountingAllocator*>(context)->held;
                    std::free(block);
                },
                this};
    }
};

struct DecodedPng {
    bool opened = false;
    bool decoded = false;
    bool filled = false;
    uint32_t errorCode = 0;
    PngReader reader{};  // after decoding, before release
    PngBitmapFormat format;
    Bytes bits;  // the DIB rows; bytes never written stay 0xEE
};

// Opens, decodes and fills; stops at the first step that fails.
inline DecodedPng decodePng(const Bytes& file, CountingAllocator& counting) {
    DecodedPng result;
    const PngAllocator allocator = counting.allocator();
    PngReader reader;
    pngReaderReset(reader);
    result.opened = pngReaderOpenMemory(reader, file.data(), static_cast<uint32_t>(file.size()));
    if (result.opened) result.decoded = pngReaderDecode(reader, allocator);
    result.errorCode = reader.errorCode;
    if (result.decoded && pngBitmapFormat(reader, result.format)) {
        result.bits.assign(result.format.imageSize, 0xEE);
        result.filled = pngReaderFillBits(reader, result.bits.data(), result.format.stride, allocator);
    }
    result.reader = reader;
    pngReaderRelease(reader, allocator);
    return result;
}

inline DecodedPng decodePng(const Bytes& file) {
    CountingAllocator counting;
    return decodePng(file, counting);
}

}  // namespace varlo::testing
