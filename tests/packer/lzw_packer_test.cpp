/*
 * Tests the LZW block packer against the content reader's unpacker. Data from several generators,
 * at many sizes and under every code-width limit, must unpack to itself within the packed-size
 * limit. A bit-level walk of the code stream checks where widenings and resets occur. Further
 * tests check that text compresses, that input the reader cannot take is refused, that enciphered
 * blocks unpack through the stored-block reader, and that cut or bit-flipped blocks give an error
 * result instead of a crash.
 */
#include "tools/packer/lzw_packer.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "content/lzw_unpacker.h"
#include "content/package_reader.h"
#include "tools/packer/cipher.h"

namespace varlo {
namespace {

using Generator = std::function<std::vector<uint8_t>(size_t)>;

std::vector<uint8_t> randomBytes(size_t size) {
    // Seeding with the size makes each size's data the same in every run while differing from one
    // size to another.
    std::mt19937 random(static_cast<unsigned>(size));
    std::vector<uint8_t> data(size);
    for (auto& byte : data) byte = static_cast<uint8_t>(random());
    return data;
}

std::vector<uint8_t> oneByteRepeated(size_t size) { return std::vector<uint8_t>(size, 'a'); }

std::vector<uint8_t> shortCycle(size_t size) {
    std::vector<uint8_t> data(size);
    // A five-byte cycle repeats every 5 bytes, so the dictionary soon holds long matches.
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>("abcab"[i % 5]);
    return data;
}

std::vector<uint8_t> everyByteValue(size_t size) {
    std::vector<uint8_t> data(size);
    // Since 7 is odd, i * 7 runs through all 256 values within each run of 256 bytes; adding i /
    // 256 shifts each later run by one so it is not a copy of the first.
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return data;
}

// Quiz-like text: French words, '|'-ended fields, CR LF lines, code-page-1252 letters.
std::vector<uint8_t> quizText(size_t size) {
    static const char* const words[] = {"Quelle",    "est",        "la",      "capitale",   "de",
                                        "la",        "France",     "?|",      "Paris|",     "r\xe9ponse",
                                        "\xe9t\xe9", "ch\xe2teau", "Code",    "secret\r\n", "Victor",
                                        "Hugo|",     "Molière",    "peintre", "fleuve|",    "Loire"};
    // The fixed seed gives the same text in every run; resize cuts the last word so the data has
    // exactly the requested size.
    std::mt19937 random(42);
    std::vector<uint8_t> data;
    while (data.size() < size) {
        const std::string word = words[random() % std::size(words)];
        data.insert(data.end(), word.begin(), word.end());
        data.push_back(' ');
    }
    data.resize(size);
    return data;
}

struct Source {
    const char* name;
    Generator generate;
    size_t largest;  // the largest size that must pack
};

// Random data only has to pack up to 29000 bytes; a full-size random block exceeds the packed
// limit, as RefusesWhatThePlayerCannotRead checks.
const Source kSources[] = {
    {"random", randomBytes, 29000},
    {"oneByteRepeated", oneByteRepeated, kMaxUnpackedBlockSize},
    {"shortCycle", shortCycle, kMaxUnpackedBlockSize},
    {"everyByteValue", everyByteValue, kMaxUnpackedBlockSize},
    {"quizText", quizText, kMaxUnpackedBlockSize},
};

// The sizes cover one to three bytes, both sides of 256, and end at the largest block the reader
// accepts.
const size_t kSizes[] = {1, 2, 3, 255, 256, 1000, 4096, 12345, 29000, kMaxUnpackedBlockSize};

void expectRoundTrip(const std::vector<uint8_t>& data, const std::vector<uint8_t>& packed) {
    // Checks the packed limit first, then that unpacking reports kOk and gives back exactly the
    // original bytes.
    EXPECT_LE(packed.size(), kMaxPackedBlockSize);
    std::vector<uint8_t> decoded;
    ASSERT_EQ(unpackBlock(packed.data(), packed.size(), decoded), UnpackResult::kOk);
    EXPECT_TRUE(decoded == data);
}

TEST(LzwPacker, RoundTripsEverySourceAndSize) {
    for (const Source& source : kSources) {
        for (size_t size : kSizes) {
            // Sizes above a source's largest are skipped rather than expected to fail.
            if (size > source.largest) continue;
            SCOPED_TRACE(::testing::Message() << source.name << " " << size);
            const std::vector<uint8_t> data = source.generate(size);
            expectRoundTrip(data, packBlock(data.data(), data.size()));
        }
    }
}

TEST(LzwPacker, RoundTripsAtEveryCodeWidthLimit) {
    for (const Source& source : kSources) {
        const std::vector<uint8_t> data = source.generate(20000);
        // Every width from kMinPackWidth to kMaxPackWidth is passed as the limit; a PackError at
        // one width only skips that width.
        for (unsigned width = kMinPackWidth; width <= kMaxPackWidth; ++width) {
            SCOPED_TRACE(::testing::Message() << source.name << " width " << width);
            std::vector<uint8_t> packed;
            try {
                packed = packBlock(data.data(), data.size(), width);
            } catch (const PackError&) {
                continue;  // random data at wide codes outgrows the packed limit
            }
            expectRoundTrip(data, packed);
        }
    }
}

// Walks a code stream as the reader does, counting widenings and resets.
struct StreamShape {
    unsigned widest = kStartCodeWidth;
    int widenings = 0;
    int resets = 0;
};

// Reads codes most significant bit first, starting at kStartCodeWidth; packed.at throws instead of
// reading past the end if no kEndCode is found.
StreamShape shapeOf(const std::vector<uint8_t>& packed) {
    StreamShape shape;
    unsigned width = kStartCodeWidth;
    size_t bit = 0;
    for (;;) {
        uint32_t code = 0;
        for (unsigned i = 0; i < width; ++i, ++bit) code = code << 1 | ((packed.at(bit / 8) >> (7 - bit % 8)) & 1u);
        // bit equals width only just after the first code, which is skipped without being compared
        // to the control codes.
        if (bit == width) continue;  // the first code is always a byte
        if (code == kEndCode) return shape;
        // A widen code makes every later code one bit wider and a reset returns to the start
        // width; widest records the largest width reached.
        if (code == kWidenCode) ++width, ++shape.widenings;
        if (code == kResetCode) width = kStartCodeWidth, ++shape.resets;
        shape.widest = std::max(shape.widest, width);
    }
}

TEST(LzwPacker, LongBlocksWidenToTwelveBitsAndReset) {
    const std::vector<uint8_t> text = quizText(kMaxUnpackedBlockSize);
    // Under a 12-bit limit a full text block must reach 12 bits, reset at least once, and widen at
    // least three times per reset.
    const StreamShape wide = shapeOf(packBlock(text.data(), text.size(), 12));
    EXPECT_EQ(wide.widest, 12u);
    EXPECT_GE(wide.resets, 1);
    EXPECT_GE(wide.widenings, 3 * wide.resets);

    // Under a 9-bit limit the stream never widens and resets many times instead.
    const StreamShape narrow = shapeOf(packBlock(text.data(), text.size(), 9));
    EXPECT_EQ(narrow.widest, 9u);
    EXPECT_EQ(narrow.widenings, 0);
    EXPECT_GT(narrow.resets, 20);

    const std::vector<uint8_t> few = shortCycle(20);
    // Twenty bytes add too few dictionary entries to call for a reset.
    EXPECT_EQ(shapeOf(packBlock(few.data(), few.size())).resets, 0);
}

TEST(LzwPacker, TextPacksSmallerThanItIs) {
    const std::vector<uint8_t> text = quizText(kMaxUnpackedBlockSize);
    // Text must pack to less than half its size.
    EXPECT_LT(packBlock(text.data(), text.size()).size(), text.size() / 2);
}

TEST(LzwPacker, RefusesWhatThePlayerCannotRead) {
    const std::vector<uint8_t> tooLong = quizText(kMaxUnpackedBlockSize + 1);
    // Too long, zero length, and a width limit of 13 are each refused.
    EXPECT_THROW(packBlock(tooLong.data(), tooLong.size()), PackError);
    EXPECT_THROW(packBlock(tooLong.data(), 0), PackError);
    EXPECT_THROW(packBlock(tooLong.data(), 10, 13), PackError);
    // Incompressible data costs at least 9 bits a byte: 30,000 random bytes
    // cannot fit in 32,768 packed bytes.
    const std::vector<uint8_t> noise = randomBytes(kMaxUnpackedBlockSize);
    try {
        packBlock(noise.data(), noise.size());
        FAIL() << "random data packed";
    } catch (const PackError& e) {
        // The refusal must state the limit in its message text.
        EXPECT_NE(std::string(e.what()).find("32768"), std::string::npos) << e.what();
    }
}

TEST(LzwPacker, EncipheredBlocksUnpackAfterDeciphering) {
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.name);
        const std::vector<uint8_t> data = source.generate(5000);
        std::vector<uint8_t> packed = packBlock(data.data(), data.size());
        const std::vector<uint8_t> plain = packed;
        // The key is a position that encipherBlock advances: starting at 5, it ends at (5 + size -
        // 1) modulo kPackageKeyLength. The first byte stays plain while the block as a whole
        // changes.
        size_t key = 5;
        encipherBlock(packed, key);
        EXPECT_EQ(key, (5 + plain.size() - 1) % kPackageKeyLength);
        EXPECT_EQ(packed[0], plain[0]);
        EXPECT_NE(packed, plain);

        size_t readerKey = 5;
        bool deciphered = false;
        int allocationFailures = 0;
        std::vector<uint8_t> decoded;
        // The stored-block reader must report that it deciphered, end at the packer's key
        // position, and unpack the original data.
        ASSERT_EQ(unpackStoredBlock(packed, readerKey, decoded, deciphered, allocationFailures), UnpackResult::kOk);
        EXPECT_TRUE(deciphered);
        EXPECT_EQ(readerKey, key);
        EXPECT_TRUE(decoded == data);
    }
}

TEST(LzwPacker, CutAndFlippedBlocksNeverCrashTheReader) {
    const std::vector<uint8_t> text = quizText(3000);
    const std::vector<uint8_t> packed = packBlock(text.data(), text.size());
    std::vector<uint8_t> decoded;
    // Every proper prefix is refused, as kNoData below 2 bytes and kCorrupt otherwise, and the
    // output never grows past the original text.
    for (size_t length = 0; length < packed.size(); ++length) {
        const UnpackResult result = unpackBlock(packed.data(), length, decoded);
        EXPECT_EQ(result, length < 2 ? UnpackResult::kNoData : UnpackResult::kCorrupt) << length;
        EXPECT_LE(decoded.size(), text.size());
    }
    std::vector<uint8_t> flipped = packed;
    for (size_t bit = 0; bit < packed.size() * 8; ++bit) {
        // Flips one bit at a time, most significant first, and restores the byte afterwards, so
        // each call sees exactly one flipped bit. The reader may accept or reject the block but
        // must stay within kMaxUnpackedBlockSize.
        flipped[bit / 8] ^= static_cast<uint8_t>(0x80u >> (bit % 8));
        const UnpackResult result = unpackBlock(flipped.data(), flipped.size(), decoded);
        EXPECT_TRUE(result == UnpackResult::kOk || result == UnpackResult::kCorrupt) << bit;
        EXPECT_LE(decoded.size(), kMaxUnpackedBlockSize);
        flipped[bit / 8] = packed[bit / 8];
    }
}

}  // namespace
}  // namespace varlo
