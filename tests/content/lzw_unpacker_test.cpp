/*
 * Checks unpackBlock, a variable-width LZW decoder, against code streams built with the CodeStream
 * helper, which writes each code most significant bit first at a chosen width. The vectors fix the
 * meaning of the control codes: 256 ends the block, 257 makes later codes one bit wider, and 258
 * resets the dictionary to its first entry 259 but keeps the current string. A code equal to the
 * next free code repeats the previous string plus that string's first byte. Later tests cover cut
 * input, widths up to 32 bits, the 4096-entry dictionary and the caps on output and input size.
 */
#include "content/lzw_unpacker.h"

#include <gtest/gtest.h>

#include <string>

#include "content/code_stream.h"

namespace varlo {
namespace {

using testing::CodeStream;
using testing::textOf;

// One decoding case: the packed codes, the result unpackBlock must return, and the exact output
// text, including the partial text left behind by a refused stream.
struct Vector {
    const char* name;
    CodeStream stream;
    UnpackResult result;
    std::string decoded;
};

// Traces: in ChainOfEntries, 65 and 66 give A and B and make 259 = AB, then 259 gives AB and makes
// 260 = BA, and 261 is the next code, so it gives AB plus A. In ResetNarrowsToNineBits, 258 read
// at 10 bits drops back to 9 bits and code 259, and 67 then makes 259 = BC from the kept B. The
// failing cases keep only A because a code's string is written only once a later code has been
// accepted.
std::vector<Vector> decodingVectors() {
    return {
        {"TwoLiterals", CodeStream().put9({65, 66, 256}), UnpackResult::kOk, "AB"},
        {"CodeEqualsNextCode", CodeStream().put9({65, 259, 256}), UnpackResult::kOk, "AAA"},
        {"ChainOfEntries", CodeStream().put9({65, 66, 259, 261, 256}), UnpackResult::kOk, "ABABABA"},
        {"FirstCodeKeepsItsLowByte", CodeStream().put9({256 + 65, 66, 256}), UnpackResult::kOk, "AB"},
        {"FirstCodeMayBeTheEndCode", CodeStream().put9({256, 256}), UnpackResult::kOk, std::string(1, '\0')},
        {"WidenReadsTenBits", CodeStream().put9({65, 257}).put(66, 10).put(259, 10).put(256, 10), UnpackResult::kOk,
         "ABAB"},
        {"ResetKeepsTheCurrentString", CodeStream().put9({65, 66, 258, 259, 256}), UnpackResult::kOk, "ABBB"},
        {"ResetNarrowsToNineBits", CodeStream().put9({65, 257}).put(66, 10).put(258, 10).put9({67, 259, 256}),
         UnpackResult::kOk, "ABCBC"},
        {"NothingAfterTheEndIsRead", CodeStream().put9({65, 256, 500, 511}), UnpackResult::kOk, "A"},
        {"CodeAboveNextCode", CodeStream().put9({65, 66, 261}), UnpackResult::kCorrupt, "A"},
        {"ControlCodesAreNotEntries", CodeStream().put9({65, 66, 258, 260}), UnpackResult::kCorrupt, "A"},
        {"NoEndCode", CodeStream().put9({65, 66}), UnpackResult::kCorrupt, "A"},
        {"OneByteIsNoCode", CodeStream().put(65, 8), UnpackResult::kNoData, ""},
    };
}

TEST(LzwUnpacker, Vectors) {
    for (const Vector& v : decodingVectors()) {
        SCOPED_TRACE(v.name);
        // Filled with other bytes first, so each case also shows that unpackBlock replaces what
        // the vector held, even on kNoData.
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_EQ(unpackBlock(v.stream.bytes().data(), v.stream.bytes().size(), out), v.result);
        EXPECT_EQ(textOf(out), v.decoded);
    }
}

// Trace: the 9-bit fields 001000001, 001000010 and 100000000 make 27 bits; five zero bits pad them
// to four bytes, 00100000 10010000 10100000 00000000.
TEST(LzwUnpacker, NineBitCodesArePackedMostSignificantBitFirst) {
    const std::vector<uint8_t> packed{0x20, 0x90, 0xA0, 0x00};
    EXPECT_EQ(CodeStream().put9({65, 66, 256}).bytes(), packed);
    std::vector<uint8_t> out;
    ASSERT_EQ(unpackBlock(packed.data(), packed.size(), out), UnpackResult::kOk);
    EXPECT_EQ(out, (std::vector<uint8_t>{65, 66}));
}

// One byte holds no whole code. Two bytes hold 65 but cut 66, and nothing is written. Three bytes
// hold both codes but cut the end code, and only then does A appear, once 66 has been read.
TEST(LzwUnpacker, EmptyAndCutInputs) {
    const std::vector<uint8_t> packed{0x20, 0x90, 0xA0, 0x00};
    std::vector<uint8_t> out;
    EXPECT_EQ(unpackBlock(packed.data(), 0, out), UnpackResult::kNoData);
    EXPECT_EQ(unpackBlock(nullptr, 0, out), UnpackResult::kNoData);
    EXPECT_EQ(unpackBlock(packed.data(), 1, out), UnpackResult::kNoData);   // first code incomplete
    EXPECT_EQ(unpackBlock(packed.data(), 2, out), UnpackResult::kCorrupt);  // cut inside the second code
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(unpackBlock(packed.data(), 3, out), UnpackResult::kCorrupt);  // cut inside the end code
    EXPECT_EQ(textOf(out), "A");
}

// Twenty-three widen codes, each written at the width in force when it is read, take the width
// from 9 to 32 bits. In tooWide a further widen read at 32 bits is refused. In huge the 32-bit
// code lies far above the next code, 259.
TEST(LzwUnpacker, WidthsUpToThirtyTwoBits) {
    CodeStream widest;
    widest.put(65, 9);
    for (unsigned width = 9; width < 32; ++width) widest.put(257, width);
    widest.put(66, 32).put(256, 32);
    std::vector<uint8_t> out;
    EXPECT_EQ(unpackBlock(widest.bytes().data(), widest.bytes().size(), out), UnpackResult::kOk);
    EXPECT_EQ(textOf(out), "AB");

    CodeStream tooWide;
    tooWide.put(65, 9);
    for (unsigned width = 9; width <= 32; ++width) tooWide.put(257, width);
    tooWide.put(256, 32).put(256, 32).put(0, 32);
    EXPECT_EQ(unpackBlock(tooWide.bytes().data(), tooWide.bytes().size(), out), UnpackResult::kCorrupt);

    CodeStream huge;  // a 32-bit code far above the next code
    huge.put(65, 9);
    for (unsigned width = 9; width < 32; ++width) huge.put(257, width);
    huge.put(0xFFFFFFFFu, 32);
    EXPECT_EQ(unpackBlock(huge.bytes().data(), huge.bytes().size(), out), UnpackResult::kCorrupt);
}

// First code and `literals` more single bytes, each making one dictionary entry.
CodeStream literalRun(size_t literals) {
    CodeStream stream;
    stream.put(65, 9);
    for (size_t i = 0; i < literals; ++i) stream.put(66, 9);
    return stream;
}

// Codes 259 to 4095 give 3837 entries, and each literal after the first code fills one. All codes
// stay 9 bits wide, so the dictionary grows past 511 without any widen code.
TEST(LzwUnpacker, DictionaryHoldsFourThousandNinetySixEntries) {
    const size_t entries = kDictionarySize - kFirstEntryCode;  // 259 to 4095
    std::vector<uint8_t> out;
    CodeStream full = literalRun(entries);
    full.put(256, 9);
    ASSERT_EQ(unpackBlock(full.bytes().data(), full.bytes().size(), out), UnpackResult::kOk);
    EXPECT_EQ(out.size(), entries + 1);

    // The 3838th B would need entry 4096 and is refused. The output then holds A and 3836 B's,
    // 3837 bytes, because the 3837th B's string waits for a code that is never accepted.
    CodeStream beyond = literalRun(entries + 1);
    beyond.put(256, 9);
    EXPECT_EQ(unpackBlock(beyond.bytes().data(), beyond.bytes().size(), out), UnpackResult::kCorrupt);
    EXPECT_EQ(out.size(), entries);  // everything before the refused code

    // The reset is accepted with the dictionary full. The next B makes 259 = BB from the kept B,
    // and 259 then yields BB, so from index 3837 the output reads the last B before the reset,
    // then B, then BB.
    CodeStream reset = literalRun(entries);
    reset.put(258, 9).put(66, 9).put(259, 9).put(256, 9);
    ASSERT_EQ(unpackBlock(reset.bytes().data(), reset.bytes().size(), out), UnpackResult::kOk);
    EXPECT_EQ(textOf(out).substr(entries), "BBBB");
}

// 'A', then 243 codes each equal to the next code (strings of 1 to 244
// bytes, 29,890 in all once written), then `literals` single bytes.
CodeStream longOutput(size_t literals) {
    // Code 259 gives AA, and each later code gives the previous string plus its first byte. The
    // 244 strings are therefore 1 to 244 bytes long, 244 × 245 / 2 = 29,890 in all, and code 501
    // still fits in 9 bits.
    CodeStream stream;
    stream.put(65, 9);
    for (uint32_t code = kFirstEntryCode; code < kFirstEntryCode + 243; ++code) stream.put(code, 9);
    for (size_t i = 0; i < literals; ++i) stream.put(66, 9);
    stream.put(256, 9);
    return stream;
}

// 29,890 bytes plus 110 literals is exactly kMaxUnpackedBlockSize. One more literal is refused,
// but the bytes written up to the cap stay in the vector.
TEST(LzwUnpacker, OutputStopsAtThirtyThousandBytes) {
    std::vector<uint8_t> out;
    const CodeStream fits = longOutput(110);
    ASSERT_EQ(unpackBlock(fits.bytes().data(), fits.bytes().size(), out), UnpackResult::kOk);
    EXPECT_EQ(out.size(), kMaxUnpackedBlockSize);
    EXPECT_EQ(std::string(textOf(out).substr(0, 6)), "AAAAAA");
    EXPECT_EQ(out.back(), 'B');

    const CodeStream tooLong = longOutput(111);
    EXPECT_EQ(unpackBlock(tooLong.bytes().data(), tooLong.bytes().size(), out), UnpackResult::kCorrupt);
    EXPECT_EQ(out.size(), kMaxUnpackedBlockSize);  // what fitted is handed back
}

TEST(LzwUnpacker, PackedBlockOfAtMost32768Bytes) {
    std::vector<uint8_t> packed = CodeStream().put9({65, 66, 256}).bytes();
    packed.resize(kMaxPackedBlockSize, 0xFF);  // trailing bytes after the end code are ignored
    std::vector<uint8_t> out;
    EXPECT_EQ(unpackBlock(packed.data(), packed.size(), out), UnpackResult::kOk);
    EXPECT_EQ(textOf(out), "AB");
    packed.push_back(0);
    // One byte over kMaxPackedBlockSize is refused and leaves the output empty, although the same
    // codes decoded as AB just before.
    EXPECT_EQ(unpackBlock(packed.data(), packed.size(), out), UnpackResult::kCorrupt);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace varlo
