#pragma once
// Pictures from the executable's resources, scaled to fit a box.

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace varlo {

// The "IMG" resource `id` (nibbles swapped) decoded by the platform, or else
// the RT_RCDATA PNG of the same id; scaled to fit boxWidth x boxHeight with its
// proportions kept. The caller owns the bitmap. Null when neither exists.
HBITMAP loadResourcePicture(HMODULE module, int id, const char* type, int boxWidth, int boxHeight);

// Unscrambled image bytes to an unscaled bitmap, or null.
HBITMAP decodeOlePicture(const uint8_t* bytes, size_t size);

// Consumes `source` and returns a copy stretched to fit the box (or null).
HBITMAP scaleToBox(HBITMAP source, int boxWidth, int boxHeight);

}  // namespace varlo
