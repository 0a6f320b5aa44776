#pragma once
// The arithmetic of picture loading: unscrambling "IMG" bytes and fitting a
// picture into a box with its proportions kept.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace varlo {

struct PictureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The byte with its two 4-bit halves exchanged (0x3C <-> 0xC3).
constexpr uint8_t swapNibbles(uint8_t byte) { return static_cast<uint8_t>(((byte & 0x0F) << 4) | (byte >> 4)); }

// A copy of `scrambled` with the nibbles of every byte exchanged.
std::vector<uint8_t> unscrambledCopy(std::span<const uint8_t> scrambled);

// The smaller of boxWidth / width and boxHeight / height: enlarges as well as
// shrinks. 0 for an empty picture or box.
double fitFactor(PictureSize picture, PictureSize box);

// The picture's size times fitFactor, each side truncated toward zero but
// never below one pixel; an empty picture or box gives 0 x 0.
PictureSize fittedSize(PictureSize picture, PictureSize box);

}  // namespace varlo
