#pragma once
// Pictures from the executable's resources, scaled to fit a box.

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "images/picture_messages.h"

namespace varlo {

// A loaded picture, or what failed. The loader shows nothing: its caller
// tells the player (tellPictureFailure).
struct LoadedPicture {
    HBITMAP bitmap = nullptr;  // the caller owns it; null when nothing was loaded
    PictureFailure failure = PictureFailure::kNone;
    DWORD error = 0;  // the system's error, for PictureFailure::kCopyFailed
};

// The "IMG" resource `id` (nibbles swapped) decoded by the platform, or else
// the RT_RCDATA PNG of the same id; scaled to fit boxWidth x boxHeight with its
// proportions kept. No bitmap and no failure when neither exists.
LoadedPicture loadResourcePicture(HMODULE module, int id, const char* type, int boxWidth, int boxHeight);

// Unscrambled image bytes to an unscaled bitmap.
LoadedPicture decodeOlePicture(const uint8_t* bytes, size_t size);

// Shows the player the message of a failed load ("Information"); nothing
// when nothing failed.
void tellPictureFailure(const LoadedPicture& picture);

// Consumes `source` and returns a copy stretched to fit the box (or null).
HBITMAP scaleToBox(HBITMAP source, int boxWidth, int boxHeight);

}  // namespace varlo
