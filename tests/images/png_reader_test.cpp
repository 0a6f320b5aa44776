// The PNG reader on small files of our own: output formats and colour
// tables, filters, Adam7, where the image data comes from, and every error
// code with the stage it leaves.
#include "images/png_reader.h"

#include <gtest/gtest.h>

#include "images/png_decoding.h"
#include "images/png_rows.h"

namespace varlo {
namespace {

using testing::Bytes;
using testing::chunk;
using testing::CountingAllocator;
using testing::decodePng;
using testing::header;
using testing::pngOf;
using testing::simplePng;
using testing::zlibStored;

// Builds unfiltered image data: each line gets filter byte 0 in front, so the decoded pixels
// should equal the lines as given.
Bytes rowsOf(std::initializer_list<Bytes> lines) {
    Bytes out;
    for (const Bytes& line : lines) {
        out.push_back(0);  // filter None
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// One colour-table entry as its four bytes; the tests below show the order blue, green, red,
// reserved.
Bytes colourEntry(const testing::DecodedPng& png, int i) {
    const uint8_t* e = png.format.colourTable[i];
    return {e[0], e[1], e[2], e[3]};
}

TEST(PngOutput, OnePixelRgbIsOnePaddedTopDownRow) {
    // 1 x 1, depth 8, colour type 2 (RGB): three bytes of data after the filter byte.
    const auto png = decodePng(simplePng(1, 1, 8, 2, rowsOf({{10, 20, 30}})));
    ASSERT_TRUE(png.filled) << std::hex << png.errorCode;
    EXPECT_EQ(png.format.bitCount, 24);
    // Rows are padded to a multiple of four bytes, so three bytes of BGR make a stride of 4.
    EXPECT_EQ(png.format.stride, 4u);
    // True-colour output has no colour table.
    EXPECT_EQ(png.format.colourCount, 0u);
    EXPECT_EQ(png.bits, (Bytes{30, 20, 10, 0xEE}));  // B, G, R; the padding byte is not written
}

TEST(PngOutput, TwoBitGreyWidensToNibblesWithAFourLevelRamp) {
    // 3 pixels a row: 0 1 2 | 3 2 1
    const auto png = decodePng(simplePng(3, 2, 2, 0, rowsOf({{0b00011000}, {0b11100100}})));
    ASSERT_TRUE(png.filled);
    // DIBs have no 2-bit depth, so two-bit samples widen to four bits per pixel.
    EXPECT_EQ(png.format.bitCount, 4);
    EXPECT_EQ(png.format.clrUsed, 4u);
    ASSERT_EQ(png.format.colourCount, 4u);
    // Four grey levels spread evenly over 0..255: 0, 85, 170 and 255, that is 85 * i.
    for (int i = 0; i < 4; ++i) {
        const auto level = static_cast<uint8_t>(85 * i);
        EXPECT_EQ(colourEntry(png, i), (Bytes{level, level, level, 0}));
    }
    // Three pixels at 4 bits make 2 bytes, padded to 4.
    ASSERT_EQ(png.format.stride, 4u);
    // Row 0's samples 0, 1, 2 pack as 0x01 and then 0x2 in the high nibble; the low nibble of byte
    // 1 is padding and goes unchecked. Row 1 starts at byte 4.
    EXPECT_EQ(png.bits[0], 0x01);
    EXPECT_EQ(png.bits[1] & 0xF0, 0x20);
    EXPECT_EQ(png.bits[4], 0x32);
    EXPECT_EQ(png.bits[5] & 0xF0, 0x10);
}

TEST(PngOutput, GreyRampsFollowTheOutputDepth) {
    struct Case {
        uint8_t depth;
        uint16_t bitCount;
        uint32_t levels;
    };
    // Depths 1, 4 and 8 are kept, while 16-bit grey drops to 8 bits with a 256-level ramp.
    for (const Case c : {Case{1, 1, 2}, Case{4, 4, 16}, Case{8, 8, 256}, Case{16, 8, 256}}) {
        // A 16-bit sample fills two bytes of the line.
        const uint32_t lineBytes = c.depth == 16 ? 2 : 1;
        const auto png = decodePng(simplePng(1, 1, c.depth, 0, rowsOf({Bytes(lineBytes, 0xFF)})));
        ASSERT_TRUE(png.filled) << int{c.depth};
        EXPECT_EQ(png.format.bitCount, c.bitCount);
        EXPECT_EQ(png.format.clrUsed, c.levels);
        // The last level is white in every ramp.
        EXPECT_EQ(png.format.colourTable[c.levels - 1][0], 255);
        // Entry 1 is one step up: 255 with two levels, 17 with sixteen, 1 with 256.
        EXPECT_EQ(png.format.colourTable[1][1], 255 / (c.levels - 1));
    }
}

TEST(PngOutput, SixteenBitSamplesKeepTheirHighBytes) {
    // RGB: R 0x12.., G 0x56.., B 0x9A..
    auto png = decodePng(simplePng(1, 1, 16, 2, rowsOf({{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}})));
    ASSERT_TRUE(png.filled);
    // Only the high bytes 0x12, 0x56 and 0x9A reach the output, in B, G, R order; the pad byte
    // keeps its 0xEE.
    EXPECT_EQ(png.bits, (Bytes{0x9A, 0x56, 0x12, 0xEE}));
    // RGBA: alpha kept after B, G, R.
    png = decodePng(simplePng(1, 1, 16, 6, rowsOf({{0x12, 0, 0x56, 0, 0x9A, 0, 0x7F, 0xFF}})));
    ASSERT_TRUE(png.filled);
    // The alpha's high byte 0x7F comes fourth.
    EXPECT_EQ(png.bits, (Bytes{0x9A, 0x56, 0x12, 0x7F}));
    // Grey with alpha: the grey's high byte; grey 16: the high byte.
    png = decodePng(simplePng(2, 1, 16, 4, rowsOf({{0xAB, 1, 0xFF, 0xFF, 0xCD, 2, 0, 0}})));
    ASSERT_TRUE(png.filled);
    // Grey with alpha drops to 8-bit grey, and the alpha words 0xFFFF and 0x0000 are ignored.
    EXPECT_EQ(png.format.bitCount, 8);
    EXPECT_EQ(png.bits, (Bytes{0xAB, 0xCD, 0xEE, 0xEE}));
    png = decodePng(simplePng(2, 1, 16, 0, rowsOf({{0xAB, 1, 0xCD, 2}})));
    ASSERT_TRUE(png.filled);
    EXPECT_EQ(png.bits, (Bytes{0xAB, 0xCD, 0xEE, 0xEE}));
}

TEST(PngOutput, EightBitAlphaFormats) {
    auto png = decodePng(simplePng(2, 1, 8, 6, rowsOf({{1, 2, 3, 4, 5, 6, 7, 0}})));
    ASSERT_TRUE(png.filled);
    EXPECT_EQ(png.format.bitCount, 32);
    EXPECT_EQ(png.bits, (Bytes{3, 2, 1, 4, 7, 6, 5, 0}));  // alpha kept, not premultiplied
    // Grey with alpha at depth 8: grey bytes 9 and 8 are kept and alphas 200 and 0 are dropped.
    png = decodePng(simplePng(2, 1, 8, 4, rowsOf({{9, 200, 8, 0}})));
    ASSERT_TRUE(png.filled);
    EXPECT_EQ(png.bits, (Bytes{9, 8, 0xEE, 0xEE}));  // alpha dropped
}

TEST(PngOutput, PaletteOfTwoEntriesAtDepthEight) {
    const Bytes palette = {255, 0, 0, 0, 0, 255};
    const auto png = decodePng(simplePng(2, 1, 8, 3, rowsOf({{1, 0}}), 0, {chunk("PLTE", palette)}));
    ASSERT_TRUE(png.filled);
    EXPECT_EQ(png.format.bitCount, 8);
    // A clrUsed of 0 means the full 2^8 entries for an 8-bit DIB, which colourCount gives.
    EXPECT_EQ(png.format.clrUsed, 0u);
    EXPECT_EQ(png.format.colourCount, 256u);
    // PLTE's red and blue come out as B, G, R, 0; entries past the two given are zero.
    EXPECT_EQ(colourEntry(png, 0), (Bytes{0, 0, 255, 0}));
    EXPECT_EQ(colourEntry(png, 1), (Bytes{255, 0, 0, 0}));
    EXPECT_EQ(colourEntry(png, 2), (Bytes{0, 0, 0, 0}));
    // Palette indices are copied unchanged.
    EXPECT_EQ(png.bits, (Bytes{1, 0, 0xEE, 0xEE}));
}

TEST(PngOutput, PaletteEntriesBeyondTheIndexRangeAreNotUsed) {
    Bytes palette;
    for (int i = 0; i < 5; ++i) palette.insert(palette.end(), {static_cast<uint8_t>(i), 0, 0});
    const auto png = decodePng(simplePng(8, 1, 1, 3, rowsOf({{0b10000000}}), 0, {chunk("PLTE", palette)}));
    ASSERT_TRUE(png.filled);
    EXPECT_EQ(png.format.bitCount, 1);
    // Depth 1 can index only two entries, so only two of the five given are kept.
    EXPECT_EQ(png.format.colourCount, 2u);
    // Entry 1 is PLTE's second entry, whose red value 1 sits at byte 2 in B, G, R order.
    EXPECT_EQ(png.format.colourTable[1][2], 1);
    // A 1-bit image needs no widening: the packed byte passes through unchanged.
    EXPECT_EQ(png.bits[0], 0x80);
}

// The test's own filter of one line, to check unfiltering against.
Bytes filterLine(uint8_t type, const Bytes& line, const Bytes& above, size_t distance) {
    // Filter types 0 to 4 as PNG defines them; a and c, `distance` bytes back, count as 0 left of
    // the first whole pixel.
    Bytes out = {type};
    for (size_t i = 0; i < line.size(); ++i) {
        const int a = i >= distance ? line[i - distance] : 0;
        const int b = above[i];
        const int c = i >= distance ? above[i - distance] : 0;
        int predictor = 0;
        if (type == 1) predictor = a;
        if (type == 2) predictor = b;
        // Average is rounded down by integer division.
        if (type == 3) predictor = (a + b) / 2;
        if (type == 4) {
            // Paeth picks whichever of a, b, c is nearest to a + b - c, ties going to a, then b.
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        }
        // Differences wrap modulo 256 through the uint8_t cast.
        out.push_back(static_cast<uint8_t>(line[i] - predictor));
    }
    return out;
}

TEST(PngFilters, EveryTypeIsUndoneForEveryPixelSize) {
    struct Format {
        uint8_t depth, colourType;
        size_t distance;
    };
    // distance is the bytes per whole pixel, or 1 for sub-byte samples: grey 1, grey with alpha 2,
    // RGB 3, RGBA 4, 16-bit RGBA 8, 16-bit RGB 6, 4-bit grey 1.
    for (const Format f : {Format{8, 0, 1}, Format{8, 4, 2}, Format{8, 2, 3}, Format{8, 6, 4}, Format{16, 6, 8},
                           Format{16, 2, 6}, Format{4, 0, 1}}) {
        const uint32_t width = 7, height = 6;
        // Below depth 8 the bits per pixel count: 7 pixels at 4 bits give (28 + 7) / 8 = 4 bytes;
        // otherwise distance bytes a pixel, e.g. 7 * 3 = 21.
        const size_t lineBytes = (width * f.distance * (f.depth >= 8 ? 8 : f.depth) + 7) / 8;
        std::vector<Bytes> lines;
        for (uint32_t y = 0; y < height; ++y) {
            Bytes line;
            for (size_t i = 0; i < lineBytes; ++i)
                line.push_back(static_cast<uint8_t>((i * 37 + y * 91 + i * y * 13) ^ 0x5A));
            lines.push_back(line);
        }
        Bytes filtered, plain;
        for (uint32_t y = 0; y < height; ++y) {
            // The line above the first counts as all zeros.
            const Bytes above = y == 0 ? Bytes(lineBytes, 0) : lines[y - 1];
            // The filter type cycles by row, offset by distance, so over six rows all five types
            // occur, in a different order for each format.
            const Bytes row = filterLine(static_cast<uint8_t>((y + f.distance) % 5), lines[y], above, f.distance);
            filtered.insert(filtered.end(), row.begin(), row.end());
            plain.push_back(0);
            plain.insert(plain.end(), lines[y].begin(), lines[y].end());
        }
        // The same pixels unfiltered serve as the reference, so no output has to be worked out by
        // hand.
        const auto expected = decodePng(simplePng(width, height, f.depth, f.colourType, plain));
        const auto actual = decodePng(simplePng(width, height, f.depth, f.colourType, filtered));
        ASSERT_TRUE(expected.filled && actual.filled);
        EXPECT_EQ(actual.bits, expected.bits) << "depth " << int{f.depth} << " type " << int{f.colourType};
    }
}

TEST(PngFilters, UnknownFilterTypeFillsNoBitmapAndRecordsNoCode) {
    // Two 1-pixel lines: the first has filter 0, the second filter byte 5, outside 0..4.
    const auto png = decodePng(simplePng(1, 2, 8, 0, {0, 7, 5, 7}));
    // Decoding succeeds and filling fails, so the filter type is judged when rows are filled.
    EXPECT_TRUE(png.decoded);
    EXPECT_FALSE(png.filled);
    EXPECT_EQ(png.errorCode, kPngNoError);
}

// Pixel (x, y) of a test image: distinct bytes everywhere.
Bytes distinctRgb(uint32_t width, uint32_t height) {
    // Each pixel's bytes are x, y, 7, so a pixel put in the wrong place shows in the output while
    // x and y stay below 256.
    Bytes rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);
        for (uint32_t x = 0; x < width; ++x)
            rows.insert(rows.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7});
    }
    return rows;
}

// The same pixels laid out as Adam7 passes.
Bytes adam7Rows(uint32_t width, uint32_t height, uint32_t bytesPerPixel, const Bytes& plain) {
    // Per pass: first x, first y, x step, y step, the seven Adam7 passes.
    static const uint32_t start[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    // A plain line is a filter byte followed by width pixels.
    const size_t line = 1 + width * bytesPerPixel;
    Bytes out;
    for (const auto& p : start) {
        for (uint32_t y = p[1]; y < height; y += p[3]) {
            // A pass with no column inside the image has no lines at all; one whose first row lies
            // past the height is skipped by the loop condition.
            if (p[0] >= width) break;
            out.push_back(0);
            for (uint32_t x = p[0]; x < width; x += p[2]) {
                const uint8_t* pixel = plain.data() + y * line + 1 + x * bytesPerPixel;
                out.insert(out.end(), pixel, pixel + bytesPerPixel);
            }
        }
    }
    return out;
}

TEST(PngAdam7, SixByThreeUsesSixPassesAndPlacesEveryPixel) {
    PngReader reader{};
    reader.width = 6;
    reader.height = 3;
    reader.colourType = 2;
    reader.bitDepth = 8;
    reader.interlaceMethod = 1;
    const PngLayout layout = pngLayout(reader);
    // Passes 0, 1, 2, 4, 5 and 6 are the six kept: the 6 x 3 image drops pass 3, listed as index 3
    // in start but absent here.
    ASSERT_EQ(layout.passCount, 6u);  // pass 3 starts at row 4: empty
    // First x and y of the six kept passes for a 6 x 3 image.
    const uint32_t x0[] = {0, 4, 2, 0, 1, 0};
    const uint32_t y0[] = {0, 0, 0, 2, 0, 1};
    for (uint32_t p = 0; p < 6; ++p) {
        EXPECT_EQ(layout.passes[p].x0, x0[p]) << p;
        EXPECT_EQ(layout.passes[p].y0, y0[p]) << p;
    }
    // 1x1 + 1x1 + 1x1 + 3x1 + 3x2 + 6x1 pixels, one filter byte per line.
    EXPECT_EQ(layout.rawSize, 1u * (1 + 3) + 1 * (1 + 3) + 1 * (1 + 3) + 1 * (1 + 9) + 2 * (1 + 9) + 1 * (1 + 18));

    const Bytes plain = distinctRgb(6, 3);
    // Plain and Adam7-ordered data with the same pixels must decode to the same DIB bytes.
    const auto progressive = decodePng(simplePng(6, 3, 8, 2, plain));
    const auto interlaced = decodePng(simplePng(6, 3, 8, 2, adam7Rows(6, 3, 3, plain), 1));
    ASSERT_TRUE(progressive.filled && interlaced.filled);
    EXPECT_EQ(interlaced.bits, progressive.bits);
}

TEST(PngAdam7, OneByOneUsesTheFirstPassOnly) {
    PngReader reader{};
    reader.width = reader.height = 1;
    reader.colourType = 6;
    reader.bitDepth = 8;
    reader.interlaceMethod = 1;
    // Every later pass starts at x or y of at least 1, so a 1 x 1 image has only the first.
    EXPECT_EQ(pngLayout(reader).passCount, 1u);
    const auto png = decodePng(simplePng(1, 1, 8, 6, rowsOf({{1, 2, 3, 4}}), 1));
    ASSERT_TRUE(png.filled);
    EXPECT_EQ(png.bits, (Bytes{3, 2, 1, 4}));
}

TEST(PngAdam7, SmallSamplesAreMergedIntoClearedBytes) {
    // 1-bit grey 9 x 9, and 2-bit palette 9 x 9, checkerboards.
    for (const uint8_t depth : {1, 2, 4}) {
        const uint32_t size = 9;
        Bytes plain;
        // Bytes per packed line: 9 samples take 2 bytes at 1 bit, 3 at 2 bits, 5 at 4 bits.
        const uint32_t lineBytes = (size * depth + 7) / 8;
        for (uint32_t y = 0; y < size; ++y) {
            plain.push_back(0);
            Bytes line(lineBytes, 0);
            for (uint32_t x = 0; x < size; ++x) {
                // Samples cycle with x + y within the depth's range, so neighbours differ.
                const uint32_t sample = (x + y) % (1u << depth);
                // Samples pack most significant first: sample x goes in byte x * depth / 8 at
                // shift 8 - depth - (x * depth) % 8; for depth 2 and x 5, byte 1 at shift 4.
                line[x * depth / 8] = static_cast<uint8_t>(line[x * depth / 8] |
                                                           (sample << (8 - depth - (x * depth) % 8)));
            }
            plain.insert(plain.end(), line.begin(), line.end());
        }
        // Adam7 of sub-byte samples, packed per pass line.
        Bytes interlacedRows;
        static const uint32_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : passes) {
            // Passes starting outside the image are skipped; in 9 x 9 all seven start inside.
            if (p[0] >= size || p[1] >= size) continue;
            for (uint32_t y = p[1]; y < size; y += p[3]) {
                interlacedRows.push_back(0);
                // Each pass line packs the columns x0, x0 + step, ... below 9; pass 1 (x0 4, step
                // 8) holds one sample, 1 byte.
                Bytes line(((size - p[0] + p[2] - 1) / p[2] * depth + 7) / 8, 0);
                uint32_t k = 0;
                for (uint32_t x = p[0]; x < size; x += p[2], ++k) {
                    const uint32_t sample = (x + y) % (1u << depth);
                    line[k * depth / 8] = static_cast<uint8_t>(line[k * depth / 8] |
                                                               (sample << (8 - depth - (k * depth) % 8)));
                }
                interlacedRows.insert(interlacedRows.end(), line.begin(), line.end());
            }
        }
        const auto progressive = decodePng(simplePng(size, size, depth, 0, plain));
        const auto interlaced = decodePng(simplePng(size, size, depth, 0, interlacedRows, 1));
        ASSERT_TRUE(progressive.filled && interlaced.filled) << int{depth};
        // Compare the pixels only: the progressive copy leaves padding unwritten.
        const uint32_t outBits = depth == 2 ? 4 : depth;
        for (uint32_t y = 0; y < size; ++y) {
            for (uint32_t x = 0; x < size; ++x) {
                const size_t at = y * progressive.format.stride + x * outBits / 8;
                const uint32_t shift = 8 - outBits - (x * outBits) % 8;
                const uint32_t mask = (1u << outBits) - 1;
                // Both decodes must agree on each pixel and equal the value written, so a merge
                // that lost an earlier pass's bits in a shared byte would fail.
                EXPECT_EQ((interlaced.bits[at] >> shift) & mask, (progressive.bits[at] >> shift) & mask)
                    << int{depth} << " at " << x << "," << y;
                EXPECT_EQ((interlaced.bits[at] >> shift) & mask, (x + y) % (1u << depth));
            }
        }
    }
}

TEST(PngImageData, SplitOverSeveralIdatChunksDecodesAsOne) {
    const Bytes rows = distinctRgb(5, 4);
    // Blocks of at most 7 bytes, so the stream holds several stored blocks.
    const Bytes stream = zlibStored(rows, 7);  // several stored blocks too
    const Bytes whole = pngOf({header(5, 4, 8, 2), chunk("IDAT", stream), chunk("IEND")});
    std::vector<Bytes> chunks = {header(5, 4, 8, 2)};
    // IDAT chunks of 3 bytes cut across the zlib header, block headers and the Adler-32.
    for (size_t at = 0; at < stream.size(); at += 3) {
        chunks.push_back(chunk("IDAT", Bytes(stream.begin() + static_cast<long>(at),
                                             stream.begin() + static_cast<long>(std::min(at + 3, stream.size())))));
        if (at == 6) chunks.push_back(chunk("IDAT"));  // an empty one among them
    }
    chunks.push_back(chunk("IEND"));
    const auto one = decodePng(whole);
    const auto split = decodePng(pngOf(chunks));
    ASSERT_TRUE(one.filled && split.filled);
    // Data split over chunks decodes to the same bits as one chunk.
    EXPECT_EQ(split.bits, one.bits);
}

TEST(PngImageData, AnotherChunkBetweenIdatChunksCutsTheStream) {
    const Bytes stream = zlibStored(distinctRgb(5, 4));
    // Cutting at the half lands inside a stored block.
    const size_t half = stream.size() / 2;
    const Bytes cut = pngOf(
        {header(5, 4, 8, 2), chunk("IDAT", Bytes(stream.begin(), stream.begin() + static_cast<long>(half))),
         chunk("tEXt", {'a', 0, 'b'}), chunk("IDAT", Bytes(stream.begin() + static_cast<long>(half), stream.end())),
         chunk("IEND")});
    // The file opens, but decoding stops at the tEXt chunk with the stream unfinished and fails as
    // damaged.
    const auto png = decodePng(cut);
    EXPECT_TRUE(png.opened);
    EXPECT_FALSE(png.decoded);
    EXPECT_EQ(png.errorCode, kPngDamaged);
}

TEST(PngImageData, BadCrcAndBadAdlerDoNotStopDecoding) {
    Bytes file = simplePng(2, 2, 8, 0, rowsOf({{1, 2}, {3, 4}}));
    const auto good = decodePng(file);
    // IDAT's CRC is the 4 bytes before IEND's 12; its Adler-32 the 4 before that.
    const size_t idatEnd = file.size() - 12;
    for (size_t i = idatEnd - 8; i < idatEnd; ++i) file[i] ^= 0xFF;
    // Byte 29 is IHDR's first CRC byte: 8 of signature, 8 of length and type, 13 of data.
    file[29] ^= 0x01;  // IHDR's CRC too
    const auto damaged = decodePng(file);
    // Neither checksum is verified, so the damaged file decodes to the same bits.
    ASSERT_TRUE(damaged.filled);
    EXPECT_EQ(damaged.bits, good.bits);
}

TEST(PngImageData, AShortStreamLeavesTheRestOfTheImageBlack) {
    const Bytes rows = rowsOf({{9, 9, 9}, {8, 8, 8}});
    // Four bytes: the first line's filter byte and its three samples.
    const Bytes firstRowOnly(rows.begin(), rows.begin() + 4);
    const auto png = decodePng(pngOf({header(3, 2, 8, 0), chunk("IDAT", zlibStored(firstRowOnly)), chunk("IEND")}));
    ASSERT_TRUE(png.filled);
    // The second row, absent from the stream, comes out as zeros (black), and only its padding
    // keeps 0xEE.
    EXPECT_EQ(png.bits, (Bytes{9, 9, 9, 0xEE, 0, 0, 0, 0xEE}));
}

TEST(PngImageData, MoreDataThanTheImageIsDamaged) {
    // A 1 x 1 depth-8 grey image needs 2 bytes, filter and sample; three is one too many.
    const auto png = decodePng(pngOf({header(1, 1, 8, 0), chunk("IDAT", zlibStored({0, 1, 2})), chunk("IEND")}));
    EXPECT_FALSE(png.decoded);
    EXPECT_EQ(png.errorCode, kPngDamaged);
}

TEST(PngImageData, PresetDictionaryFlagIsDamaged) {
    Bytes stream = zlibStored({0, 1});
    stream[1] = 0x20 | 0x1B;  // FDICT, with a check value that is right
    const auto png = decodePng(pngOf({header(1, 1, 8, 0), chunk("IDAT", stream), chunk("IEND")}));
    // The flag is refused at decode time, after the file has opened.
    EXPECT_TRUE(png.opened);
    EXPECT_FALSE(png.decoded);
    EXPECT_EQ(png.errorCode, kPngDamaged);
}

// One file that open must refuse, with the error code it must leave.
struct OpenCase {
    const char* name;
    Bytes file;
    uint32_t error;
};

TEST(PngOpen, RefusesWhatItCannotReadWithItsCode) {
    // A data chunk for a 1 x 1 grey image, reused behind each broken header.
    const Bytes data = chunk("IDAT", zlibStored({0, 0}));
    // A well-formed 1 x 1 file without IEND; the cases below cut or change it.
    const Bytes good = pngOf({header(1, 1, 8, 0), data});
    const OpenCase cases[] = {
        {"empty", {}, kPngDamaged},
        {"fifteen bytes", Bytes(good.begin(), good.begin() + 15), kPngDamaged},
        {"bad signature",
         [&] {
             // A copy with the signature's second byte changed.
             Bytes f = good;
             f[1] = 'Q';
             return f;
         }(),
         kPngDamaged},
        {"IHDR cut", Bytes(good.begin(), good.begin() + 28), kPngDamaged},
        {"first chunk not IHDR", pngOf({chunk("gAMA", {0, 0, 0, 1}), header(1, 1, 8, 0), data}), kPngDamaged},
        {"zero width", pngOf({header(0, 1, 8, 0), data}), kPngDamaged},
        {"zero height", pngOf({header(1, 0, 8, 0), data}), kPngDamaged},
        {"width beyond 2^31 - 1", pngOf({header(0x80000000u, 1, 8, 0), data}), kPngDamaged},
        {"unknown critical chunk", pngOf({header(1, 1, 8, 0), chunk("QUIZ"), data}), kPngUnsupported},
        {"second IHDR", pngOf({header(1, 1, 8, 0), header(1, 1, 8, 0), data}), kPngUnsupported},
        {"16-bit palette", pngOf({header(1, 1, 16, 3), chunk("PLTE", {0, 0, 0}), data}), kPngUnsupported},
        {"4-bit RGB", pngOf({header(1, 1, 4, 2), data}), kPngUnsupported},
        {"colour type 5", pngOf({header(1, 1, 8, 5), data}), kPngUnsupported},
        {"compression method 1", pngOf({header(1, 1, 8, 0, 0, 1), data}), kPngUnsupported},
        {"filter method 1", pngOf({header(1, 1, 8, 0, 0, 0, 1), data}), kPngUnsupported},
        {"interlace method 2", pngOf({header(1, 1, 8, 0, 2), data}), kPngUnsupported},
        {"palette image without PLTE", pngOf({header(1, 1, 8, 3), data}), kPngUnsupported},
    };
    for (const OpenCase& c : cases) {
        PngReader reader;
        pngReaderReset(reader);
        EXPECT_FALSE(pngReaderOpenMemory(reader, c.file.data(), static_cast<uint32_t>(c.file.size()))) << c.name;
        // Unary plus makes each field a plain value before gtest takes it by reference, since the
        // reader is packed.
        EXPECT_EQ(+reader.errorCode, c.error) << c.name;
        // A failed open leaves no stage and no source, whatever the cause.
        EXPECT_EQ(+reader.stage, kPngStageEmpty) << c.name;
        EXPECT_EQ(+reader.sourceKind, kPngNoSource) << c.name;
    }
}

TEST(PngOpen, ReadsTheRecordAndSkipsAncillaryChunksAndIend) {
    const Bytes palette = {1, 2, 3, 4, 5, 6, 7};  // two whole entries
    // 300 x 200, depth 4, palette, interlaced; a tEXt before PLTE, a second PLTE, a short IDAT and
    // a chunk after IEND.
    const Bytes file = pngOf({header(300, 200, 4, 3, 1), chunk("tEXt", {'k', 0, 'v'}), chunk("PLTE", palette),
                              chunk("PLTE", {9, 9, 9}), chunk("IDAT", {1}), chunk("IEND"), chunk("IDAT", {2})});
    PngReader reader;
    pngReaderReset(reader);
    ASSERT_TRUE(pngReaderOpenMemory(reader, file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(+reader.width, 300u);
    EXPECT_EQ(+reader.height, 200u);
    EXPECT_EQ(+reader.bitDepth, 4);
    EXPECT_EQ(+reader.colourType, 3);
    EXPECT_EQ(+reader.interlaceMethod, 1);
    // Seven palette bytes give two whole entries and the extra byte is dropped; the second PLTE
    // does not replace the first.
    EXPECT_EQ(+reader.paletteCount, 2u);
    // 8 of signature plus 25 of IHDR is 33, the tEXt chunk is 12 + 3 = 15, and PLTE's data starts
    // 8 bytes into its chunk.
    EXPECT_EQ(+reader.paletteData, file.data() + 33 + 15 + 8);
    // The first IDAT follows PLTE (12 + 7 = 19) and the second PLTE (12 + 3 = 15); the pointer
    // marks the chunk's start, not its data.
    EXPECT_EQ(+reader.firstDataChunk, file.data() + 33 + 15 + 19 + 15);
    // IHDR's data follows the signature, length and type: byte 16.
    EXPECT_EQ(+reader.headerData, file.data() + 16);
    EXPECT_EQ(+reader.source, file.data());
    EXPECT_EQ(+reader.sourceKind, kPngMemorySource);
    EXPECT_EQ(+reader.stage, kPngStageOpened);
    EXPECT_EQ(+reader.errorCode, kPngNoError);
    EXPECT_EQ(sizeof(PngReader), 4 * 4 + 3 + 6 * sizeof(void*) + 4 * 4);  // packed, in the documented order
}

TEST(PngOpen, AChunkRunningPastTheEndEndsTheWalk) {
    Bytes file = pngOf({header(1, 1, 8, 0), chunk("IDAT", zlibStored({0, 5}))});
    // Byte 36 is the low byte of IDAT's big-endian length at 33 to 36.
    file[33 + 3] = 0x7F;  // IDAT's length now runs past the end: no image data
    PngReader reader;
    pngReaderReset(reader);
    ASSERT_TRUE(pngReaderOpenMemory(reader, file.data(), static_cast<uint32_t>(file.size())));
    // The walk stops at the chunk that does not fit, so open still succeeds but finds no data
    // chunk.
    EXPECT_EQ(+reader.firstDataChunk, nullptr);
    CountingAllocator counting;
    // Decoding then fails as damaged and the reader stays opened.
    EXPECT_FALSE(pngReaderDecode(reader, counting.allocator()));
    EXPECT_EQ(+reader.errorCode, kPngDamaged);
    EXPECT_EQ(+reader.stage, kPngStageOpened);
}

TEST(PngStages, WrongStagesAndDoubleOpenChangeNothingElse) {
    const Bytes file = simplePng(1, 1, 8, 0, rowsOf({{42}}));
    CountingAllocator counting;
    const PngAllocator allocator = counting.allocator();
    PngReader reader;
    pngReaderReset(reader);
    EXPECT_FALSE(pngReaderDecode(reader, allocator));  // nothing opened
    EXPECT_EQ(+reader.errorCode, kPngWrongStage);
    EXPECT_EQ(+reader.stage, kPngStageEmpty);

    ASSERT_TRUE(pngReaderOpenMemory(reader, file.data(), static_cast<uint32_t>(file.size())));
    // A snapshot of the opened reader, compared byte by byte after the refused second open.
    const PngReader opened = reader;
    EXPECT_FALSE(pngReaderOpenMemory(reader, file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(+reader.errorCode, kPngAlreadyOpen);
    // The refused call's only change is the error code, so it is cleared before comparing.
    reader.errorCode = 0;
    EXPECT_EQ(std::memcmp(&reader, &opened, sizeof reader), 0);

    ASSERT_TRUE(pngReaderDecode(reader, allocator));
    EXPECT_EQ(+reader.stage, kPngStageDecoded);
    // 1 x 1 depth-8 grey: one filter byte plus one sample.
    EXPECT_EQ(+reader.rawSize, 2u);
    const PngReader decoded = reader;
    EXPECT_FALSE(pngReaderDecode(reader, allocator));
    EXPECT_EQ(+reader.errorCode, kPngWrongStage);
    reader.errorCode = 0;
    EXPECT_EQ(std::memcmp(&reader, &decoded, sizeof reader), 0);
    // A decoded reader refuses to open again as well.
    EXPECT_FALSE(pngReaderOpenMemory(reader, file.data(), static_cast<uint32_t>(file.size())));
    EXPECT_EQ(+reader.errorCode, kPngAlreadyOpen);

    // One decoded image gives its rows as often as asked.
    PngBitmapFormat format;
    ASSERT_TRUE(pngBitmapFormat(reader, format));
    Bytes first(format.imageSize), second(format.imageSize);
    // Filling can repeat on the same decoded data, with the same result each time.
    ASSERT_TRUE(pngReaderFillBits(reader, first.data(), format.stride, allocator));
    ASSERT_TRUE(pngReaderFillBits(reader, second.data(), format.stride, allocator));
    EXPECT_EQ(first[0], 42);
    EXPECT_EQ(first, second);

    // After decoding and two fills one block is held, so the fills keep no memory of their own.
    EXPECT_EQ(counting.held, 1);  // rawImage only
    pngReaderRelease(reader, allocator);
    EXPECT_EQ(counting.held, 0);
    // Release zeroes every byte of the reader, and the reader can then open again.
    PngReader zero{};
    EXPECT_EQ(std::memcmp(&reader, &zero, sizeof reader), 0);
    EXPECT_TRUE(pngReaderOpenMemory(reader, file.data(), static_cast<uint32_t>(file.size())));
}

TEST(PngStages, FailedDecodeFreesItsBufferAndStaysOpened) {
    Bytes file = simplePng(1, 1, 8, 0, rowsOf({{42}}));
    // Byte 41 is the zlib stream's first byte, 8 bytes into the IDAT chunk at 33; 0x08 keeps
    // method 8 with CINFO 0.
    file[33 + 8] = 0x08;  // CINFO 0, the smallest window: still fine
    CountingAllocator counting;
    auto png = decodePng(file, counting);
    EXPECT_TRUE(png.decoded);
    // A CINFO above 7 lies outside RFC 1950's range.
    file[33 + 8] = 0x88;  // CINFO 8: damaged
    png = decodePng(file, counting);
    EXPECT_FALSE(png.decoded);
    EXPECT_EQ(png.errorCode, kPngDamaged);
    EXPECT_EQ(+png.reader.stage, kPngStageOpened);
    // The reader was copied before release, so a null rawImage shows the failed decode freed its
    // own buffer.
    EXPECT_EQ(+png.reader.rawImage, nullptr);
    EXPECT_EQ(counting.held, 0);
}

TEST(PngSizes, ImagesWhoseBuffersOverflowAreRefusedBeforeAllocating) {
    struct Case {
        uint32_t width, height;
        uint8_t depth, colourType, interlace;
    };
    const Case cases[] = {
        {0x7FFFFFFF, 0x7FFFFFFF, 16, 6, 0},                           // 2^31 lines of 2^34 bytes
        {0x7FFFFFFF, 1, 16, 6, 0},                                    // one line of 16 GiB
        {0x7FFFFFFF, 1, 16, 6, 1},          {65536, 65536, 8, 0, 0},  // 4 GiB and 64 KiB filter bytes
        {1, 0x7FFFFFFF, 16, 6, 1},
    };
    for (const Case& c : cases) {
        const Bytes file = pngOf(
            {header(c.width, c.height, c.depth, c.colourType, c.interlace), chunk("IDAT", zlibStored({0}))});
        CountingAllocator counting;
        const auto png = decodePng(file, counting);
        // Open accepts these sizes; they are refused at decode.
        EXPECT_TRUE(png.opened);
        EXPECT_FALSE(png.decoded) << c.width << "x" << c.height;
        EXPECT_EQ(png.errorCode, kPngOutOfMemory);
        // No block was granted at any size.
        EXPECT_EQ(counting.largest, 0u);
    }
    // Within 32 bits but refused by the heap: the same code.
    CountingAllocator refusing;
    // 100 x 100 RGB needs 100 * (1 + 300) = 30100 bytes, above the limit of 1000.
    refusing.limit = 1000;
    auto png = decodePng(pngOf({header(100, 100, 8, 2), chunk("IDAT", zlibStored({0}))}), refusing);
    EXPECT_FALSE(png.decoded);
    EXPECT_EQ(png.errorCode, kPngOutOfMemory);
    // The image's buffer granted, the inflate's tables refused: nothing kept.
    png = decodePng(simplePng(1, 1, 8, 0, rowsOf({{7}})), refusing);
    EXPECT_FALSE(png.decoded);
    EXPECT_EQ(png.errorCode, kPngOutOfMemory);
    // A held count of 0 shows the granted image buffer was freed when the later request failed.
    EXPECT_EQ(refusing.held, 0);
    // A DIB beyond 2 GiB has no format even though its filtered data fits.
    PngReader reader{};
    // Depth 2 widens to 4 bits, so a row is 2^30 * 4 / 8 = 2^29 bytes and eight rows are 2^32; the
    // filtered data is 8 * (2^28 + 1) bytes, which fits 32 bits.
    reader.width = 0x40000000;
    reader.height = 8;
    reader.colourType = 3;
    reader.bitDepth = 2;
    PngBitmapFormat format;
    EXPECT_FALSE(pngBitmapFormat(reader, format));
}

}  // namespace
}  // namespace varlo
