#include "tools/packer/lzw_packer.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "content/lzw_unpacker.h"

namespace varlo {
namespace {

// Writes codes most significant bit first; the last byte is filled with zero bits.
class CodeWriter {
public:
    void put(uint32_t code, unsigned width) {
        pending_ = (pending_ << width) | code;
        pendingBits_ += width;
        while (pendingBits_ >= 8) {
            pendingBits_ -= 8;
            bytes_.push_back(static_cast<uint8_t>(pending_ >> pendingBits_));
        }
        pending_ &= (uint64_t{1} << pendingBits_) - 1;
    }

    std::vector<uint8_t> finish() {
        if (pendingBits_) bytes_.push_back(static_cast<uint8_t>(pending_ << (8 - pendingBits_)));
        pendingBits_ = 0;
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
    uint64_t pending_ = 0;
    unsigned pendingBits_ = 0;
};

// The reader adds one dictionary entry per code after the first: the string
// of the previous code and the first byte of this one. The packer makes the
// same entries under the same numbers, one code ahead, and finds the longest
// known string at each step. When the next entry would need a code wider
// than allowed, it sends 258 instead: the reader still makes its entry 259
// from the string before the reset and the next code's first byte, so here
// numbering goes on from 260, and 259 is known only when it extends a single byte.
class Packer {
public:
    explicit Packer(unsigned maxCodeWidth) : entryLimit_(uint32_t{1} << maxCodeWidth) {}

    std::vector<uint8_t> pack(const uint8_t* data, size_t size) {
        uint32_t string = data[0];
        for (size_t i = 1; i < size; ++i) {
            const uint8_t byte = data[i];
            const auto known = entries_.find(key(string, byte));
            if (known != entries_.end()) {
                string = known->second;
                continue;
            }
            emit(string);
            if (nextCode_ < entryLimit_) {
                entries_.emplace(key(string, byte), nextCode_++);
            } else {
                writer_.put(kResetCode, width_);
                width_ = kStartCodeWidth;
                entries_.clear();
                if (string < 256) entries_.emplace(key(string, byte), kFirstEntryCode);
                nextCode_ = kFirstEntryCode + 1;
            }
            string = byte;
        }
        emit(string);
        writer_.put(kEndCode, width_);
        return writer_.finish();
    }

private:
    static uint32_t key(uint32_t code, uint8_t byte) { return code << 8 | byte; }

    void emit(uint32_t code) {
        while (code >> width_) {
            writer_.put(kWidenCode, width_);
            ++width_;
        }
        writer_.put(code, width_);
    }

    const uint32_t entryLimit_;
    std::unordered_map<uint32_t, uint32_t> entries_;
    uint32_t nextCode_ = kFirstEntryCode;
    unsigned width_ = kStartCodeWidth;
    CodeWriter writer_;
};

PackResult refused(PackFault fault, size_t decodedSize, size_t packedSize = 0, unsigned codeWidth = 0) {
    PackResult result;
    result.fault = fault;
    result.decodedSize = decodedSize;
    result.packedSize = packedSize;
    result.codeWidth = codeWidth;
    return result;
}

PackFault decodedSizeFault(size_t size) {
    if (size == 0) return PackFault::kEmptyBlock;
    if (size > kMaxUnpackedBlockSize) return PackFault::kBlockTooLong;
    return PackFault::kNone;
}

PackResult checkedPacking(std::vector<uint8_t> packed, size_t decodedSize) {
    if (packed.size() > kMaxPackedBlockSize) return refused(PackFault::kPacksTooLong, decodedSize, packed.size());
    PackResult result;
    result.decodedSize = decodedSize;
    result.packedSize = packed.size();
    result.packed = std::move(packed);
    return result;
}

std::vector<uint8_t> packedOrThrow(PackResult result) {
    if (!result.ok()) throw PackError(packFaultMessage(result));
    return std::move(result.packed);
}

}  // namespace

std::string packFaultMessage(const PackResult& result) {
    switch (result.fault) {
        case PackFault::kNone: break;
        case PackFault::kEmptyBlock:
            return "un bloc vide ne se compresse pas : le lecteur d\xC3\xA9"
                   "code toujours au moins un octet";
        case PackFault::kBlockTooLong:
            return "bloc de " + std::to_string(result.decodedSize) + " octets, plus que les " +
                   std::to_string(kMaxUnpackedBlockSize) +
                   " que le lecteur d\xC3\xA9"
                   "compresse";
        case PackFault::kPacksTooLong:
            return "bloc de " + std::to_string(result.decodedSize) + " octets compress\xC3\xA9 en " +
                   std::to_string(result.packedSize) + " octets, plus que les " + std::to_string(kMaxPackedBlockSize) +
                   " que le lecteur lit (ces donn\xC3\xA9"
                   "es se compressent mal)";
        case PackFault::kBadCodeWidth:
            return "largeur de code " + std::to_string(result.codeWidth) + " hors de 9 \xC3\xA0 12";
    }
    return {};
}

PackResult tryPackBlock(const uint8_t* data, size_t size, unsigned maxCodeWidth) {
    if (maxCodeWidth < kMinPackWidth || maxCodeWidth > kMaxPackWidth)
        return refused(PackFault::kBadCodeWidth, size, 0, maxCodeWidth);
    if (const PackFault fault = decodedSizeFault(size); fault != PackFault::kNone) return refused(fault, size);
    return checkedPacking(Packer(maxCodeWidth).pack(data, size), size);
}

PackResult tryPackBlock(const uint8_t* data, size_t size) {
    if (const PackFault fault = decodedSizeFault(size); fault != PackFault::kNone) return refused(fault, size);
    std::vector<uint8_t> best;
    for (unsigned width = kMinPackWidth; width <= kMaxPackWidth; ++width) {
        std::vector<uint8_t> packed = Packer(width).pack(data, size);
        if (best.empty() || packed.size() < best.size()) best = std::move(packed);
    }
    return checkedPacking(std::move(best), size);
}

std::vector<uint8_t> packBlock(const uint8_t* data, size_t size, unsigned maxCodeWidth) {
    return packedOrThrow(tryPackBlock(data, size, maxCodeWidth));
}

std::vector<uint8_t> packBlock(const uint8_t* data, size_t size) { return packedOrThrow(tryPackBlock(data, size)); }

}  // namespace varlo
