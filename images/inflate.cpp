#include "images/inflate.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace varlo {
namespace {

// Decoding tables. One 32-bit entry per index of `rootBits` input bits (least
// significant bit first, as deflate packs codes):
//   bits  0-7   bits the code takes (for a sub-table link: the root bits)
//   bits  8-11  extra bits after the code (for a link: the sub-table's bits)
//   bit  12     end of block (with kExceptional)
//   bit  13     link to a sub-table (with kExceptional)
//   bit  14     exceptional: end of block, link, or no symbol at all
//   bit  15     literal byte
//   bits 16-31  literal, length or distance base, or the sub-table's start
constexpr uint32_t kLiteral = 0x8000;
constexpr uint32_t kExceptional = 0x4000;
constexpr uint32_t kSubtable = 0x2000;
constexpr uint32_t kEndOfBlock = 0x1000;
constexpr uint32_t kNoSymbol = kExceptional | 1;

constexpr unsigned kMaxCodeBits = 15;
constexpr unsigned kLiteralRootBits = 11;
constexpr unsigned kDistanceRootBits = 8;
constexpr unsigned kCodeLengthRootBits = 7;  // code-length codes are at most 7 bits
constexpr unsigned kLiteralSymbols = 288;
constexpr unsigned kDistanceSymbols = 32;
constexpr unsigned kCodeLengthSymbols = 19;
// Room for the root table and a sub-table of the largest size for every
// symbol: more than any prefix code needs.
constexpr unsigned kLiteralTableSize = (1u << kLiteralRootBits) + 286 * (1u << (kMaxCodeBits - kLiteralRootBits));
constexpr unsigned kDistanceTableSize = (1u << kDistanceRootBits) + 30 * (1u << (kMaxCodeBits - kDistanceRootBits));

constexpr unsigned kMaxMatch = 258;
constexpr unsigned kCopySlack = 16;  // a match copied by words may write this far past its end

// clang-format off
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kCodeLengthOrder[kCodeLengthSymbols] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
// clang-format on

// What an entry says besides its code length, for each symbol of an alphabet.
uint32_t literalSymbolEntry(unsigned symbol) {
    if (symbol < 256) return (symbol << 16) | kLiteral;
    if (symbol == 256) return kExceptional | kEndOfBlock;
    if (symbol < 286) return (uint32_t{kLengthBase[symbol - 257]} << 16) | (uint32_t{kLengthExtra[symbol - 257]} << 8);
    return kExceptional;  // 286 and 287 exist only in the fixed code and mean nothing
}

uint32_t distanceSymbolEntry(unsigned symbol) {
    if (symbol < 30) return (uint32_t{kDistanceBase[symbol]} << 16) | (uint32_t{kDistanceExtra[symbol]} << 8);
    return kExceptional;  // 30 and 31
}

uint32_t codeLengthSymbolEntry(unsigned symbol) { return symbol << 16; }

enum class CodeKind { kCodeLengths, kLiterals, kDistances };

// The bits of every byte in the other order.
struct ByteReversal {
    uint8_t of[256];
    constexpr ByteReversal() : of() {
        for (unsigned i = 0; i < 256; ++i) {
            unsigned r = 0;
            for (unsigned b = 0; b < 8; ++b) r |= ((i >> b) & 1u) << (7 - b);
            of[i] = static_cast<uint8_t>(r);
        }
    }
};
constexpr ByteReversal kByteReversal;

// A code of `length` bits (at most 15), most significant bit first, in the
// order deflate packs it: first bit lowest.
inline uint32_t reversedCode(uint32_t code, unsigned length) {
    const uint32_t r = (uint32_t{kByteReversal.of[code & 0xFF]} << 8) | kByteReversal.of[(code >> 8) & 0xFF];
    return r >> (16 - length);
}

// Builds the decoding table of the canonical prefix code given by `lengths`.
// Refuses an over-subscribed code, and an incomplete one except a single code
// of one bit (allowed for literals and distances, as zlib allows it); a code
// with no symbols at all builds a table that decodes nothing.
bool buildTable(const uint8_t* lengths, unsigned count, CodeKind kind, uint32_t* table, unsigned capacity) {
    const unsigned rootBits = kind == CodeKind::kLiterals    ? kLiteralRootBits
                              : kind == CodeKind::kDistances ? kDistanceRootBits
                                                             : kCodeLengthRootBits;
    const unsigned rootSize = 1u << rootBits;
    uint32_t (*symbolEntry)(unsigned) = kind == CodeKind::kLiterals    ? literalSymbolEntry
                                        : kind == CodeKind::kDistances ? distanceSymbolEntry
                                                                       : codeLengthSymbolEntry;

    unsigned lengthCount[kMaxCodeBits + 1] = {};
    for (unsigned i = 0; i < count; ++i) ++lengthCount[lengths[i]];
    lengthCount[0] = 0;
    unsigned maxLength = kMaxCodeBits;
    while (maxLength > 0 && lengthCount[maxLength] == 0) --maxLength;
    if (maxLength == 0) {
        for (unsigned i = 0; i < rootSize; ++i) table[i] = kNoSymbol;
        return true;
    }
    int left = 1;
    for (unsigned length = 1; length <= kMaxCodeBits; ++length) {
        left = left * 2 - static_cast<int>(lengthCount[length]);
        if (left < 0) return false;  // over-subscribed
    }
    if (left > 0) {
        if (kind == CodeKind::kCodeLengths || maxLength != 1) return false;  // incomplete
        for (unsigned i = 0; i < rootSize; ++i) table[i] = kNoSymbol;
    }

    // Symbols sorted by code length, then by value: canonical code order.
    unsigned offset[kMaxCodeBits + 2] = {};
    for (unsigned length = 1; length <= kMaxCodeBits; ++length)
        offset[length + 1] = offset[length] + lengthCount[length];
    uint16_t sorted[kLiteralSymbols];
    for (unsigned symbol = 0; symbol < count; ++symbol) {
        if (lengths[symbol] != 0) sorted[offset[lengths[symbol]]++] = static_cast<uint16_t>(symbol);
    }
    const unsigned codes = offset[kMaxCodeBits + 1];

    // Codes longer than the root go to a sub-table under their first rootBits
    // bits, as large as the longest code under that prefix needs.
    uint8_t longest[1u << kLiteralRootBits];
    const bool hasLong = maxLength > rootBits;
    if (hasLong) {
        std::memset(longest, 0, rootSize);
        uint32_t code = 0;
        unsigned previous = 0;
        for (unsigned i = 0; i < codes; ++i) {
            const unsigned length = lengths[sorted[i]];
            code <<= length - previous;
            previous = length;
            if (length > rootBits) longest[reversedCode(code, length) & (rootSize - 1)] = static_cast<uint8_t>(length);
            ++code;
        }
        unsigned next = rootSize;
        for (unsigned prefix = 0; prefix < rootSize; ++prefix) {
            if (longest[prefix] == 0) continue;
            const unsigned subBits = longest[prefix] - rootBits;
            if (next + (1u << subBits) > capacity) return false;
            table[prefix] = (next << 16) | kExceptional | kSubtable | (subBits << 8) | rootBits;
            next += 1u << subBits;
        }
    }

    uint32_t code = 0;
    unsigned previous = 0;
    for (unsigned i = 0; i < codes; ++i) {
        const unsigned symbol = sorted[i];
        const unsigned length = lengths[symbol];
        code <<= length - previous;
        previous = length;
        const uint32_t reversed = reversedCode(code, length);
        ++code;
        if (length <= rootBits) {
            const uint32_t entry = symbolEntry(symbol) | length;
            for (unsigned at = reversed; at < rootSize; at += 1u << length) table[at] = entry;
        } else {
            const uint32_t link = table[reversed & (rootSize - 1)];
            const unsigned start = link >> 16;
            const unsigned subBits = (link >> 8) & 15u;
            const unsigned subLength = length - rootBits;
            const uint32_t entry = symbolEntry(symbol) | subLength;
            for (unsigned at = reversed >> rootBits; at < (1u << subBits); at += 1u << subLength) {
                table[start + at] = entry;
            }
        }
    }
    return true;
}

inline uint64_t loadLittleEndian64(const uint8_t* p) {
    uint64_t value;
    std::memcpy(&value, p, sizeof value);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    value = __builtin_bswap64(value);
#endif
    return value;
}

inline uint32_t loadBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

struct Inflater {
    // Bit reader: `count` bits of `bits` are input not yet used. Bits above
    // `count` are either zero or the very bits that come next.
    uint64_t bits = 0;
    unsigned count = 0;
    const uint8_t* in = nullptr;
    const uint8_t* end = nullptr;
    // The PNG the input continues in (see DeflateInput), once it runs out.
    const uint8_t* file = nullptr;
    uint32_t fileSize = 0;
    uint32_t chunkOffset = 0;
    bool exhausted = false;
    // Zero bytes fed in after the input ran out (the last ones in `bits`).
    uint32_t paddingBytes = 0;

    uint8_t* outStart = nullptr;
    uint8_t* out = nullptr;
    uint8_t* outEnd = nullptr;

    bool fixedTablesBuilt = false;
    uint32_t literals[kLiteralTableSize];
    uint32_t distances[kDistanceTableSize];

    // Moves to the data of the IDAT chunk right after the current one, if
    // there is one that fits inside the file.
    bool nextSegment() {
        if (file == nullptr || exhausted) return false;
        const uint64_t next = uint64_t{chunkOffset} + 12 + loadBigEndian32(file + chunkOffset);
        if (next + 12 > fileSize || std::memcmp(file + next + 4, "IDAT", 4) != 0 ||
            next + 12 + loadBigEndian32(file + next) > fileSize) {
            exhausted = true;
            return false;
        }
        chunkOffset = static_cast<uint32_t>(next);
        in = file + next + 8;
        end = in + loadBigEndian32(file + next);
        return true;
    }

    // Tops `bits` up to at least 56 bits, one byte at a time, crossing into
    // following IDAT chunks, and with zero bytes once the input has ended.
    void slowRefill() {
        while (count <= 55) {
            while (in == end && nextSegment()) {
            }
            uint64_t byte = 0;
            if (in != end) {
                byte = *in++;
            } else {
                ++paddingBytes;
            }
            bits |= byte << count;
            count += 8;
        }
    }

    void refill() {
        if (end - in >= 8) {
            bits |= loadLittleEndian64(in) << count;
            in += (63 - count) >> 3;
            count |= 56;
        } else {
            slowRefill();
        }
    }

    // True once a bit of the zero padding has been used.
    bool overran() const { return uint64_t{paddingBytes} * 8 > count; }

    uint32_t take(unsigned n) {
        const uint32_t value = static_cast<uint32_t>(bits & ((uint64_t{1} << n) - 1));
        bits >>= n;
        count -= n;
        return value;
    }

    InflateStatus storedBlock();
    InflateStatus dynamicTables();
    void fixedTables();
    InflateStatus huffmanBlock();
};

InflateStatus Inflater::storedBlock() {
    take(count & 7);
    refill();
    const uint32_t length = take(16);
    const uint32_t complement = take(16);
    if (overran()) return InflateStatus::kInputEnded;
    if (length != (~complement & 0xFFFFu)) return InflateStatus::kBadStoredLength;
    if (length > static_cast<size_t>(outEnd - out)) return InflateStatus::kOutputFull;
    uint32_t left = length;
    while (left > 0 && count >= 8) {
        *out++ = static_cast<uint8_t>(take(8));
        --left;
    }
    if (overran()) return InflateStatus::kInputEnded;
    if (count == 0) bits = 0;  // what lay above was the input we now copy directly
    while (left > 0) {
        if (in == end) {
            if (!nextSegment()) return InflateStatus::kInputEnded;
            continue;
        }
        const uint32_t n = static_cast<size_t>(end - in) < left ? static_cast<uint32_t>(end - in) : left;
        std::memcpy(out, in, n);
        out += n;
        in += n;
        left -= n;
    }
    return InflateStatus::kOk;
}

void Inflater::fixedTables() {
    if (fixedTablesBuilt) return;
    uint8_t lengths[kLiteralSymbols];
    std::memset(lengths, 8, 144);
    std::memset(lengths + 144, 9, 112);
    std::memset(lengths + 256, 7, 24);
    std::memset(lengths + 280, 8, 8);
    buildTable(lengths, kLiteralSymbols, CodeKind::kLiterals, literals, kLiteralTableSize);
    std::memset(lengths, 5, kDistanceSymbols);
    buildTable(lengths, kDistanceSymbols, CodeKind::kDistances, distances, kDistanceTableSize);
    fixedTablesBuilt = true;
}

InflateStatus Inflater::dynamicTables() {
    fixedTablesBuilt = false;
    refill();
    const unsigned literalCount = take(5) + 257;
    const unsigned distanceCount = take(5) + 1;
    const unsigned codeLengthCount = take(4) + 4;
    if (literalCount > 286 || distanceCount > 30) return InflateStatus::kBadCodeLengths;

    uint8_t codeLengthLengths[kCodeLengthSymbols] = {};
    for (unsigned i = 0; i < codeLengthCount; ++i) {
        if (count < 3) refill();
        codeLengthLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(take(3));
    }
    uint32_t codeLengthTable[1u << kCodeLengthRootBits];
    if (!buildTable(codeLengthLengths, kCodeLengthSymbols, CodeKind::kCodeLengths, codeLengthTable,
                    1u << kCodeLengthRootBits)) {
        return InflateStatus::kBadCodeLengths;
    }

    uint8_t lengths[286 + 30];
    const unsigned total = literalCount + distanceCount;
    unsigned i = 0;
    while (i < total) {
        if (count < 14) refill();  // a 7-bit code and up to 7 extra bits
        const uint32_t entry = codeLengthTable[bits & ((1u << kCodeLengthRootBits) - 1)];
        if (entry & kExceptional) return InflateStatus::kBadCodeLengths;
        take(entry & 0xFF);
        const unsigned symbol = entry >> 16;
        if (symbol < 16) {
            lengths[i++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t value = 0;
        unsigned repeat;
        if (symbol == 16) {
            if (i == 0) return InflateStatus::kBadCodeLengths;
            value = lengths[i - 1];
            repeat = 3 + take(2);
        } else if (symbol == 17) {
            repeat = 3 + take(3);
        } else {
            repeat = 11 + take(7);
        }
        if (repeat > total - i) return InflateStatus::kBadCodeLengths;
        std::memset(lengths + i, value, repeat);
        i += repeat;
    }
    if (overran()) return InflateStatus::kInputEnded;
    if (lengths[256] == 0) return InflateStatus::kBadCodeLengths;  // no end-of-block code
    if (!buildTable(lengths, literalCount, CodeKind::kLiterals, literals, kLiteralTableSize) ||
        !buildTable(lengths + literalCount, distanceCount, CodeKind::kDistances, distances, kDistanceTableSize)) {
        return InflateStatus::kBadCodeLengths;
    }
    return InflateStatus::kOk;
}

// Copies a match of `length` bytes from `distance` back; the caller has
// checked that both fit.
inline uint8_t* copyMatch(uint8_t* out, const uint8_t* outEnd, uint32_t distance, uint32_t length) {
    const uint8_t* from = out - distance;
    uint8_t* const target = out + length;
    if (static_cast<size_t>(outEnd - out) >= kMaxMatch + kCopySlack) {
        if (distance >= 8) {
            // Most matches are short: two words without a loop.
            std::memcpy(out, from, 8);
            std::memcpy(out + 8, from + 8, 8);
            if (length > 16) {
                out += 16;
                from += 16;
                do {
                    std::memcpy(out, from, 8);
                    out += 8;
                    from += 8;
                } while (out < target);
            }
            return target;
        }
        if (distance == 1) {  // a run of one byte
            const uint64_t run = 0x0101010101010101ull * *from;
            std::memcpy(out, &run, 8);
            std::memcpy(out + 8, &run, 8);
            for (out += 16; out < target; out += 8) std::memcpy(out, &run, 8);
            return target;
        }
        // A short period: its first 8 bytes one by one, then words from a
        // whole number of periods back, at least 8 (so no word overlaps
        // itself) and less than 8 + distance (so still inside the output).
        for (int i = 0; i < 8; ++i) out[i] = from[i];
        const uint32_t period = (8 + distance - 1) / distance * distance;
        uint8_t* to = out + 8;
        const uint8_t* back = to - period;
        std::memcpy(to, back, 8);
        for (to += 8, back += 8; to < target; to += 8, back += 8) std::memcpy(to, back, 8);
        return target;
    }
    while (out < target) *out++ = *from++;
    return target;
}

InflateStatus Inflater::huffmanBlock() {
    // The hot loop keeps the reader and the output in locals.
    uint64_t b = bits;
    unsigned n = count;
    const uint8_t* ip = in;
    const uint8_t* ie = end;
    uint8_t* op = out;
    uint8_t* const oe = outEnd;
    uint8_t* const os = outStart;
    const uint32_t* const lit = literals;
    const uint32_t* const dist = distances;
    InflateStatus status = InflateStatus::kOk;

#define VARLO_REFILL()                        \
    do {                                      \
        if (ie - ip >= 8) {                   \
            b |= loadLittleEndian64(ip) << n; \
            ip += (63 - n) >> 3;              \
            n |= 56;                          \
        } else {                              \
            bits = b;                         \
            count = n;                        \
            in = ip;                          \
            slowRefill();                     \
            b = bits;                         \
            n = count;                        \
            ip = in;                          \
            ie = end;                         \
        }                                     \
    } while (0)
#define VARLO_DROP(k) \
    do {              \
        b >>= (k);    \
        n -= (k);     \
    } while (0)

    for (;;) {
        // Fast loop, while a whole match (with its copy slack) fits in the
        // output and 8 bytes of input can be loaded at once: no bound checks
        // but the distance's.
        while (oe - op >= static_cast<ptrdiff_t>(kMaxMatch + kCopySlack) && ie - ip >= 8) {
            b |= loadLittleEndian64(ip) << n;
            ip += (63 - n) >> 3;
            n |= 56;
            uint32_t entry = lit[b & ((1u << kLiteralRootBits) - 1)];
            if (entry & kLiteral) {
                // Up to three literals of the root table in the 56 bits.
                VARLO_DROP(entry & 0xFFu);
                *op++ = static_cast<uint8_t>(entry >> 16);
                entry = lit[b & ((1u << kLiteralRootBits) - 1)];
                if (entry & kLiteral) {
                    VARLO_DROP(entry & 0xFFu);
                    *op++ = static_cast<uint8_t>(entry >> 16);
                    entry = lit[b & ((1u << kLiteralRootBits) - 1)];
                    if (entry & kLiteral) {
                        VARLO_DROP(entry & 0xFFu);
                        *op++ = static_cast<uint8_t>(entry >> 16);
                    }
                }
                continue;
            }
            if (entry & kSubtable) {
                VARLO_DROP(kLiteralRootBits);
                entry = lit[(entry >> 16) + (b & ((1u << ((entry >> 8) & 15u)) - 1))];
            }
            VARLO_DROP(entry & 0xFFu);
            if (entry & kLiteral) {
                *op++ = static_cast<uint8_t>(entry >> 16);
                continue;
            }
            if (entry & kExceptional) {
                status = (entry & kEndOfBlock) ? InflateStatus::kOk : InflateStatus::kBadSymbol;
                goto done;
            }
            unsigned extra = (entry >> 8) & 15u;
            const uint32_t length = (entry >> 16) + static_cast<uint32_t>(b & ((1u << extra) - 1));
            VARLO_DROP(extra);
            entry = dist[b & ((1u << kDistanceRootBits) - 1)];
            if (entry & kSubtable) {
                VARLO_DROP(kDistanceRootBits);
                entry = dist[(entry >> 16) + (b & ((1u << ((entry >> 8) & 15u)) - 1))];
            }
            VARLO_DROP(entry & 0xFFu);
            if (entry & kExceptional) {
                status = InflateStatus::kBadSymbol;
                goto done;
            }
            extra = (entry >> 8) & 15u;
            const uint32_t distance = (entry >> 16) + static_cast<uint32_t>(b & ((1u << extra) - 1));
            VARLO_DROP(extra);
            if (distance > static_cast<size_t>(op - os)) {
                status = InflateStatus::kDistanceTooFar;
                goto done;
            }
            op = copyMatch(op, oe, distance, length);
        }

        // Near either end: one symbol at a time, every bound checked.
        VARLO_REFILL();  // 56 bits: a length code with its extra bits and a distance code with its
        uint32_t entry = lit[b & ((1u << kLiteralRootBits) - 1)];
        if (entry & kSubtable) {
            VARLO_DROP(kLiteralRootBits);
            entry = lit[(entry >> 16) + (b & ((1u << ((entry >> 8) & 15u)) - 1))];
        }
        VARLO_DROP(entry & 0xFFu);
        if (entry & kLiteral) {
            if (op == oe) {
                status = InflateStatus::kOutputFull;
                break;
            }
            *op++ = static_cast<uint8_t>(entry >> 16);
            continue;
        }
        if (entry & kExceptional) {
            status = (entry & kEndOfBlock) ? InflateStatus::kOk : InflateStatus::kBadSymbol;
            break;
        }
        unsigned extra = (entry >> 8) & 15u;
        const uint32_t length = (entry >> 16) + static_cast<uint32_t>(b & ((1u << extra) - 1));
        VARLO_DROP(extra);

        entry = dist[b & ((1u << kDistanceRootBits) - 1)];
        if (entry & kSubtable) {
            VARLO_DROP(kDistanceRootBits);
            entry = dist[(entry >> 16) + (b & ((1u << ((entry >> 8) & 15u)) - 1))];
        }
        VARLO_DROP(entry & 0xFFu);
        if (entry & kExceptional) {
            status = InflateStatus::kBadSymbol;
            break;
        }
        extra = (entry >> 8) & 15u;
        const uint32_t distance = (entry >> 16) + static_cast<uint32_t>(b & ((1u << extra) - 1));
        VARLO_DROP(extra);
        if (distance > static_cast<size_t>(op - os)) {
            status = InflateStatus::kDistanceTooFar;
            break;
        }
        if (length > static_cast<size_t>(oe - op)) {
            status = InflateStatus::kOutputFull;
            break;
        }
        op = copyMatch(op, oe, distance, length);
    }
done:
#undef VARLO_REFILL
#undef VARLO_DROP

    bits = b;
    count = n;
    in = ip;
    end = ie;
    out = op;
    return status;
}

}  // namespace

namespace {

InflateResult inflateWith(Inflater& s, const DeflateInput& input, uint8_t* output, uint32_t outputSize) {
    s.in = input.data;
    s.end = input.data + input.size;
    s.file = input.file;
    s.fileSize = input.fileSize;
    s.chunkOffset = input.chunkOffset;
    s.outStart = output;
    s.out = output;
    s.outEnd = output + outputSize;

    InflateResult result;
    const auto finish = [&](InflateStatus status) {
        result.status = status;
        result.written = static_cast<uint32_t>(s.out - s.outStart);
        return result;
    };

    s.refill();
    const uint32_t method = s.take(8);
    const uint32_t flags = s.take(8);
    if ((method & 15u) != 8 || (method >> 4) > 7 || (flags & 0x20u) != 0) return finish(InflateStatus::kBadHeader);

    for (;;) {
        s.refill();
        if (s.overran()) return finish(InflateStatus::kInputEnded);
        const bool last = s.take(1) != 0;
        InflateStatus status;
        switch (s.take(2)) {
            case 0: status = s.storedBlock(); break;
            case 1:
                s.fixedTables();
                status = s.huffmanBlock();
                break;
            case 2:
                status = s.dynamicTables();
                if (status == InflateStatus::kOk) status = s.huffmanBlock();
                break;
            default: status = InflateStatus::kBadBlockType; break;
        }
        if (status != InflateStatus::kOk) return finish(status);
        if (s.overran()) return finish(InflateStatus::kInputEnded);
        if (last) break;
    }
    // The Adler-32 value that follows is not checked, nor even required.
    return finish(InflateStatus::kOk);
}

}  // namespace

uint32_t inflateWorkspaceSize() { return sizeof(Inflater); }

InflateResult inflateZlib(const DeflateInput& input, uint8_t* output, uint32_t outputSize, void* workspace) {
    static_assert(alignof(Inflater) <= alignof(std::max_align_t));
    if (workspace == nullptr) {
        Inflater onStack;  // its tables are left unset: every block builds what it reads
        return inflateWith(onStack, input, output, outputSize);
    }
    Inflater* s = new (workspace) Inflater;
    const InflateResult result = inflateWith(*s, input, output, outputSize);
    s->~Inflater();
    return result;
}

}  // namespace varlo
