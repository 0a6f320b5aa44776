#include "images/picture_scaling.h"

#include <algorithm>

namespace varlo {

std::vector<uint8_t> unscrambledCopy(std::span<const uint8_t> scrambled) {
    std::vector<uint8_t> bytes(scrambled.begin(), scrambled.end());
    std::ranges::transform(bytes, bytes.begin(), [](uint8_t byte) { return swapNibbles(byte); });
    return bytes;
}

double fitFactor(PictureSize picture, PictureSize box) {
    if (picture.width <= 0 || picture.height <= 0 || box.width <= 0 || box.height <= 0) return 0.0;
    const double across = static_cast<double>(box.width) / picture.width;
    const double down = static_cast<double>(box.height) / picture.height;
    return std::min(across, down);
}

PictureSize fittedSize(PictureSize picture, PictureSize box) {
    const double factor = fitFactor(picture, box);
    if (factor <= 0.0) return {};
    // The factor never takes a side past its box, so both sides fit an int. A
    // side that truncates to nothing keeps one pixel, so a sliver still shows.
    auto side = [factor](int length) { return std::max(1, static_cast<int>(length * factor)); };
    return {side(picture.width), side(picture.height)};
}

}  // namespace varlo
