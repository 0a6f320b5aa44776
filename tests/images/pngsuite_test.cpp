// The PngSuite conformance images (tests/images/pngsuite): every one decodes,
// pixel for pixel as a reference decoder's output converted to our layout
// (libspng, native build only), and to the digest recorded for it, which the
// Windows build checks without a reference decoder. Then every truncation and
// bit flips all through each file: each fails with a code or decodes, never
// touching memory it does not own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "images/png_decoding.h"
#include "images/png_reader.h"

#ifdef VARLO_REFERENCE_SPNG
#include <spng.h>
#endif

namespace varlo {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::CountingAllocator;
using testing::decodePng;
using testing::DecodedPng;

fs::path suiteFolder() { return fs::path(VARLO_SOURCE_DIR) / "tests" / "images" / "pngsuite"; }

std::map<std::string, Bytes> suiteFiles() {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(suiteFolder())) {
        if (entry.path().extension() != ".png") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        files[fs::relative(entry.path(), suiteFolder()).generic_string()] = bytes;
    }
    return files;
}

// FNV-1a over the DIB: bit count, colour table, every byte of the rows (the
// padding that is never written reads 0xEE).
uint64_t digestOf(const DecodedPng& png) {
    uint64_t hash = 0xCBF29CE484222325ull;
    const auto add = [&hash](const uint8_t* data, size_t size) {
        for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001B3ull;
    };
    const uint8_t bitCount[2] = {static_cast<uint8_t>(png.format.bitCount), static_cast<uint8_t>(png.format.clrUsed)};
    add(bitCount, 2);
    add(&png.format.colourTable[0][0], 4 * png.format.colourCount);
    add(png.bits.data(), png.bits.size());
    return hash;
}

// Recorded from our decoder once it matched the reference on every image;
// the native run checks the reference again each time.
const std::map<std::string, uint64_t> kDigests = {
#include "pngsuite_digests.inc"
};

#ifdef VARLO_REFERENCE_SPNG
// libspng's decode in the PNG's own format (big-endian 16-bit samples, small
// samples packed, de-interlaced), turned pixel by pixel into our DIB rows.
struct Reference {
    bool ok = false;
    uint32_t width = 0, height = 0;
    Bytes bits;  // our layout; padding 0xEE
};

Reference referenceDecode(const Bytes& file, uint32_t stride) {
    Reference result;
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_png_buffer(ctx, file.data(), file.size());
    spng_ihdr ihdr{};
    size_t size = 0;
    if (spng_get_ihdr(ctx, &ihdr) != 0 || spng_decoded_image_size(ctx, SPNG_FMT_RAW, &size) != 0) {
        spng_ctx_free(ctx);
        return result;
    }
    Bytes raw(size);
    if (spng_decode_image(ctx, raw.data(), raw.size(), SPNG_FMT_RAW, 0) != 0) {
        spng_ctx_free(ctx);
        return result;
    }
    spng_ctx_free(ctx);
    result.width = ihdr.width;
    result.height = ihdr.height;
    const uint32_t depth = ihdr.bit_depth;
    const uint32_t channels = ihdr.color_type == 2 ? 3 : ihdr.color_type == 4 ? 2 : ihdr.color_type == 6 ? 4 : 1;
    const size_t rawLine = (size_t{ihdr.width} * channels * depth + 7) / 8;
    result.bits.assign(size_t{stride} * ihdr.height, 0xEE);
    for (uint32_t y = 0; y < ihdr.height; ++y) {
        const uint8_t* line = raw.data() + y * rawLine;
        uint8_t* row = result.bits.data() + size_t{y} * stride;
        if (depth < 8) {
            // Small samples: the same value in a 1- or 4-bit index (2 bits widen to 4).
            const uint32_t outBits = depth == 2 ? 4 : depth;
            for (uint32_t x = 0; x < ihdr.width; ++x) {
                const uint32_t bit = x * depth;
                const uint32_t sample = (line[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
                const uint32_t outBit = x * outBits;
                uint8_t& out = row[outBit / 8];
                if (outBit % 8 == 0) out = 0;
                out = static_cast<uint8_t>(out | (sample << (8 - outBits - outBit % 8)));
            }
            // The copied bytes keep whatever the PNG's padding bits held.
            if (depth != 2 && (ihdr.width * depth) % 8 != 0) {
                const uint32_t last = ihdr.width * depth / 8;
                const uint32_t keep = 8 - (ihdr.width * depth) % 8;
                row[last] = static_cast<uint8_t>((row[last] & ~((1u << keep) - 1)) | (line[last] & ((1u << keep) - 1)));
            }
            continue;
        }
        const uint32_t sampleBytes = depth / 8;
        const auto sample = [&](uint32_t x, uint32_t channel) { return line[(x * channels + channel) * sampleBytes]; };
        for (uint32_t x = 0; x < ihdr.width; ++x) {
            switch (ihdr.color_type) {
                case 0:
                case 3:
                case 4: row[x] = sample(x, 0); break;
                case 2:
                    row[3 * x] = sample(x, 2);
                    row[3 * x + 1] = sample(x, 1);
                    row[3 * x + 2] = sample(x, 0);
                    break;
                case 6:
                    row[4 * x] = sample(x, 2);
                    row[4 * x + 1] = sample(x, 1);
                    row[4 * x + 2] = sample(x, 0);
                    row[4 * x + 3] = sample(x, 3);
                    break;
                default: break;
            }
        }
    }
    result.ok = true;
    return result;
}
#endif

TEST(PngSuite, EveryImageDecodesToItsReference) {
    const auto files = suiteFiles();
    ASSERT_GE(files.size(), 50u) << suiteFolder();
    std::map<std::string, uint64_t> seen;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        CountingAllocator counting;
        const DecodedPng png = decodePng(bytes, counting);
        ASSERT_TRUE(png.filled) << std::hex << png.errorCode;
        EXPECT_EQ(counting.held, 0);
        seen[name] = digestOf(png);
#ifdef VARLO_REFERENCE_SPNG
        const Reference reference = referenceDecode(bytes, png.format.stride);
        ASSERT_TRUE(reference.ok);
        EXPECT_EQ(reference.width, png.reader.width);
        EXPECT_EQ(reference.height, png.reader.height);
        EXPECT_TRUE(reference.bits == png.bits);
#endif
        const auto recorded = kDigests.find(name);
        if (recorded == kDigests.end()) {
            ADD_FAILURE() << "no digest recorded: {\"" << name << "\", 0x" << std::hex << seen[name] << "ull},";
        } else {
            EXPECT_EQ(recorded->second, seen[name]) << std::hex << "now 0x" << seen[name];
        }
    }
    EXPECT_EQ(seen.size(), kDigests.size());
}

// Decodes a damaged file to the end; a success must give its rows.
void expectCleanOutcome(const Bytes& file, const std::string& what) {
    CountingAllocator counting;
    counting.limit = 16u << 20;  // a flipped size byte must not ask for gigabytes
    const DecodedPng png = decodePng(file, counting);
    EXPECT_EQ(counting.held, 0) << what;
    if (!png.opened || !png.decoded) {
        EXPECT_TRUE(png.errorCode == kPngDamaged || png.errorCode == kPngUnsupported ||
                    png.errorCode == kPngOutOfMemory)
            << what << std::hex << " code " << png.errorCode;
    } else {
        EXPECT_EQ(png.errorCode, kPngNoError) << what;
    }
}

TEST(PngSuite, EveryTruncationFailsCleanlyOrDecodes) {
    for (const auto& [name, bytes] : suiteFiles()) {
        for (size_t length = 0; length < bytes.size(); ++length) {
            expectCleanOutcome(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length)),
                               name + " cut at " + std::to_string(length));
        }
    }
}

TEST(PngSuite, BitFlipsFailCleanlyOrDecode) {
    for (const auto& [name, bytes] : suiteFiles()) {
        Bytes damaged = bytes;
        for (size_t at = 8; at < bytes.size(); ++at) {
            for (const unsigned bit : {at % 8, (at * 5 + 3) % 8}) {
                damaged[at] ^= static_cast<uint8_t>(1u << bit);
                expectCleanOutcome(damaged, name + " bit " + std::to_string(bit) + " of byte " + std::to_string(at));
                damaged[at] = bytes[at];
            }
        }
    }
}

}  // namespace
}  // namespace varlo
