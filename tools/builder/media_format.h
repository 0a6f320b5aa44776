#pragma once
// Recognising the pictures and clips a quiz carries, and the nibble exchange
// they are stored with.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varlo::tools {

enum class PictureFormat { kUnknown, kJpeg, kGif, kBmp, kPng };

// What the bytes of a picture file are, from their first bytes.
PictureFormat detectPictureFormat(std::span<const uint8_t> bytes);
// Lower-case file extension without the dot ("jpg", "gif", "bmp", "png").
std::string_view pictureExtension(PictureFormat format);

// Empty when the player can decode the picture; otherwise why not, in French.
// JPEG, GIF and BMP go to the platform's decoder and are checked for the
// headers it needs; PNG goes to the player's own reader, whose subset is
// checked here (signature, IHDR first, a standard depth and colour type,
// methods 0, interlace 0 or 1, no unknown critical chunk, image data present).
// Every format is then checked whole and at most 4096 x 4096 (picture_header.h).
std::string pictureProblem(std::span<const uint8_t> bytes);
// Empty, or a note on a picture far larger than its cell, or one the platform
// may refuse (a progressive JPEG).
std::string pictureCaution(std::span<const uint8_t> bytes);

enum class ClipFormat { kUnknown, kWav, kAvi, kMp3, kMidi, kWmv, kMpeg };

// What a clip really is, from its signature (not the player's guess).
ClipFormat detectClipFormat(std::span<const uint8_t> bytes);
std::string_view clipExtension(ClipFormat format);  // lower case, no dot
bool isVideoClip(ClipFormat format);                // AVI, WMV, MPEG

// Empty, or a note on a clip the platform's media player may not play: a WAV
// of 8 bits per sample stops at once, an AVI without a sound stream never
// starts (both seen under Wine). Nothing is said when the headers are cut
// short or malformed: that is not this check's to judge.
std::string clipCaution(std::span<const uint8_t> bytes);

// Exchanges the two 4-bit halves of every byte: 0x3C <-> 0xC3. Its own inverse.
std::vector<uint8_t> swapNibbles(std::span<const uint8_t> bytes);

}  // namespace varlo::tools
