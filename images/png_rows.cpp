#include "images/png_rows.h"

#include <cstring>
#include <utility>

namespace varlo {
namespace {

struct Adam7Pass {
    uint32_t x0, y0, dx, dy;
};
constexpr Adam7Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

uint32_t samplesPerPixel(uint8_t colourType) {
    switch (colourType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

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

inline uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    const int pa = b > c ? b - c : c - b;
    const int pb = a > c ? a - c : c - a;
    const int pc = (a + b - 2 * c) < 0 ? -(a + b - 2 * c) : a + b - 2 * c;
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// The sample of pixel k of a line of 1-, 2- or 4-bit samples.
inline uint32_t smallSample(const uint8_t* line, uint32_t k, uint32_t depth) {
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
        if (pass.dx == 1 && depth != 2) {  // same layout: copied as is
            std::memcpy(row, line, static_cast<size_t>(pass.lineBytes));
            return;
        }
        if (pass.dx == 1) {  // 2-bit samples widened to nibbles
            const uint32_t bytes = (w + 1) / 2;
            for (uint32_t i = 0; i < bytes; ++i) {
                const uint8_t in = line[i >> 1];
                const uint32_t pair = (i & 1) ? in & 0x0F : in >> 4;
                row[i] = static_cast<uint8_t>(((pair >> 2) << 4) | (pair & 3));
            }
            return;
        }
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
    const size_t step = size_t{pass.dx} * outBytes;
    uint8_t* out = row + size_t{pass.x0} * outBytes;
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
            const uint32_t in = wide ? 4 : 2;
            for (uint32_t k = 0; k < w; ++k) out[k * step] = line[k * in];
            break;
        }
        case 2: {
            const uint32_t s = wide ? 2 : 1;
            for (uint32_t k = 0; k < w; ++k, out += step, line += 3 * s) {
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
                out[3] = line[3 * s];
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

PngLayout pngLayout(const PngReader& reader) {
    PngLayout layout;
    layout.pixelBits = samplesPerPixel(reader.colourType) * reader.bitDepth;
    layout.filterDistance = layout.pixelBits >= 8 ? layout.pixelBits / 8 : 1;
    layout.outputBits = outputBitsOf(reader.colourType, reader.bitDepth);
    const auto addPass = [&](uint32_t x0, uint32_t y0, uint32_t dx, uint32_t dy) {
        if (x0 >= reader.width || y0 >= reader.height) return;  // an empty pass takes no bytes
        PngPass& pass = layout.passes[layout.passCount++];
        pass = {x0, y0, dx, dy, (reader.width - x0 + dx - 1) / dx, (reader.height - y0 + dy - 1) / dy, 0};
        pass.lineBytes = (uint64_t{pass.width} * layout.pixelBits + 7) / 8;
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

bool unfilterLine(uint8_t filterType, const uint8_t* raw, const uint8_t* previous, uint8_t* line, uint32_t bytes,
                  uint32_t distance) {
    const uint32_t first = distance < bytes ? distance : bytes;
    switch (filterType) {
        case 0:
            std::memcpy(line, raw, bytes);
            return true;
        case 1:
            std::memcpy(line, raw, first);
            for (uint32_t i = first; i < bytes; ++i) line[i] = static_cast<uint8_t>(raw[i] + line[i - distance]);
            return true;
        case 2:
            for (uint32_t i = 0; i < bytes; ++i) line[i] = static_cast<uint8_t>(raw[i] + previous[i]);
            return true;
        case 3:
            for (uint32_t i = 0; i < first; ++i) line[i] = static_cast<uint8_t>(raw[i] + (previous[i] >> 1));
            for (uint32_t i = first; i < bytes; ++i) {
                line[i] = static_cast<uint8_t>(raw[i] + ((line[i - distance] + previous[i]) >> 1));
            }
            return true;
        case 4:
            for (uint32_t i = 0; i < first; ++i) line[i] = static_cast<uint8_t>(raw[i] + previous[i]);
            for (uint32_t i = first; i < bytes; ++i) {
                line[i] = static_cast<uint8_t>(raw[i] + paeth(line[i - distance], previous[i], previous[i - distance]));
            }
            return true;
        default:
            return false;
    }
}

bool pngReaderFillBits(const PngReader& reader, uint8_t* bits, uint32_t stride, const PngAllocator& allocator) {
    if (reader.stage != kPngStageDecoded || reader.rawImage == nullptr) return false;
    const PngLayout layout = pngLayout(reader);
    if (layout.outputBits == 0 || layout.rawSize != reader.rawSize || layout.widestLineBytes > 0x7FFFFFFFu) {
        return false;
    }
    const auto lineBytes = static_cast<uint32_t>(layout.widestLineBytes);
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
        std::memset(previous, 0, bytes);
        for (uint32_t y = 0; y < pass.height; ++y) {
            const uint8_t filterType = *raw++;
            if (!unfilterLine(filterType, raw, previous, line, bytes, layout.filterDistance)) {
                ok = false;
                break;
            }
            raw += bytes;
            convertLine(reader, layout, pass, line, bits + size_t{pass.y0 + y * pass.dy} * stride);
            std::swap(previous, line);
        }
    }
    allocator.release(allocator.context, buffers);
    return ok;
}

}  // namespace varlo
