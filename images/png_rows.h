#pragma once
// The geometry of a PNG's filtered image data (scan lines, Adam7 passes) and
// of the DIB rows it turns into. pngReaderFillBits (png_reader.h) walks it.

#include <cstdint>

#include "images/png_reader.h"

namespace varlo {

// One Adam7 pass (or the whole image): its first pixel, its steps, its size
// in pixels and the bytes of one of its scan lines without the filter byte.
struct PngPass {
    uint32_t x0 = 0;
    uint32_t y0 = 0;
    uint32_t dx = 1;
    uint32_t dy = 1;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t lineBytes = 0;
};

struct PngLayout {
    uint32_t pixelBits = 0;       // samples per pixel x bit depth
    uint32_t filterDistance = 1;  // whole bytes per pixel, at least 1
    uint32_t outputBits = 0;      // bits per pixel of the DIB; 0 for an unknown format
    uint32_t passCount = 0;       // passes that hold pixels, in `passes`
    PngPass passes[7];
    uint64_t rawSize = 0;          // filtered data: every line of every pass with its filter byte
    uint64_t widestLineBytes = 0;  // the longest scan line of any pass
};

// Computed in 64 bits: nothing overflows for any 32-bit width and height.
PngLayout pngLayout(const PngReader& reader);

// Undoes one scan line's filter (types 0 to 4) into `line` from `raw`, with
// `previous` the line above (zeros for the first). False for another type.
bool unfilterLine(uint8_t filterType, const uint8_t* raw, const uint8_t* previous, uint8_t* line, uint32_t bytes,
                  uint32_t distance);

}  // namespace varlo
