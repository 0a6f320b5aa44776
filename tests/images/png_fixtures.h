#pragma once
// Small PNG files made by the tests themselves: chunks with their CRCs, zlib
// streams of stored blocks with their Adler-32, deflate bits written by hand.

#include <cstdint>
#include <string>
#include <vector>

namespace varlo::testing {

using Bytes = std::vector<uint8_t>;

inline uint32_t crc32Of(const uint8_t* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void appendBigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk with its length and CRC.
inline Bytes chunk(const std::string& type, const Bytes& data = {}) {
    Bytes out;
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian(out, crc32Of(out.data() + 4, out.size() - 4));
    return out;
}

inline Bytes header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace = 0,
                    uint8_t compression = 0, uint8_t filter = 0) {
    Bytes data;
    appendBigEndian(data, width);
    appendBigEndian(data, height);
    data.insert(data.end(), {depth, colourType, compression, filter, interlace});
    return chunk("IHDR", data);
}

// Signature, then the chunks as given.
inline Bytes pngOf(const std::vector<Bytes>& chunks) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

inline uint32_t adler32Of(const Bytes& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// `data` as a zlib stream of stored blocks (`blockSize` bytes each at most).
inline Bytes zlibStored(const Bytes& data, size_t blockSize = 65535) {
    Bytes out = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = data.size() - at < blockSize ? data.size() - at : blockSize;
        const bool last = at + n == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < data.size());
    appendBigEndian(out, adler32Of(data));
    return out;
}

// Deflate bits, least significant first, as RFC 1951 packs them.
class BitWriter {
public:
    // `count` bits of `value`, lowest first (header fields, extra bits).
    BitWriter& bits(uint32_t value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) push((value >> i) & 1u);
        return *this;
    }
    // A Huffman code of `length` bits, its most significant bit first.
    BitWriter& code(uint32_t value, unsigned length) {
        for (unsigned i = length; i-- > 0;) push((value >> i) & 1u);
        return *this;
    }
    // Pads to a byte boundary.
    BitWriter& align() {
        while (used_ != 0) push(0);
        return *this;
    }
    BitWriter& byte(uint8_t value) { return bits(value, 8); }
    Bytes done() const {
        Bytes out = bytes_;
        if (used_ != 0) out.push_back(current_);
        return out;
    }

private:
    void push(uint32_t bit) {
        current_ = static_cast<uint8_t>(current_ | (bit << used_));
        if (++used_ == 8) {
            bytes_.push_back(current_);
            current_ = 0;
            used_ = 0;
        }
    }
    Bytes bytes_;
    uint8_t current_ = 0;
    unsigned used_ = 0;
};

// The zlib header 78 01 in front of raw deflate data, and an Adler-32 after.
inline Bytes zlibAround(const Bytes& deflate, uint32_t adler = 0) {
    Bytes out = {0x78, 0x01};
    out.insert(out.end(), deflate.begin(), deflate.end());
    appendBigEndian(out, adler);
    return out;
}

// A whole PNG: IHDR, the optional extra chunks, one IDAT with `rows`
// (filtered scan lines) as stored blocks, IEND.
inline Bytes simplePng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, const Bytes& rows,
                       uint8_t interlace = 0, const std::vector<Bytes>& before = {}) {
    std::vector<Bytes> chunks = {header(width, height, depth, colourType, interlace)};
    chunks.insert(chunks.end(), before.begin(), before.end());
    chunks.push_back(chunk("IDAT", zlibStored(rows)));
    chunks.push_back(chunk("IEND"));
    return pngOf(chunks);
}

}  // namespace varlo::testing
