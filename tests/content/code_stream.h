#pragma once
// Hand-made code streams for the unpacker and loader tests, written without
// the author's packer so the two are checked against each other.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace varlo::testing {

// Packs codes of chosen widths most significant bit first; zero fill at the end.
class CodeStream {
public:
    CodeStream& put(uint32_t code, unsigned width) {
        for (unsigned bit = width; bit-- > 0;) {
            if (bitCount_ % 8 == 0) bytes_.push_back(0);
            if ((uint64_t{code} >> bit) & 1u) bytes_.back() |= static_cast<uint8_t>(0x80u >> (bitCount_ % 8));
            ++bitCount_;
        }
        return *this;
    }
    CodeStream& put9(std::initializer_list<uint32_t> codes) {
        for (uint32_t code : codes) put(code, 9);
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t bitCount_ = 0;
};

// Every byte as its own 9-bit code, with a fresh dictionary before it fills.
inline std::vector<uint8_t> packLiterals(std::string_view data) {
    CodeStream stream;
    size_t sinceReset = 0;
    for (unsigned char byte : data) {
        if (++sinceReset == 3000) {
            stream.put(258, 9);
            sinceReset = 1;
        }
        stream.put(byte, 9);
    }
    stream.put(256, 9);
    return stream.bytes();
}

inline std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

inline std::string_view textOf(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace varlo::testing
