#pragma once
// The player's PNG reader, platform-free part: the reader record, opening a
// PNG that lies in memory, inflating its image data, and turning that data
// into the rows of a top-down DIB in the image's natural output format.
// The Win32 calls (a resource as the source, the DIB section, the process
// heap) are in png_reader_win.h.

#include <cstdint>

namespace varlo {

// One PNG being read. Every call returns a success flag and leaves its error
// code in `errorCode`. Pointers point into the source, which must outlive the
// record's use, except `rawImage`, which the reader allocates.
#pragma pack(push, 1)
struct PngReader {
    uint32_t width;
    uint32_t height;
    uint32_t errorCode;
    uint32_t paletteCount;  // entries of the first PLTE chunk
    uint8_t colourType;
    uint8_t bitDepth;
    uint8_t interlaceMethod;  // 0 none, 1 Adam7
    const uint8_t* source;
    uint32_t sourceSize;
    const uint8_t* chunkCursor;  // the chunk being examined while opening
    uint8_t* rawImage;           // inflated, still filtered image data
    uint32_t rawSize;
    const uint8_t* paletteData;  // R, G, B triples of the first PLTE chunk
    uint32_t sourceKind;
    const uint8_t* headerData;      // IHDR's data
    const uint8_t* firstDataChunk;  // length field of the first IDAT chunk
    uint32_t stage;
};
#pragma pack(pop)

// errorCode values.
inline constexpr uint32_t kPngNoError = 0;
inline constexpr uint32_t kPngOutOfMemory = 0x1001;        // a buffer was refused (or could not be sized)
inline constexpr uint32_t kPngAlreadyOpen = 0x1002;        // release the record first
inline constexpr uint32_t kPngDamaged = 0x2000;            // not a PNG, or its data does not inflate
inline constexpr uint32_t kPngUnsupported = 0x2001;        // outside the subset this reader accepts
inline constexpr uint32_t kPngFormatUnavailable = 0x2002;  // (never raised: only the natural format is made)
inline constexpr uint32_t kPngWrongStage = 0x2003;
inline constexpr uint32_t kPngBitmapRefused = 0x2006;  // the system made no bitmap
inline constexpr uint32_t kPngNoResource = 0x3001;
inline constexpr uint32_t kPngResourceUnreadable = 0x3002;

// stage values.
inline constexpr uint32_t kPngStageEmpty = 0;
inline constexpr uint32_t kPngStageOpened = 1;
inline constexpr uint32_t kPngStageDecoded = 2;

// sourceKind values.
inline constexpr uint32_t kPngNoSource = 0;
inline constexpr uint32_t kPngMemorySource = 1;    // the caller's bytes, read in place, never freed
inline constexpr uint32_t kPngResourceSource = 2;  // a module's resource, read in place, never freed

// Where the reader's buffers come from: the process heap in the player, the
// C heap (or a test's own) elsewhere. allocate returns null to refuse.
struct PngAllocator {
    void* (*allocate)(void* context, uint32_t size);
    void (*release)(void* context, void* block);
    void* context;
};

// malloc and free.
PngAllocator standardPngAllocator();

// Zeroes the record.
void pngReaderReset(PngReader& reader);

// First step of every open: fails with kPngAlreadyOpen unless the record is
// empty, else clears errorCode.
bool pngReaderBeginOpen(PngReader& reader);

// Reads the chunk structure of the source already set in the record (source,
// sourceSize, sourceKind). On success stage becomes 1; on failure sourceKind
// goes back to 0.
bool pngReaderReadChunks(PngReader& reader);

// Opens `size` bytes of the caller's as the source (kPngMemorySource).
bool pngReaderOpenMemory(PngReader& reader, const uint8_t* bytes, uint32_t size);

// Inflates the image data into rawImage (stage 1 to 2).
bool pngReaderDecode(PngReader& reader, const PngAllocator& allocator);

// Frees rawImage when decoded, then zeroes the record.
void pngReaderRelease(PngReader& reader, const PngAllocator& allocator);

// The DIB the image gives: bits per pixel, colour table, row stride.
struct PngBitmapFormat {
    uint16_t bitCount = 0;
    uint32_t clrUsed = 0;
    uint32_t colourCount = 0;          // entries of colourTable to hand to the DIB
    uint8_t colourTable[256][4] = {};  // blue, green, red, 0
    uint32_t stride = 0;               // bytes from one row to the next, a multiple of 4
    uint32_t imageSize = 0;            // stride x height
};

// The natural output format of an opened image; false when its DIB would not
// fit in 32-bit sizes.
bool pngBitmapFormat(const PngReader& reader, PngBitmapFormat& format);

// Unfilters, de-interlaces and converts rawImage (stage 2) into `bits`, the
// rows of the DIB of pngBitmapFormat, `stride` bytes apart. False when a row
// has an unknown filter type or the line buffers were refused; `bits` is then
// partly written.
bool pngReaderFillBits(const PngReader& reader, uint8_t* bits, uint32_t stride, const PngAllocator& allocator);

}  // namespace varlo
