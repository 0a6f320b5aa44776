/*
 * Turns the inflated, still-filtered PNG data into the rows of a top-down DIB. pngLayout works out
 * the geometry first: the passes (one for a plain image, up to seven for Adam7), the bytes per
 * scan line and the total filtered size. pngReaderFillBits checks that size against the reader's
 * rawSize and then walks every line of every pass. unfilterLine undoes each line's filter against
 * the previous line, using SSE2 for 3- to 8-byte pixels where it can. convertLine then writes the
 * result into the output row at that pass's column step, converting the pixel format as it goes.
 */
#include "images/png_rows.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varlo {
namespace {

// First pixel (x0, y0) and the column and row steps (dx, dy) of one pass; the table lists the
// seven Adam7 passes in the order PNG stores them.
struct Adam7Pass {
    uint32_t x0, y0, dx, dy;
};
constexpr Adam7Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// PNG colour types 2 (RGB), 4 (grey with alpha) and 6 (RGBA) have several samples per pixel; grey
// (0) and palette (3) have one.
uint32_t samplesPerPixel(uint8_t colourType) {
    switch (colourType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

// DIBs have no 2-bit or 16-bit-grey format, so 2-bit samples widen to 4 bits and 16-bit samples
// keep only their high byte. Grey with alpha becomes 8-bit grey, and 0 marks an unknown colour
// type.
uint32_t outputBitsOf(uint8_t colourType, uint8_t depth) {
    switch (colourType) {
        case 0:
        case 3:
            if (depth == 2) return 4;
            return depth == 16 ? 8 : depth;
        case 2: return 24;
        case 4: return 8;
        case 6: return 32;
        default: return 0;
    }
}

// The Paeth predictor, preferring left, then above, then upper left.
inline uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    // With p = a + b - c, each difference here equals the distance from p to one neighbour, so p
    // never has to be formed.
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    const int aboveOrCorner = pb <= pc ? b : c;
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : aboveOrCorner);
}

// The sample of pixel k of a line of 1-, 2- or 4-bit samples.
inline uint32_t smallSample(const uint8_t* line, uint32_t k, uint32_t depth) {
    // Samples are packed from the high bit down: for depth 2 and k = 5, bit is 10, the byte is
    // line[1], the shift is 8 - 2 - 2 = 4 and the mask is 3.
    const uint32_t bit = k * depth;
    return (line[bit >> 3] >> (8 - depth - (bit & 7))) & ((1u << depth) - 1);
}

// Writes the pixels of one unfiltered line into an output row: pixel k goes
// to column x0 + k * dx.
void convertLine(const PngReader& reader, const PngLayout& layout, const PngPass& pass, const uint8_t* line,
                 uint8_t* row) {
    const uint32_t w = pass.width;
    const uint32_t depth = reader.bitDepth;
    if (layout.outputBits < 8) {
        // dx is 1 only for a whole image or for Adam7's last pass, and that pass alone fills the
        // odd rows, so overwriting the whole row loses nothing.
        if (pass.dx == 1 && depth != 2) {  // same layout: copied as is
            std::memcpy(row, line, static_cast<size_t>(pass.lineBytes));
            return;
        }
        if (pass.dx == 1) {  // 2-bit samples widened to nibbles
            const uint32_t bytes = (w + 1) / 2;
            for (uint32_t i = 0; i < bytes; ++i) {
                const uint8_t in = line[i >> 1];
                const uint32_t pair = (i & 1) ? in & 0x0F : in >> 4;
                // Each input nibble holds two 2-bit samples, and they become the two nibbles of an
                // output byte: input 0b10011100 gives 0x21 for i = 0 and 0x30 for i = 1.
                row[i] = static_cast<uint8_t>(((pair >> 2) << 4) | (pair & 3));
            }
            return;
        }
        // The bits are ORed in, so the row must start zeroed; pngReaderFillBits clears the bitmap
        // for interlaced images below 8 bits.
        for (uint32_t k = 0; k < w; ++k) {  // Adam7: merged into shared bytes
            const uint32_t sample = smallSample(line, k, depth);
            const uint32_t x = pass.x0 + k * pass.dx;
            if (layout.outputBits == 1) {
                row[x >> 3] |= static_cast<uint8_t>(sample << (7 - (x & 7)));
            } else {
                row[x >> 1] |= static_cast<uint8_t>(sample << ((x & 1) ? 0 : 4));
            }
        }
        return;
    }

    const uint32_t outBytes = layout.outputBits / 8;
    // step is the distance in output bytes between two pixels of the pass; out starts at column
    // x0.
    const size_t step = size_t{pass.dx} * outBytes;
    uint8_t* out = row + size_t{pass.x0} * outBytes;
    // 16-bit PNG samples are big-endian, so taking the first byte of each keeps its high half.
    const bool wide = depth == 16;
    switch (reader.colourType) {
        case 0:
        case 3:
            if (!wide && step == 1) {
                std::memcpy(out, line, w);
            } else {
                const uint32_t in = wide ? 2 : 1;
                for (uint32_t k = 0; k < w; ++k) out[k * step] = line[k * in];
            }
            break;
        case 4: {
            // Grey with alpha: only the grey sample (or its high byte) is kept; the alpha is
            // dropped.
            const uint32_t in = wide ? 4 : 2;
            for (uint32_t k = 0; k < w; ++k) out[k * step] = line[k * in];
            break;
        }
        case 2: {
            const uint32_t s = wide ? 2 : 1;
            for (uint32_t k = 0; k < w; ++k, out += step, line += 3 * s) {
                // PNG stores red, green, blue; DIB pixels hold blue, green, red, so the samples
                // are swapped. For 16-bit data s is 2, and line[4], line[2] and line[0] are the
                // high bytes.
                out[0] = line[2 * s];
                out[1] = line[s];
                out[2] = line[0];
            }
            break;
        }
        case 6: {
            const uint32_t s = wide ? 2 : 1;
            for (uint32_t k = 0; k < w; ++k, out += step, line += 4 * s) {
                out[0] = line[2 * s];
                out[1] = line[s];
                out[2] = line[0];
                // The alpha sample goes to the fourth byte of the 32-bit pixel.
                out[3] = line[3 * s];
            }
            break;
        }
        default: break;
    }
}

}  // namespace

PngLayout pngLayout(const PngReader& reader) {
    PngLayout layout;
    layout.pixelBits = samplesPerPixel(reader.colourType) * reader.bitDepth;
    // Filters look back one whole pixel, or one byte when pixels are smaller than a byte.
    layout.filterDistance = layout.pixelBits >= 8 ? layout.pixelBits / 8 : 1;
    layout.outputBits = outputBitsOf(reader.colourType, reader.bitDepth);
    const auto addPass = [&](uint32_t x0, uint32_t y0, uint32_t dx, uint32_t dy) {
        if (x0 >= reader.width || y0 >= reader.height) return;  // an empty pass takes no bytes
        PngPass& pass = layout.passes[layout.passCount++];
        // Width and height round up: for width 10, the pass at x0 4 with dx 8 has (10 - 4 + 7) / 8
        // = 1 column.
        pass = {x0, y0, dx, dy, (reader.width - x0 + dx - 1) / dx, (reader.height - y0 + dy - 1) / dy, 0};
        pass.lineBytes = (uint64_t{pass.width} * layout.pixelBits + 7) / 8;
        // Each scan line carries one filter-type byte ahead of its data.
        layout.rawSize += uint64_t{pass.height} * (1 + pass.lineBytes);
        if (pass.lineBytes > layout.widestLineBytes) layout.widestLineBytes = pass.lineBytes;
    };
    if (reader.interlaceMethod == 1) {
        for (const Adam7Pass& p : kAdam7) addPass(p.x0, p.y0, p.dx, p.dy);
    } else {
        addPass(0, 0, 1, 1);
    }
    return layout;
}

namespace {

#if defined(__SSE2__)
// Filters undone one pixel at a time in 16-bit lanes, for pixels of 3, 4, 6
// and 8 bytes (the colour images). Loads and stores touch exactly one pixel.
inline __m128i loadPixel(const uint8_t* p, uint32_t n) {
    // The upper bytes of the 64-bit value stay zero, so lanes beyond the pixel hold zero rather
    // than stray memory.
    uint64_t value = 0;
    std::memcpy(&value, p, n);
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&value));
}
inline void storePixel(uint8_t* p, __m128i v, uint32_t n) {
    uint64_t value;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&value), v);
    std::memcpy(p, &value, n);
}
// The absolute value of each 16-bit lane, taken as the larger of x and -x.
inline __m128i absolute(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }
inline __m128i select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// n bytes a pixel; lanes hold 8 bytes at most, so n is 3, 4, 6 or 8.
// Pixels of 3 and 6 bytes are loaded and stored as 4 and 8 while a whole
// word still fits in the line: the extra bytes are the next pixel's, stored
// again right after.
template <uint32_t n>
constexpr uint32_t kWordBytes = n == 3   ? 4
                                : n == 6 ? 8
                                         : n;

template <uint32_t n>
void unfilterPaethPixels(const uint8_t* raw, const uint8_t* previous, uint8_t* line, uint32_t bytes) {
    const __m128i zero = _mm_setzero_si128();
    // Zero stands for the missing left and upper-left pixels at the start of the line.
    __m128i a = zero, c = zero;  // left and upper left, widened
    const auto pixel = [&](uint32_t i, auto wordBytes) {
        constexpr uint32_t w = decltype(wordBytes)::value;
        const __m128i b = _mm_unpacklo_epi8(loadPixel(previous + i, w), zero);
        __m128i x = _mm_unpacklo_epi8(loadPixel(raw + i, w), zero);
        // p = a + b - c: |p - a| = |b - c|, |p - b| = |a - c|, |p - c| = |a + b - 2c|.
        const __m128i pa0 = _mm_sub_epi16(b, c);
        const __m128i pb0 = _mm_sub_epi16(a, c);
        const __m128i pc = absolute(_mm_add_epi16(pa0, pb0));
        const __m128i pa = absolute(pa0);
        const __m128i pb = absolute(pb0);
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        // The predictor is a when pa is the smallest, else b when pb is, else c, matching the
        // scalar paeth's tie order.
        const __m128i predictor = select(_mm_cmpeq_epi16(smallest, pa), a, select(_mm_cmpeq_epi16(smallest, pb), b, c));
        // Masking each lane to its low byte keeps the sum modulo 256, so packus can never
        // saturate.
        x = _mm_and_si128(_mm_add_epi16(x, predictor), _mm_set1_epi16(0xFF));
        storePixel(line + i, _mm_packus_epi16(x, x), w);
        // The reconstructed pixel becomes the next pixel's left neighbour, and this pixel's above
        // becomes its upper left.
        a = x;
        c = b;
    };
    uint32_t i = 0;
    // The word-sized loads run while a whole word still fits in the line; the last pixel or pixels
    // use exact n-byte loads, so nothing is read or written past `bytes`.
    for (; i + kWordBytes<n> <= bytes; i += n) pixel(i, std::integral_constant<uint32_t, kWordBytes<n>>{});
    for (; i + n <= bytes; i += n) pixel(i, std::integral_constant<uint32_t, n>{});
}

template <uint32_t n>
void unfilterAveragePixels(const uint8_t* raw, const uint8_t* previous, uint8_t* line, uint32_t bytes) {
    __m128i a = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1);
    for (uint32_t i = 0; i + n <= bytes; i += n) {
        const __m128i b = loadPixel(previous + i, n);
        // floor((a + b) / 2): the rounded-up average less the carried bit.
        const __m128i average = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        a = _mm_add_epi8(loadPixel(raw + i, n), average);
        storePixel(line + i, a, n);
    }
}

template <uint32_t n>
void unfilterSubPixels(const uint8_t* raw, uint8_t* line, uint32_t bytes) {
    __m128i a = _mm_setzero_si128();
    for (uint32_t i = 0; i + n <= bytes; i += n) {
        // Each pixel adds the pixel just reconstructed, byte by byte modulo 256.
        a = _mm_add_epi8(loadPixel(raw + i, n), a);
        storePixel(line + i, a, n);
    }
}

bool unfilterPixels(uint8_t filterType, const uint8_t* raw, const uint8_t* previous, uint8_t* line, uint32_t bytes,
                    uint32_t distance) {
    const auto dispatch = [&](auto pixelBytes) {
        constexpr uint32_t n = decltype(pixelBytes)::value;
        if (filterType == 1) unfilterSubPixels<n>(raw, line, bytes);
        if (filterType == 3) unfilterAveragePixels<n>(raw, previous, line, bytes);
        if (filterType == 4) unfilterPaethPixels<n>(raw, previous, line, bytes);
    };
    // Pixels of 1 or 2 bytes are refused here, so unfilterLine falls back to its scalar loops.
    switch (distance) {
        case 3: dispatch(std::integral_constant<uint32_t, 3>{}); return true;
        case 4: dispatch(std::integral_constant<uint32_t, 4>{}); return true;
        case 6: dispatch(std::integral_constant<uint32_t, 6>{}); return true;
        case 8: dispatch(std::integral_constant<uint32_t, 8>{}); return true;
        default: return false;
    }
}
#endif

}  // namespace

bool unfilterLine(uint8_t filterType, const uint8_t* raw, const uint8_t* previous, uint8_t* line, uint32_t bytes,
                  uint32_t distance) {
    // The first `distance` bytes have no left neighbour, so a line shorter than one pixel is
    // treated whole as that start.
    const uint32_t first = distance < bytes ? distance : bytes;
    switch (filterType) {
        case 0: std::memcpy(line, raw, bytes); return true;
        case 2:
            for (uint32_t i = 0; i < bytes; ++i) line[i] = static_cast<uint8_t>(raw[i] + previous[i]);
            return true;
        case 1:
        case 3:
        case 4:
#if defined(__SSE2__)
            // The SIMD path runs only when the line is a whole number of pixels; otherwise, or for
            // other distances, control falls through to the scalar loops.
            if (bytes % distance == 0 && unfilterPixels(filterType, raw, previous, line, bytes, distance)) return true;
#endif
            break;
        default: return false;
    }
    // The start bytes use zero for the missing left and upper-left values: Sub copies them,
    // Average adds half the byte above and Paeth adds the byte above.
    if (filterType == 1) {
        std::memcpy(line, raw, first);
        for (uint32_t i = first; i < bytes; ++i) line[i] = static_cast<uint8_t>(raw[i] + line[i - distance]);
    } else if (filterType == 3) {
        for (uint32_t i = 0; i < first; ++i) line[i] = static_cast<uint8_t>(raw[i] + (previous[i] >> 1));
        for (uint32_t i = first; i < bytes; ++i) {
            line[i] = static_cast<uint8_t>(raw[i] + ((line[i - distance] + previous[i]) >> 1));
        }
    } else {
        for (uint32_t i = 0; i < first; ++i) line[i] = static_cast<uint8_t>(raw[i] + previous[i]);
        for (uint32_t i = first; i < bytes; ++i) {
            line[i] = static_cast<uint8_t>(raw[i] + paeth(line[i - distance], previous[i], previous[i - distance]));
        }
    }
    return true;
}

bool pngReaderFillBits(const PngReader& reader, uint8_t* bits, uint32_t stride, const PngAllocator& allocator) {
    // Requires the decoded stage; `bits` must hold stride x height bytes.
    if (reader.stage != kPngStageDecoded || reader.rawImage == nullptr) return false;
    const PngLayout layout = pngLayout(reader);
    // The size match ensures the walk below reads exactly the inflated bytes. The 0x7FFFFFFF limit
    // keeps 2 * lineBytes within 32 bits.
    if (layout.outputBits == 0 || layout.rawSize != reader.rawSize || layout.widestLineBytes > 0x7FFFFFFFu) {
        return false;
    }
    const auto lineBytes = static_cast<uint32_t>(layout.widestLineBytes);
    // One block holds two lines of the widest pass: the line above and the line being rebuilt.
    auto* buffers = static_cast<uint8_t*>(allocator.allocate(allocator.context, 2 * lineBytes));
    if (buffers == nullptr) return false;
    uint8_t* previous = buffers;
    uint8_t* line = buffers + lineBytes;

    if (reader.interlaceMethod == 1 && layout.outputBits < 8) {
        std::memset(bits, 0, size_t{stride} * reader.height);  // passes merge pixels into shared bytes
    }
    const uint8_t* raw = reader.rawImage;
    bool ok = true;
    for (uint32_t p = 0; p < layout.passCount && ok; ++p) {
        const PngPass& pass = layout.passes[p];
        const auto bytes = static_cast<uint32_t>(pass.lineBytes);
        // The first line of every pass has an all-zero line above it.
        std::memset(previous, 0, bytes);
        for (uint32_t y = 0; y < pass.height; ++y) {
            const uint8_t filterType = *raw++;
            if (!unfilterLine(filterType, raw, previous, line, bytes, layout.filterDistance)) {
                ok = false;
                break;
            }
            raw += bytes;
            // Line y of the pass lands on image row y0 + y * dy.
            convertLine(reader, layout, pass, line, bits + size_t{pass.y0 + y * pass.dy} * stride);
            // The line just rebuilt becomes the line above; the old buffer is reused for the next
            // line.
            std::swap(previous, line);
        }
    }
    // The line buffers are freed whether or not a filter type was refused.
    allocator.release(allocator.context, buffers);
    return ok;
}

}  // namespace varlo
