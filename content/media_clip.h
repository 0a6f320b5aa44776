#pragma once
// Clips of sound and video quizzes, free of the platform: how a stored clip
// becomes the bytes of its media file, the extension that file gets, and its
// name.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace varlo {

inline constexpr int kFirstClipId = 400;    // the clip of question j is resource 400 + j
inline constexpr int kMediaSlots = 96;      // one player slot per question number 1 to 96
inline constexpr int kMediaPathSize = 260;  // a media file's path, terminator included

// Exchanges the two 4-bit halves of every byte (0xAB <-> 0xBA), in place.
// Clips are stored so; the exchange is its own inverse.
void unscrambleClip(std::span<uint8_t> bytes);

// The extension of an unscrambled clip's media file, in capitals: "MP3",
// "MID", "AVI", "WAV", "WMV" or "MPG", from its first byte and, where the
// first byte calls for them, its second and ninth. A byte that a short clip
// does not have equals no value, so the first byte's "anything else" applies.
std::string_view clipFileExtension(std::span<const uint8_t> clip);

// The media file name "<directory>varlo<resourceId>.<extension>". The
// directory is used as given: empty for the current directory, otherwise
// ending with its separator. Empty when the name would not fit
// kMediaPathSize.
std::string mediaFileName(std::string_view directory, int resourceId, std::string_view extension);

}  // namespace varlo
