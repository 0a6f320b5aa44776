/*
 * Recognises pictures and clips by their leading signature bytes, and checks without decoding the
 * headers that the player or the platform depends on. detectPictureFormat and detectClipFormat
 * choose the checks. pictureProblem runs a test for each format and then the shared dimension
 * check, while pictureCaution and clipCaution give notes that do not block the build. The RIFF
 * walker riffChunk serves both the WAV and the AVI notes.
 */
#include "tools/builder/media_format.h"

#include <array>
#include <cstring>

#include "tools/builder/picture_header.h"

namespace varlo::tools {
namespace {

bool startsWith(std::span<const uint8_t> bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

// False, rather than a read past the end, when the span is shorter than offset plus text.
bool hasAt(std::span<const uint8_t> bytes, size_t offset, std::string_view text) {
    return bytes.size() >= offset + text.size() && std::memcmp(bytes.data() + offset, text.data(), text.size()) == 0;
}

// It does no bounds check; its callers test the span's size before calling it.
uint32_t bigEndian32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           uint32_t{bytes[at + 3]};
}

uint32_t littleEndian32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";
// 8 signature + 4 length + 4 type + 13 data + 4 CRC = 33.
constexpr size_t kPngHeaderEnd = 33;   // signature, IHDR chunk with its 13 bytes and CRC
constexpr size_t kChunkOverhead = 12;  // length, type, CRC

// (bit depth, colour type) pairs the PNG standard allows.
bool pngDepthAllowed(uint8_t depth, uint8_t colourType) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        default: return false;
    }
}

std::string pngProblem(std::span<const uint8_t> bytes) {
    if (bytes.size() < kPngHeaderEnd) return "le fichier PNG est trop court";
    if (!hasAt(bytes, 12, "IHDR")) return "le premier bloc du PNG n'est pas IHDR";
    // Offset 8 holds the IHDR length. Width and height follow the type at 16 and 20, then depth,
    // colour type, compression, filter and interlace at 24 to 28.
    if (bigEndian32(bytes, 8) < 13) return "l'en-t\xC3\xAAte IHDR du PNG est trop court";
    uint32_t width = bigEndian32(bytes, 16), height = bigEndian32(bytes, 20);
    if (width == 0 || height == 0) return "le PNG a une largeur ou une hauteur nulle";
    uint8_t depth = bytes[24], colourType = bytes[25];
    if (!pngDepthAllowed(depth, colourType))
        return "profondeur " + std::to_string(depth) + " et type de couleur " + std::to_string(colourType) +
               " : combinaison invalide en PNG";
    if (bytes[26] != 0 || bytes[27] != 0) return "m\xC3\xA9thode de compression ou de filtre inconnue";
    if (bytes[28] > 1) return "entrelacement inconnu";
    bool hasPalette = false, hasData = false;
    // The walk starts after IHDR, as its stated length says: with the usual 13, that is 8 + 12 +
    // 13 = 33.
    size_t at = 8 + kChunkOverhead + bigEndian32(bytes, 8);
    while (at + kChunkOverhead <= bytes.size()) {
        uint32_t length = bigEndian32(bytes, at);
        // The subtraction cannot underflow because the loop guard keeps at + 12 within the size. A
        // chunk running past the end stops the walk, and only the chunks seen before it set
        // hasData and hasPalette.
        if (length > bytes.size() - at - kChunkOverhead) break;
        std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        if (type == "PLTE")
            hasPalette = true;
        else if (type == "IDAT")
            hasData = true;
        else if (type != "IEND" && type != "IHDR" && !(type[0] >= 'a' && type[0] <= 'z'))
            return "bloc critique \"" + type + "\" inconnu du lecteur PNG";
        at += kChunkOverhead + length;
    }
    if (!hasData)
        return "le PNG n'a pas de donn\xC3\xA9"
               "es d'image (IDAT)";
    // Colour type 3 is indexed, so a PLTE chunk must be present.
    if (colourType == 3 && !hasPalette) return "le PNG index\xC3\xA9 n'a pas de palette (PLTE)";
    return {};
}

std::string bmpProblem(std::span<const uint8_t> bytes) {
    // The 14-byte file header plus 16 bytes of the info header. The info header's own size is read
    // at offset 14, and 12 is the smallest accepted.
    constexpr size_t kHeaders = 14 + 16;
    if (bytes.size() < kHeaders) return "le fichier BMP est trop court";
    uint32_t infoSize = littleEndian32(bytes, 14);
    if (infoSize < 12) return "en-t\xC3\xAAte BMP inconnu";
    return {};
}

std::string jpegProblem(std::span<const uint8_t> bytes) {
    // After the FF D8 start marker, the next byte must begin another marker.
    if (bytes.size() < 4 || bytes[2] != 0xFF) return "le fichier JPEG est abim\xC3\xA9";
    return {};
}

// RIFF files (WAV, AVI): chunks of a four-letter id, a little-endian size and
// the data, padded to an even length; a "LIST" chunk starts with its own type.
constexpr size_t kRiffHeader = 12;  // "RIFF", size, form type
constexpr size_t kChunkHeader = 8;  // id, size
constexpr size_t kListType = 4;

// The data of the first chunk `id` among the chunks from `at` to `end` (or of
// the first "LIST" of type `id` when `list`, without its type); empty when it
// is missing or does not fit.
std::span<const uint8_t> riffChunk(std::span<const uint8_t> bytes, size_t at, size_t end, std::string_view id,
                                   bool list = false) {
    while (at + kChunkHeader <= end) {
        const size_t size = littleEndian32(bytes, at + 4);
        // Written this way so the sum cannot overflow; the loop guard ensures that end - at is at
        // least 8.
        if (size > end - at - kChunkHeader) return {};
        std::span<const uint8_t> data = bytes.subspan(at + kChunkHeader, size);
        if (!list && hasAt(bytes, at, id)) return data;
        if (list && hasAt(bytes, at, "LIST") && hasAt(data, 0, id)) return data.subspan(kListType);
        // Odd sizes are padded: a 5-byte chunk advances 8 + 5 + 1 = 14.
        at += kChunkHeader + size + (size & 1);
    }
    return {};
}

// Layout of "fmt ": tag 2 bytes, channels 2, rate 4, byte rate 4, block align 2. Bits per sample
// therefore sits at 14, and 16 bytes are needed.
constexpr size_t kWavBitsAt = 14;  // in "fmt ": tag, channels, rate, byte rate, block align, bits
constexpr uint16_t kWavPcm = 1, kWavExtensible = 0xFFFE;

bool isEightBitWav(std::span<const uint8_t> bytes) {
    std::span<const uint8_t> format = riffChunk(bytes, kRiffHeader, bytes.size(), "fmt ");
    if (format.size() < kWavBitsAt + 2) return false;
    const uint16_t tag = static_cast<uint16_t>(format[0] | format[1] << 8);
    const uint16_t bits = static_cast<uint16_t>(format[kWavBitsAt] | format[kWavBitsAt + 1] << 8);
    return (tag == kWavPcm || tag == kWavExtensible) && bits == 8;
}

// True only when the header list is whole and none of its stream headers
// ("strh", whose data starts with the stream type) is of type "auds".
bool isSilentAvi(std::span<const uint8_t> bytes) {
    // A missing or malformed hdrl list gives an empty span, so the loop does not run and the
    // result is false.
    std::span<const uint8_t> header = riffChunk(bytes, kRiffHeader, bytes.size(), "hdrl", true);
    bool anyStream = false;
    size_t at = 0;
    while (at + kChunkHeader <= header.size()) {
        const size_t size = littleEndian32(header, at + 4);
        if (size > header.size() - at - kChunkHeader) return false;
        std::span<const uint8_t> data = header.subspan(at + kChunkHeader, size);
        if (hasAt(header, at, "LIST") && hasAt(data, 0, "strl")) {
            // Inside strl the list type takes the first 4 bytes, so the search for strh starts
            // after it.
            std::span<const uint8_t> stream = riffChunk(data, kListType, data.size(), "strh");
            // A stream header too short to hold its type gives false, so a header that is cut
            // short produces no note.
            if (stream.size() < 4) return false;
            if (hasAt(stream, 0, "auds")) return false;
            anyStream = true;
        }
        at += kChunkHeader + size + (size & 1);
    }
    return anyStream;
}

}  // namespace

PictureFormat detectPictureFormat(std::span<const uint8_t> bytes) {
    // FF D8 is the JPEG start-of-image marker; jpegProblem then looks at the third byte.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return PictureFormat::kJpeg;
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a")) return PictureFormat::kGif;
    if (startsWith(bytes, "BM")) return PictureFormat::kBmp;
    if (startsWith(bytes, kPngSignature)) return PictureFormat::kPng;
    return PictureFormat::kUnknown;
}

std::string_view pictureExtension(PictureFormat format) {
    switch (format) {
        case PictureFormat::kJpeg: return "jpg";
        case PictureFormat::kGif: return "gif";
        case PictureFormat::kBmp: return "bmp";
        case PictureFormat::kPng: return "png";
        case PictureFormat::kUnknown: break;
    }
    return "bin";
}

std::string pictureProblem(std::span<const uint8_t> bytes) {
    // Tested first, because an empty span matches no signature and would otherwise get the
    // unknown-format message.
    if (bytes.empty()) return "le fichier est vide";
    std::string problem;
    switch (detectPictureFormat(bytes)) {
        case PictureFormat::kJpeg: problem = jpegProblem(bytes); break;
        // 13 bytes: the 6-byte signature and the 7-byte logical screen descriptor.
        case PictureFormat::kGif: problem = bytes.size() < 13 ? "le fichier GIF est trop court" : ""; break;
        case PictureFormat::kBmp: problem = bmpProblem(bytes); break;
        case PictureFormat::kPng: problem = pngProblem(bytes); break;
        case PictureFormat::kUnknown:
            return "format d'image que le lecteur ne sait pas afficher (accept\xC3\xA9s : JPEG, GIF, BMP, PNG)";
    }
    // The dimension check runs only after the format's own check passes, so the format's reason
    // comes first.
    return problem.empty() ? pictureSizeProblem(bytes) : problem;
}

std::string pictureCaution(std::span<const uint8_t> bytes) {
    // A size note takes priority, and at most one note is returned.
    if (std::string oversize = pictureSizeCaution(bytes); !oversize.empty()) return oversize;
    if (detectPictureFormat(bytes) != PictureFormat::kJpeg) return {};
    // Walk the markers up to the first frame header.
    size_t at = 2;
    // Each segment is FF, a marker byte and a big-endian length that counts itself but not the
    // marker, hence at += 2 + length. The walk stops at the first byte that is not FF.
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        uint8_t marker = bytes[at + 1];
        // SOF2, SOF6, SOF10 and SOF14 are the progressive frame headers of the JPEG standard.
        if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE)
            return "JPEG progressif : certaines versions de Windows ne l'affichent pas ; "
                   "enregistrez-le en JPEG de base (\"baseline\")";
        // Any other marker from C0 to CF, apart from C4, C8 and CC, is a sequential frame header,
        // so no note is given.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) return {};
        size_t length = size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        at += 2 + length;
    }
    return {};
}

ClipFormat detectClipFormat(std::span<const uint8_t> bytes) {
    if (startsWith(bytes, "RIFF") && hasAt(bytes, 8, "WAVE")) return ClipFormat::kWav;
    if (startsWith(bytes, "RIFF") && hasAt(bytes, 8, "AVI ")) return ClipFormat::kAvi;
    if (startsWith(bytes, "ID3")) return ClipFormat::kMp3;
    // An MPEG audio frame sync: FF, then a byte with its three high bits set, as in files without
    // an ID3 tag.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0) return ClipFormat::kMp3;
    if (startsWith(bytes, "MThd")) return ClipFormat::kMidi;
    // Leading bytes of the ASF header object identifier, the container of WMV.
    static constexpr std::array<uint8_t, 4> kAsf = {0x30, 0x26, 0xB2, 0x75};
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kAsf.data(), 4) == 0) return ClipFormat::kWmv;
    // An MPEG program stream pack header (00 00 01 BA) or a video sequence header (00 00 01 B3).
    if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && (bytes[3] == 0xBA || bytes[3] == 0xB3))
        return ClipFormat::kMpeg;
    return ClipFormat::kUnknown;
}

std::string_view clipExtension(ClipFormat format) {
    switch (format) {
        case ClipFormat::kWav: return "wav";
        case ClipFormat::kAvi: return "avi";
        case ClipFormat::kMp3: return "mp3";
        case ClipFormat::kMidi: return "mid";
        case ClipFormat::kWmv: return "wmv";
        case ClipFormat::kMpeg: return "mpg";
        case ClipFormat::kUnknown: break;
    }
    return "bin";
}

bool isVideoClip(ClipFormat format) {
    return format == ClipFormat::kAvi || format == ClipFormat::kWmv || format == ClipFormat::kMpeg;
}

std::string clipCaution(std::span<const uint8_t> bytes) {
    switch (detectClipFormat(bytes)) {
        case ClipFormat::kWav:
            if (isEightBitWav(bytes))
                return "son WAV en 8 bits par \xC3\xA9"
                       "chantillon : certains syst\xC3\xA8mes l'arr\xC3\xAAtent "
                       "aussit\xC3\xB4t (c'est le cas de Wine) ; enregistrez-le en 16 bits";
            return {};
        case ClipFormat::kAvi:
            if (isSilentAvi(bytes))
                return "vid\xC3\xA9o AVI sans piste son : certains syst\xC3\xA8mes ne la d\xC3\xA9marrent jamais "
                       "(c'est le cas de Wine) ; ajoutez une piste son, m\xC3\xAAme silencieuse";
            return {};
        default: return {};
    }
}

std::vector<uint8_t> swapNibbles(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> swapped(bytes.size());
    // bytes[i] is promoted to int, so << 4 keeps the high half above bit 7 and the cast drops it:
    // 0x3C gives 0x3C0 | 0x03 = 0x3C3, then 0xC3.
    for (size_t i = 0; i < bytes.size(); ++i) swapped[i] = static_cast<uint8_t>((bytes[i] << 4) | (bytes[i] >> 4));
    return swapped;
}

}  // namespace varlo::tools
