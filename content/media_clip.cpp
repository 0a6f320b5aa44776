#include "content/media_clip.h"

namespace varlo {

void unscrambleClip(std::span<uint8_t> bytes) {
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>((byte << 4) | (byte >> 4));
}

std::string_view clipFileExtension(std::span<const uint8_t> clip) {
    // -1 for a byte past the end: it matches none of the values below.
    auto byteAt = [&](size_t i) -> int { return i < clip.size() ? clip[i] : -1; };
    switch (byteAt(0)) {
        case 0x49: return "MP3";  // "ID3"
        case 0x4D: return "MID";  // "MThd"
        case 0x52:                // "RIFF" with "AVI " or "WAVE" at 8
            if (byteAt(8) == 'A') return "AVI";
            if (byteAt(8) == 'W') return "WAV";
            return "MP3";
        case 0x30: return "WMV";                              // ASF header object
        case 0xFF: return byteAt(1) == 0x00 ? "MPG" : "MP3";  // MPEG audio frame sync
        case 0x00: return byteAt(8) == 'A' || byteAt(8) == 'W' ? "AVI" : "MPG";
        default: return "MP3";
    }
}

std::string mediaFileName(std::string_view directory, int resourceId, std::string_view extension) {
    std::string name;
    name.reserve(directory.size() + 20 + extension.size());
    name.append(directory).append("varlo").append(std::to_string(resourceId)).append(".").append(extension);
    if (name.size() >= static_cast<size_t>(kMediaPathSize)) return {};
    return name;
}

}  // namespace varlo
