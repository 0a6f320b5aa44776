#pragma once
// The size a picture file states in its header (JPEG, GIF, BMP, PNG), and
// whether the file holds all the data that header promises. The builder
// refuses a truncated picture or one larger than the player can afford to
// decode, and notes one far larger than the cell that shows it.

#include <cstdint>
#include <span>
#include <string>

namespace varlo::tools {

// The largest picture accepted, in pixels on either side.
inline constexpr uint32_t kMaxPictureSide = 4096;
// The player shows a picture in a cell of 260 x 260 pixels; one more than
// four times that on a side only makes the quiz heavier.
inline constexpr uint32_t kPictureCellSide = 260;
inline constexpr uint32_t kOversizeFactor = 4;

struct PictureHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    std::string problem;  // empty when the header was read and the data is all there; French
};

// Reads the header of a JPEG, GIF, BMP or PNG file and walks its structure
// (markers, blocks, chunks, pixel rows) to the end the header announces.
PictureHeader readPictureHeader(std::span<const uint8_t> bytes);

// Empty when the picture is whole and at most 4096 x 4096; otherwise why not.
std::string pictureSizeProblem(std::span<const uint8_t> bytes);
// Empty, or a note that the picture is far larger than its cell needs.
std::string pictureSizeCaution(std::span<const uint8_t> bytes);

}  // namespace varlo::tools
