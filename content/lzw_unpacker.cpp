#include "content/lzw_unpacker.h"

#include <new>

namespace varlo {
namespace {

// Reads codes most significant bit first. The bits of the last byte read that
// a code did not use wait, left-aligned, in the reservoir.
class CodeReader {
public:
    CodeReader(const uint8_t* data, size_t length) : data_(data), length_(length) {}

    // False when the input ends before the code is complete.
    bool read(unsigned width, uint32_t& code) {
        uint64_t value = reservoirBits_ ? reservoir_ >> (8 - reservoirBits_) : 0;
        unsigned needed = width - reservoirBits_;
        reservoirBits_ = 0;
        while (needed > 7) {
            if (position_ >= length_) return false;
            value = (value << 8) | data_[position_++];
            needed -= 8;
        }
        if (needed > 0) {
            if (position_ >= length_) return false;
            const unsigned byte = data_[position_++];
            value = (value << needed) | (byte >> (8 - needed));
            reservoir_ = (byte << needed) & 0xFFu;
            reservoirBits_ = 8 - needed;
        }
        code = static_cast<uint32_t>(value);
        return true;
    }

private:
    const uint8_t* data_;
    size_t length_;
    size_t position_ = 0;
    unsigned reservoir_ = 0;
    unsigned reservoirBits_ = 0;
};

// A decoded string. Single bytes (codes 0 to 255, and the first code) are held
// as the byte itself; every longer string has already been written to the
// output once, so it is held as its place there. A dictionary entry made from
// the current string and one more byte is exactly the output from where the
// current string is written, one byte longer: that byte is the first one of
// the string written next.
struct Span {
    uint32_t start = 0;   // offset in the output (strings of 2 bytes and more)
    uint32_t length = 0;  // 1 for a single byte
    uint8_t byte = 0;     // the single byte when length is 1
};

class Decoder {
public:
    explicit Decoder(std::vector<uint8_t>& out) : out_(out) {}

    UnpackResult run(const uint8_t* packed, size_t length) {
        if (length == 0) return UnpackResult::kNoData;
        if (length > kMaxPackedBlockSize) return UnpackResult::kCorrupt;
        try {
            dictionary_.resize(kDictionarySize);
            out_.resize(kMaxUnpackedBlockSize);
        } catch (const std::bad_alloc&) {
            dictionary_.clear();
            out_.clear();
            return UnpackResult::kOutOfMemory;
        }
        const UnpackResult result = decode(CodeReader(packed, length));
        out_.resize(written_);
        return result;
    }

private:
    UnpackResult decode(CodeReader reader) {
        uint32_t code = 0;
        if (!reader.read(kStartCodeWidth, code)) return UnpackResult::kNoData;
        // The first code's low eight bits start the current string, whatever its value.
        Span current{0, 1, static_cast<uint8_t>(code & 0xFFu)};
        uint32_t nextCode = kFirstEntryCode;
        unsigned width = kStartCodeWidth;

        while (width <= kMaxCodeWidth) {
            if (!reader.read(width, code)) return UnpackResult::kCorrupt;
            if (code == kEndCode) return write(current) ? UnpackResult::kOk : UnpackResult::kCorrupt;
            if (code == kResetCode) {
                // Older entries stay until overwritten; codes above nextCode are refused anyway.
                nextCode = kFirstEntryCode;
                width = kStartCodeWidth;
                continue;
            }
            if (code == kWidenCode) {
                ++width;
                continue;
            }
            if (code > nextCode || nextCode >= kDictionarySize) return UnpackResult::kCorrupt;
            // The new entry is the current string and the first byte of the
            // string of `code` (of the current string itself when `code` is
            // the entry being made): the output from here on, one byte longer.
            dictionary_[nextCode] = Span{static_cast<uint32_t>(written_), current.length + 1, 0};
            ++nextCode;
            if (!write(current)) return UnpackResult::kCorrupt;
            current = entry(code);
        }
        return UnpackResult::kCorrupt;
    }

    Span entry(uint32_t code) const {
        if (code < 256) return Span{0, 1, static_cast<uint8_t>(code)};
        return dictionary_[code];
    }

    // Appends `string` to the output; false when the output would outgrow its limit.
    bool write(const Span& string) {
        if (string.length > kMaxUnpackedBlockSize - written_) return false;
        if (string.length == 1) {
            out_[written_++] = string.byte;
            return true;
        }
        // Front to back: the string may end with the byte this copy writes first.
        for (uint32_t i = 0; i < string.length; ++i) out_[written_ + i] = out_[string.start + i];
        written_ += string.length;
        return true;
    }

    std::vector<uint8_t>& out_;
    std::vector<Span> dictionary_;
    size_t written_ = 0;
};

}  // namespace

UnpackResult unpackBlock(const uint8_t* packed, size_t length, std::vector<uint8_t>& out) {
    out.clear();
    Decoder decoder(out);
    return decoder.run(packed, length);
}

}  // namespace varlo
