#pragma once
// Inflating a zlib stream (RFC 1950 around RFC 1951 deflate data) into a
// buffer sized in advance. Every damaged stream fails; nothing is ever written
// outside the output buffer or read outside the input.

#include <cstdint>

namespace varlo {

// Where the compressed bytes come from: one run of bytes, or the data of a PNG
// chunk continued by the data of the IDAT chunks that directly follow it.
struct DeflateInput {
    const uint8_t* data = nullptr;  // first run of bytes
    uint32_t size = 0;
    // For a PNG: the whole file and the offset of the length field of the
    // chunk whose data `data` is. Null `file` means one run only.
    const uint8_t* file = nullptr;
    uint32_t fileSize = 0;
    uint32_t chunkOffset = 0;
};

enum class InflateStatus {
    kOk,               // the final block ended inside the input
    kBadHeader,        // zlib header: method not 8, window above 32 KiB, or a preset dictionary
    kBadBlockType,     // block type 3
    kBadStoredLength,  // LEN and NLEN do not complement each other
    kBadCodeLengths,   // code lengths that make no prefix code, or run past their count
    kBadSymbol,        // a code that decodes to no symbol, or length/distance code 30, 31, 286, 287
    kDistanceTooFar,   // a back-reference before the start of the output
    kOutputFull,       // the stream holds more than the output buffer takes
    kInputEnded,       // the stream ends before its final block does
};

struct InflateResult {
    InflateStatus status = InflateStatus::kOk;
    uint32_t written = 0;  // bytes of output written
};

// Inflates the zlib stream of `input` into output[0, outputSize). The output
// left unwritten by a short stream is left as it was. The Adler-32 check value
// after the final block is not compared. Its working memory (the decoding
// tables, inflateWorkspaceSize() bytes) is `workspace`, a block aligned as
// malloc aligns; without one it is on the stack.
InflateResult inflateZlib(const DeflateInput& input, uint8_t* output, uint32_t outputSize, void* workspace = nullptr);

uint32_t inflateWorkspaceSize();

}  // namespace varlo
