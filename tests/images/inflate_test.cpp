// Inflating zlib streams: a table of damaged streams in the manner of zlib's
// own coverage tests (some of them its very bytes), streams written bit by bit
// for the code-set, distance and length limits, and (native build) streams
// made by zlib at every level, decoded back exactly.
#include "images/inflate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "images/png_fixtures.h"

#ifdef VARLO_REFERENCE_ZLIB
#include <zlib.h>
#endif

namespace varlo {
namespace {

using testing::BitWriter;
using testing::Bytes;
using testing::zlibAround;

struct Inflated {
    InflateResult result;
    Bytes output;
};

// Inflates into a buffer of `outputSize` bytes guarded on both sides.
Inflated inflateBytes(const Bytes& stream, uint32_t outputSize) {
    Bytes guarded(outputSize + 64, 0xA5);
    DeflateInput input;
    input.data = stream.data();
    input.size = static_cast<uint32_t>(stream.size());
    Inflated inflated;
    inflated.result = inflateZlib(input, guarded.data() + 32, outputSize);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(guarded[i], 0xA5) << "written before the output";
        EXPECT_EQ(guarded[32 + outputSize + i], 0xA5) << "written after the output";
    }
    inflated.output.assign(guarded.begin() + 32, guarded.begin() + 32 + inflated.result.written);
    return inflated;
}

Bytes hex(const std::string& text) {
    Bytes out;
    size_t at = 0;
    while (at < text.size()) {
        size_t used = 0;
        out.push_back(static_cast<uint8_t>(std::stoul(text.substr(at), &used, 16)));
        at += used;
    }
    return out;
}

// Fixed-code symbols (RFC 1951, 3.2.6), written most significant bit first.
BitWriter& literal(BitWriter& w, uint8_t value) {
    return value < 144 ? w.code(0x30u + value, 8) : w.code(0x190u + value - 144, 9);
}
BitWriter& endOfBlock(BitWriter& w) { return w.code(0, 7); }

// A dynamic block header whose code-length code gives symbol `lengthSymbol`
// one bit ("0") and symbols 0 and 18 two bits ("10", "11"); symbol 1 or 2.
BitWriter dynamicHeader(unsigned lengthSymbol) {
    BitWriter w;
    w.bits(1, 1).bits(2, 2).bits(0, 5).bits(0, 5);  // final, dynamic, 257 literal/length codes, 1 distance code
    const unsigned order[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
    const unsigned count = lengthSymbol == 2 ? 16 : 18;
    w.bits(count - 4, 4);
    for (unsigned i = 0; i < count; ++i) {
        const unsigned symbol = order[i];
        w.bits(symbol == lengthSymbol ? 1 : (symbol == 0 || symbol == 18) ? 2 : 0, 3);
    }
    return w;
}
BitWriter& zeros(BitWriter& w, unsigned n) {  // runs of code 18
    while (n > 0) {
        const unsigned run = n > 138 ? 138 : n;
        w.code(3, 2).bits(run - 11, 7);
        n -= run;
    }
    return w;
}
BitWriter& length(BitWriter& w) { return w.code(0, 1); }  // the one-bit code length symbol
BitWriter& zero(BitWriter& w) { return w.code(2, 2); }

// The zlib header alone in front: no Adler-32 to read on into.
Bytes withHeader(const Bytes& deflate) {
    Bytes out = {0x78, 0x01};
    out.insert(out.end(), deflate.begin(), deflate.end());
    return out;
}

struct BadStream {
    const char* name;
    Bytes stream;  // a whole zlib stream
    InflateStatus status;
};

TEST(Inflate, DamagedStreamsFailWithTheirReason) {
    BitWriter incomplete = dynamicHeader(2);  // literals 'A' and end of block, two bits each
    zeros(incomplete, 65);
    length(incomplete);
    zeros(incomplete, 190);
    length(incomplete);
    zero(incomplete);

    BitWriter oversubscribed = dynamicHeader(1);  // 'A', 'B' and end of block, one bit each
    zeros(oversubscribed, 65);
    length(oversubscribed);
    length(oversubscribed);
    zeros(oversubscribed, 189);
    length(oversubscribed);
    zero(oversubscribed);

    BitWriter lengthsOversubscribed;  // code-length code: four one-bit codes
    lengthsOversubscribed.bits(1, 1).bits(2, 2).bits(0, 5).bits(0, 5).bits(0, 4);
    for (int i = 0; i < 4; ++i) lengthsOversubscribed.bits(1, 3);
    BitWriter lengthsIncomplete;  // code-length code: one one-bit code
    lengthsIncomplete.bits(1, 1).bits(2, 2).bits(0, 5).bits(0, 5).bits(0, 4).bits(0, 9).bits(1, 3);

    BitWriter tooFar;  // 'a', then 3 bytes from 2 back
    tooFar.bits(1, 1).bits(1, 2);
    literal(tooFar, 'a').code(1, 7).code(1, 5);
    endOfBlock(tooFar);

    BitWriter storedShort;  // stored block of 10 bytes, 4 there
    storedShort.bits(1, 1).bits(0, 2).align().byte(10).byte(0).byte(0xF5).byte(0xFF);
    for (uint8_t b : {1, 2, 3, 4}) storedShort.byte(b);
    BitWriter huffmanShort;  // literals, and the stream ends before end of block
    huffmanShort.bits(1, 1).bits(1, 2);
    for (uint8_t b : {'x', 'y', 'z'}) literal(huffmanShort, b);
    BitWriter notFinal;  // a whole block, but not the final one, then nothing
    notFinal.bits(0, 1).bits(1, 2);
    endOfBlock(notFinal);

    const BadStream cases[] = {
        // zlib's coverage tests (raw deflate data), reasons as zlib gives them.
        {"invalid stored block lengths", zlibAround(hex("0 0 0 0 0")), InflateStatus::kBadStoredLength},
        {"invalid block type", zlibAround(hex("6")), InflateStatus::kBadBlockType},
        {"too many length or distance symbols", zlibAround(hex("fc 0 0")), InflateStatus::kBadCodeLengths},
        {"invalid code lengths set", zlibAround(hex("4 0 fe ff")), InflateStatus::kBadCodeLengths},
        {"invalid bit length repeat", zlibAround(hex("4 0 24 49 0")), InflateStatus::kBadCodeLengths},
        {"invalid bit length repeat (past the end)", zlibAround(hex("4 0 24 e9 ff ff")),
         InflateStatus::kBadCodeLengths},
        {"invalid code: missing end-of-block", zlibAround(hex("4 0 24 e9 ff 6d")), InflateStatus::kBadCodeLengths},
        {"invalid literal/lengths set", zlibAround(hex("4 80 49 92 24 49 92 24 71 ff ff 93 11 0")),
         InflateStatus::kBadCodeLengths},
        {"invalid distances set", zlibAround(hex("4 80 49 92 24 49 92 24 f b4 ff ff c3 84")),
         InflateStatus::kBadCodeLengths},
        {"invalid literal/length code", zlibAround(hex("4 c0 81 8 0 0 0 0 20 7f eb b 0 0")), InflateStatus::kBadSymbol},
        {"invalid distance code", zlibAround(hex("2 7e ff ff")), InflateStatus::kBadSymbol},
        {"invalid distance too far back", zlibAround(hex("c c0 81 0 0 0 0 0 90 ff 6b 4 0")),
         InflateStatus::kDistanceTooFar},
        // Our own.
        {"code-length code over-subscribed", zlibAround(lengthsOversubscribed.done()), InflateStatus::kBadCodeLengths},
        {"code-length code incomplete", zlibAround(lengthsIncomplete.done()), InflateStatus::kBadCodeLengths},
        {"literal code incomplete", zlibAround(incomplete.done()), InflateStatus::kBadCodeLengths},
        {"literal code over-subscribed", zlibAround(oversubscribed.done()), InflateStatus::kBadCodeLengths},
        {"distance too far back", zlibAround(tooFar.done()), InflateStatus::kDistanceTooFar},
        {"stored LEN and NLEN do not complement", zlibAround(hex("1 5 0 0 0 1 2 3 4 5")),
         InflateStatus::kBadStoredLength},
        {"reserved block type, final", zlibAround(hex("7")), InflateStatus::kBadBlockType},
        {"stored block ends early", withHeader(storedShort.done()), InflateStatus::kInputEnded},
        {"Huffman block ends early", withHeader(huffmanShort.done()), InflateStatus::kInputEnded},
        {"no final block", withHeader(notFinal.done()), InflateStatus::kInputEnded},
        {"header only", hex("78 1"), InflateStatus::kInputEnded},
        {"method 7", hex("77 1 3 0"), InflateStatus::kBadHeader},
        {"window of 64 KiB", hex("88 1 3 0"), InflateStatus::kBadHeader},
        {"preset dictionary", hex("78 20 3 0"), InflateStatus::kBadHeader},
        {"empty", {}, InflateStatus::kBadHeader},
    };
    for (const BadStream& c : cases) {
        const Inflated inflated = inflateBytes(c.stream, 64);
        EXPECT_EQ(inflated.result.status, c.status) << c.name;
    }
}

TEST(Inflate, OutputNeverGoesPastItsEnd) {
    BitWriter w;  // 'a', then 10 more from 1 back: 11 bytes
    w.bits(1, 1).bits(1, 2);
    literal(w, 'a').code(8, 7).code(0, 5);
    endOfBlock(w);
    const Bytes stream = zlibAround(w.done());
    const Inflated fits = inflateBytes(stream, 11);
    EXPECT_EQ(fits.result.status, InflateStatus::kOk);
    EXPECT_EQ(fits.output, Bytes(11, 'a'));
    for (uint32_t size : {0u, 1u, 5u, 10u}) {
        const Inflated full = inflateBytes(stream, size);
        EXPECT_EQ(full.result.status, InflateStatus::kOutputFull) << size;
        EXPECT_LE(full.result.written, size);
    }
    // Stored data too.
    const Bytes stored = testing::zlibStored({1, 2, 3, 4});
    EXPECT_EQ(inflateBytes(stored, 3).result.status, InflateStatus::kOutputFull);
    EXPECT_EQ(inflateBytes(stored, 4).output, (Bytes{1, 2, 3, 4}));
}

TEST(Inflate, ValidOddities) {
    // zlib's: an empty fixed block, a one-byte stored block.
    EXPECT_EQ(inflateBytes(zlibAround(hex("3 0")), 4).result.status, InflateStatus::kOk);
    const Inflated stored = inflateBytes(zlibAround(hex("1 1 0 fe ff 0")), 4);
    EXPECT_EQ(stored.result.status, InflateStatus::kOk);
    EXPECT_EQ(stored.output, Bytes{0});
    // A literal code of only end of block, one bit: allowed, as zlib allows it;
    // its unused code "1" decodes to nothing.
    BitWriter single = dynamicHeader(1);
    zeros(single, 256);
    length(single);
    zero(single);
    BitWriter unused = single;
    single.code(0, 1);
    unused.code(1, 1);
    EXPECT_EQ(inflateBytes(zlibAround(single.done()), 4).result.status, InflateStatus::kOk);
    EXPECT_EQ(inflateBytes(zlibAround(unused.done()), 4).result.status, InflateStatus::kBadSymbol);
    // The check bits and the Adler-32 value are not tested; the Adler-32 may be missing.
    EXPECT_EQ(inflateBytes(hex("78 0 3 0"), 4).result.status, InflateStatus::kOk);
    EXPECT_EQ(inflateBytes(hex("78 1 3 0 12 34 56 78"), 4).result.status, InflateStatus::kOk);
    // Every window size up to 32 KiB.
    EXPECT_EQ(inflateBytes(hex("8 1 3 0"), 4).result.status, InflateStatus::kOk);
}

#ifdef VARLO_REFERENCE_ZLIB
// Data that exercises every kind of block and code: runs, text, noise, and
// skewed bytes that give 15-bit codes.
Bytes sampleData(int kind, size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) {
        switch (kind) {
            case 0: data[i] = static_cast<uint8_t>(random()); break;
            case 1: data[i] = static_cast<uint8_t>("the quick brown fox jumps "[random() % 26]); break;
            case 2: data[i] = static_cast<uint8_t>(i / 300); break;
            case 3: {
                // Byte k with probability about 2^-k: a deep code.
                uint32_t r = random() | 0x80000000u, k = 0;
                while ((r & 1) == 0 && k < 30) r >>= 1, ++k;
                data[i] = static_cast<uint8_t>(k * 7);
                break;
            }
            default: data[i] = static_cast<uint8_t>(i % 251 ^ (i % 3 == 0 ? random() & 1 : 0)); break;
        }
    }
    return data;
}

TEST(Inflate, StreamsMadeByZlibComeBackExactly) {
    for (int kind = 0; kind < 5; ++kind) {
        for (const size_t size : {size_t{1}, size_t{300}, size_t{70000}, size_t{400000}}) {
            const Bytes data = sampleData(kind, size, static_cast<uint32_t>(kind * 1000 + size));
            for (const int level : {0, 1, 6, 9}) {
                for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE}) {
                    z_stream z{};
                    ASSERT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 9, strategy), Z_OK);
                    Bytes packed(deflateBound(&z, data.size()) + 64);
                    z.next_in = const_cast<Bytef*>(data.data());
                    z.avail_in = static_cast<uInt>(data.size());
                    z.next_out = packed.data();
                    z.avail_out = static_cast<uInt>(packed.size());
                    const int finished = deflate(&z, Z_FINISH);
                    packed.resize(z.total_out);
                    deflateEnd(&z);
                    ASSERT_EQ(finished, Z_STREAM_END);
                    const Inflated inflated = inflateBytes(packed, static_cast<uint32_t>(data.size()));
                    ASSERT_EQ(inflated.result.status, InflateStatus::kOk)
                        << "kind " << kind << " size " << size << " level " << level << " strategy " << strategy;
                    ASSERT_TRUE(inflated.output == data);
                    if (data.size() > 1) {
                        EXPECT_EQ(inflateBytes(packed, static_cast<uint32_t>(data.size() - 1)).result.status,
                                  InflateStatus::kOutputFull);
                    }
                }
            }
        }
    }
}
#endif

}  // namespace
}  // namespace varlo
