/*
 * Reads a PNG held in memory in stages. Opening checks the signature and IHDR, walks the chunks to
 * note the first palette and first IDAT, and refuses formats it does not handle. Decoding inflates
 * the image data into a raw buffer taken from a caller-supplied allocator, and release frees that
 * buffer and zeroes the reader. The reader keeps pointers into the source bytes, not copies, so
 * those bytes must outlive it. The stage field holds the order open, decode, release, and
 * errorCode records why a step failed.
 */
#include "images/png_reader.h"

#include <cstdlib>
#include <cstring>

#include "images/inflate.h"
#include "images/png_rows.h"

namespace varlo {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kMinimumSize = 16;
constexpr uint32_t kChunkOverhead = 12;  // length, type, CRC
constexpr uint32_t kHeaderLength = 13;
constexpr uint32_t kLargestDimension = 0x7FFFFFFFu;  // PNG's own limit, and a DIB's

// Reads four bytes, most significant first: 00 00 01 02 gives 258.
uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Records the code and returns false, so callers can write return fail(...).
bool fail(PngReader& reader, uint32_t code) {
    reader.errorCode = code;
    return false;
}

// The 15 (bit depth, colour type) pairs of the PNG standard.
bool standardPair(uint8_t depth, uint8_t colourType) {
    // By the PNG standard, colour type 0 is grey, 2 RGB, 3 indexed, 4 grey with alpha and 6 RGBA.
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

// Both ignore the context; the standard allocator passes null for it.
void* mallocBlock(void* /*context*/, uint32_t size) { return std::malloc(size); }
void freeBlock(void* /*context*/, void* block) { std::free(block); }

}  // namespace

PngAllocator standardPngAllocator() { return {mallocBlock, freeBlock, nullptr}; }

// Zeroes every field, pointers included, without freeing anything; pngReaderRelease frees the raw
// image before calling this.
void pngReaderReset(PngReader& reader) { std::memset(&reader, 0, sizeof reader); }

bool pngReaderBeginOpen(PngReader& reader) {
    // Refuses a reader that already has a stage or a source, so a reader must be reset or released
    // before it is opened again.
    if (reader.stage != kPngStageEmpty || reader.sourceKind != kPngNoSource) return fail(reader, kPngAlreadyOpen);
    reader.errorCode = kPngNoError;
    return true;
}

bool pngReaderReadChunks(PngReader& reader) {
    // Clears the source kind on refusal, so the reader no longer counts as holding a source.
    const auto refuse = [&reader](uint32_t code) {
        reader.sourceKind = kPngNoSource;
        return fail(reader, code);
    };
    const uint8_t* data = reader.source;
    const uint32_t size = reader.sourceSize;
    // Sixteen bytes is the signature plus IHDR's length and type fields.
    if (data == nullptr || size < kMinimumSize || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
        return refuse(kPngDamaged);
    }

    // IHDR first, its 13 bytes inside the source.
    const uint32_t headerLength = bigEndian32(data + 8);
    // A declared IHDR length above 13 is allowed; only 13 bytes are read, and the chunk walk skips
    // the full declared length.
    if (std::memcmp(data + 12, "IHDR", 4) != 0 || headerLength < kHeaderLength ||
        uint64_t{8} + 8 + kHeaderLength > size) {
        return refuse(kPngDamaged);
    }
    const uint8_t* header = data + 16;
    reader.headerData = header;
    reader.width = bigEndian32(header);
    reader.height = bigEndian32(header + 4);
    if (reader.width == 0 || reader.height == 0 || reader.width > kLargestDimension ||
        reader.height > kLargestDimension) {
        return refuse(kPngDamaged);
    }

    // The other chunks, while a whole one fits; the end of the data ends the
    // walk, not IEND.
    uint64_t at = uint64_t{8} + kChunkOverhead + headerLength;
    while (at + kChunkOverhead <= size) {
        const uint8_t* chunk = data + at;
        const uint32_t length = bigEndian32(chunk);
        // The sums are 64-bit, so a length near 0xFFFFFFFF cannot wrap; a chunk that runs past the
        // end stops the walk instead of failing the open.
        if (at + kChunkOverhead + length > size) break;
        reader.chunkCursor = chunk;
        const uint8_t* type = chunk + 4;
        if (std::memcmp(type, "PLTE", 4) == 0) {
            // Only the first PLTE counts; a length that is not a multiple of 3 drops the partial
            // entry, so 10 bytes give 3 entries.
            if (reader.paletteData == nullptr) {
                reader.paletteData = chunk + 8;
                reader.paletteCount = length / 3;
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // Only the first IDAT is kept; inflate finds the IDAT chunks that follow it from the
            // file and chunk offset.
            if (reader.firstDataChunk == nullptr) reader.firstDataChunk = chunk;
        } else if (std::memcmp(type, "IEND", 4) != 0 && (type[0] & 0x20) == 0) {
            return refuse(kPngUnsupported);  // a critical chunk we do not know
        }
        at += kChunkOverhead + length;
    }

    reader.bitDepth = header[8];
    reader.colourType = header[9];
    reader.interlaceMethod = header[12];
    // Compression and filter methods must be 0, and interlace 0 (none) or 1 (Adam7).
    if (!standardPair(reader.bitDepth, reader.colourType) || header[10] != 0 || header[11] != 0 ||
        reader.interlaceMethod > 1) {
        return refuse(kPngUnsupported);
    }
    // Indexed colours need their palette.
    if (reader.colourType == 3 && reader.paletteData == nullptr) return refuse(kPngUnsupported);
    reader.stage = kPngStageOpened;
    return true;
}

// Only the pointer is stored, so the bytes must stay alive while the reader uses them.
bool pngReaderOpenMemory(PngReader& reader, const uint8_t* bytes, uint32_t size) {
    if (!pngReaderBeginOpen(reader)) return false;
    reader.source = bytes;
    reader.sourceSize = size;
    reader.sourceKind = kPngMemorySource;
    return pngReaderReadChunks(reader);
}

bool pngReaderDecode(PngReader& reader, const PngAllocator& allocator) {
    if (reader.stage != kPngStageOpened) return fail(reader, kPngWrongStage);
    const PngLayout layout = pngLayout(reader);
    // A raw size of zero or beyond 32 bits is reported as out of memory.
    if (layout.rawSize == 0 || layout.rawSize > 0xFFFFFFFFu) return fail(reader, kPngOutOfMemory);
    const auto rawSize = static_cast<uint32_t>(layout.rawSize);
    if (reader.firstDataChunk == nullptr) return fail(reader, kPngDamaged);

    auto* raw = static_cast<uint8_t*>(allocator.allocate(allocator.context, rawSize));
    if (raw == nullptr) return fail(reader, kPngOutOfMemory);
    // The workspace is released right after inflating, whatever the result.
    void* workspace = allocator.allocate(allocator.context, inflateWorkspaceSize());  // the decoding tables
    if (workspace == nullptr) {
        allocator.release(allocator.context, raw);
        return fail(reader, kPngOutOfMemory);
    }

    DeflateInput input;
    input.data = reader.firstDataChunk + 8;
    // Inflate starts with the first IDAT's data; the file, its size and the chunk offset let it
    // continue into the following IDAT chunks.
    input.size = bigEndian32(reader.firstDataChunk);
    input.file = reader.source;
    input.fileSize = reader.sourceSize;
    input.chunkOffset = static_cast<uint32_t>(reader.firstDataChunk - reader.source);
    const InflateResult result = inflateZlib(input, raw, rawSize, workspace);
    allocator.release(allocator.context, workspace);
    // Every inflate status other than kOk, output full included, counts as damage, and the raw
    // buffer is freed.
    if (result.status != InflateStatus::kOk) {
        allocator.release(allocator.context, raw);
        return fail(reader, kPngDamaged);
    }
    // A stream shorter than the image leaves the rest black, not the heap's.
    std::memset(raw + result.written, 0, rawSize - result.written);

    // The reader owns the raw image until pngReaderRelease, which must be given the allocator used
    // here.
    reader.rawImage = raw;
    reader.rawSize = rawSize;
    reader.errorCode = kPngNoError;
    reader.stage = kPngStageDecoded;
    return true;
}

void pngReaderRelease(PngReader& reader, const PngAllocator& allocator) {
    // Only a decoded reader holds a raw image, so earlier stages free nothing before being zeroed.
    if (reader.stage == kPngStageDecoded && reader.rawImage != nullptr) {
        allocator.release(allocator.context, reader.rawImage);
    }
    pngReaderReset(reader);
}

bool pngBitmapFormat(const PngReader& reader, PngBitmapFormat& format) {
    format = PngBitmapFormat{};
    const PngLayout layout = pngLayout(reader);
    format.bitCount = static_cast<uint16_t>(layout.outputBits);
    // Each row is rounded up to a multiple of four bytes: width 5 at 24 bits is 120 bits, (120 +
    // 31) / 32 = 4, giving 16 bytes.
    const uint64_t stride = (uint64_t{reader.width} * layout.outputBits + 31) / 32 * 4;
    const uint64_t imageSize = stride * reader.height;
    // Zero output bits means pngLayout found no bitmap format; the image must fit a signed 32-bit
    // size.
    if (layout.outputBits == 0 || imageSize > 0x7FFFFFFFu) return false;
    format.stride = static_cast<uint32_t>(stride);
    format.imageSize = static_cast<uint32_t>(imageSize);

    if (reader.colourType == 3) {
        // The palette's entries in as many slots as the output's indexes reach.
        format.colourCount = 1u << layout.outputBits;
        const uint32_t used = reader.paletteCount < format.colourCount ? reader.paletteCount : format.colourCount;
        for (uint32_t i = 0; i < used; ++i) {
            const uint8_t* rgb = reader.paletteData + 3 * i;
            // PNG's red, green, blue is stored reversed, as blue, green, red.
            format.colourTable[i][0] = rgb[2];
            format.colourTable[i][1] = rgb[1];
            format.colourTable[i][2] = rgb[0];
        }
    } else if (layout.outputBits <= 8) {
        // A grey ramp; 2-bit samples keep their four levels in 4-bit indexes.
        const uint32_t levels = reader.bitDepth == 2 ? 4u : 1u << layout.outputBits;
        format.colourCount = levels;
        format.clrUsed = levels;
        for (uint32_t i = 0; i < levels; ++i) {
            // Levels are spread evenly from 0 to 255: with four levels the greys are 0, 85, 170
            // and 255.
            const auto grey = static_cast<uint8_t>(i * 255 / (levels - 1));
            format.colourTable[i][0] = grey;
            format.colourTable[i][1] = grey;
            format.colourTable[i][2] = grey;
        }
    }
    return true;
}

}  // namespace varlo
