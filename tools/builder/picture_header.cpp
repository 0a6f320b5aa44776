/*
 * Works out a picture's format from its first bytes, reads the width and height its header states,
 * and walks that format's own structure (JPEG markers, GIF blocks, BMP pixel rows, PNG chunks) to
 * see that the promised data is all present. readPictureHeader sends the bytes to one reader per
 * format, and each reader returns either the sizes or zero sizes with a reason. pictureSizeProblem
 * and pictureSizeCaution both build on that result: the first turns it into a refusal against
 * kMaxPictureSide, the second into a note when a side exceeds kOversizeFactor cells.
 */
#include "tools/builder/picture_header.h"

#include <cstring>
#include <string_view>

namespace varlo::tools {
namespace {

constexpr char kTruncated[] = "le fichier est tronqu\xC3\xA9 (il s'arr\xC3\xAAte avant la fin de ses donn\xC3\xA9"
                              "es)";

// Callers check bounds before calling, since span indexing does not. be32 joins two be16 reads, so
// the bytes 00 00 01 04 give 260.
uint32_t be16(std::span<const uint8_t> b, size_t at) { return uint32_t{b[at]} << 8 | b[at + 1]; }
uint32_t le16(std::span<const uint8_t> b, size_t at) { return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8; }
uint32_t be32(std::span<const uint8_t> b, size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
uint32_t le32(std::span<const uint8_t> b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// Callers test `problem` and never the zero sizes.
PictureHeader failed(std::string problem) { return {0, 0, std::move(problem)}; }

// Start-of-frame codes C0 to CF, leaving out C4 (Huffman tables), C8 (reserved) and CC (arithmetic
// conditioning), which share the range but carry no picture size.
bool isFrameMarker(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers up to the frame header (size) and on to the first scan; the
// compressed data after it must end with the end-of-image marker.
PictureHeader jpegHeader(std::span<const uint8_t> b) {
    PictureHeader header;
    bool frame = false;
    // Starts past the start-of-image marker that readPictureHeader has already matched.
    size_t at = 2;
    for (;;) {
        while (at < b.size() && b[at] == 0xFF && at + 1 < b.size() && b[at + 1] == 0xFF) ++at;  // fill bytes
        // Each segment needs at least four bytes: 0xFF, the code and a two-byte length.
        if (at + 4 > b.size()) return failed(kTruncated);
        if (b[at] != 0xFF) return failed("le JPEG est abim\xC3\xA9 (marqueur attendu)");
        const uint8_t marker = b[at + 1];
        // The length counts its own two bytes but not the marker. For example, length 17 at offset
        // 2 puts the next marker at 2 + 2 + 17 = 21.
        const size_t length = be16(b, at + 2);
        if (length < 2 || at + 2 + length > b.size()) return failed(kTruncated);
        if (isFrameMarker(marker)) {
            // Length 7 covers the precision byte, height and width, which end at offset at + 8.
            if (length < 7) return failed(kTruncated);
            header.height = be16(b, at + 5);
            header.width = be16(b, at + 7);
            // When there are several frame headers, the last one read gives the size.
            frame = true;
        }
        at += 2 + length;
        // The scan header is consumed before the loop stops, so `at` now points at the compressed
        // data.
        if (marker == 0xDA) break;  // start of scan
    }
    if (!frame)
        return failed("le JPEG n'a pas d'en-t\xC3\xAAte d'image avant ses donn\xC3\xA9"
                      "es");
    static constexpr uint8_t kEnd[] = {0xFF, 0xD9};
    const auto data = b.subspan(at);
    bool ended = false;
    // The first FF D9 pair anywhere after the scan header counts as the end.
    for (size_t i = 0; i + 1 < data.size() && !ended; ++i) ended = data[i] == kEnd[0] && data[i + 1] == kEnd[1];
    if (!ended) return failed(kTruncated);
    return header;
}

// Sub-blocks (a length byte, then that many bytes) up to an empty one.
bool skipSubBlocks(std::span<const uint8_t> b, size_t& at) {
    // Returns true with `at` just past the empty terminator. If a length jumps past the end, the
    // loop exits and returns false.
    while (at < b.size()) {
        const size_t length = b[at++];
        if (length == 0) return true;
        at += length;
    }
    return false;
}

PictureHeader gifHeader(std::span<const uint8_t> b) {
    // Thirteen bytes are the six-byte signature and the seven-byte screen descriptor, with width
    // at 6 and height at 8.
    if (b.size() < 13) return failed(kTruncated);
    PictureHeader header{le16(b, 6), le16(b, 8), {}};
    size_t at = 13;
    // The table holds 3 × 2^(N+1) bytes. With N = 7 that is 3 << 8 = 768.
    if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);  // global colour table
    bool image = false;
    while (at < b.size()) {
        const uint8_t block = b[at++];
        if (block == 0x3B) {  // trailer
            if (!image) return failed("le GIF ne contient aucune image");
            return header;
        }
        if (block == 0x21) {  // extension: label, then sub-blocks
            // Skips the extension label byte.
            ++at;
            if (!skipSubBlocks(b, at)) return failed(kTruncated);
        } else if (block == 0x2C) {  // image: descriptor, colour table, code size, data
            // Nine descriptor bytes: left, top, width, height, then the flags at offset 8.
            if (at + 9 > b.size()) return failed(kTruncated);
            const uint8_t flags = b[at + 8];
            at += 9;
            if (flags & 0x80) at += 3u << ((flags & 7) + 1);
            // Skips the minimum code size byte that comes before the image data.
            ++at;
            if (!skipSubBlocks(b, at)) return failed(kTruncated);
            image = true;
        } else {
            return failed("le GIF est abim\xC3\xA9 (bloc inconnu)");
        }
    }
    // Running out of bytes before the trailer counts as truncated.
    return failed(kTruncated);
}

PictureHeader bmpHeader(std::span<const uint8_t> b) {
    // Twenty-six bytes reach the end of the smallest (12-byte) info header. The pixel data offset
    // sits at 10.
    if (b.size() < 26) return failed(kTruncated);
    const uint32_t infoSize = le32(b, 14);
    const uint32_t dataAt = le32(b, 10);
    uint64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0;
    if (infoSize == 12) {  // OS/2 core header
        width = le16(b, 18);
        height = le16(b, 20);
        bits = le16(b, 24);
    } else {
        // Thirty-four bytes reach the end of the compression field at offset 30.
        if (b.size() < 34) return failed(kTruncated);
        const int32_t signedWidth = static_cast<int32_t>(le32(b, 18));
        const int32_t signedHeight = static_cast<int32_t>(le32(b, 22));  // negative: rows top down
        // Negating in 64 bits lets the most negative 32-bit value become 2^31 without overflow.
        width = signedWidth < 0 ? 0 - static_cast<int64_t>(signedWidth) : signedWidth;
        height = signedHeight < 0 ? 0 - static_cast<int64_t>(signedHeight) : signedHeight;
        bits = le16(b, 28);
        compression = le32(b, 30);
    }
    PictureHeader header;
    header.width = width > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(width);
    header.height = height > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(height);
    // A stated size over the limit is the reason given, whatever follows.
    if (width > kMaxPictureSide || height > kMaxPictureSide) return header;
    // Uncompressed rows (and bit fields) have a known size: all of them must
    // be there. Compressed ones at least begin inside the file.
    if (compression == 0 || compression == 3) {
        // Rows are padded to whole 4-byte words. A width of 260 at 24 bits gives (6240 + 31) / 32
        // × 4 = 780 bytes per row.
        const uint64_t stride = (width * bits + 31) / 32 * 4;
        if (uint64_t{dataAt} + stride * height > b.size()) return failed(kTruncated);
    } else if (dataAt >= b.size()) {
        return failed(kTruncated);
    }
    return header;
}

PictureHeader pngHeader(std::span<const uint8_t> b) {
    constexpr size_t kSignature = 8, kOverhead = 12;
    // Thirty-three bytes are the signature, one chunk's overhead (length, type, CRC) and the 13
    // header bytes. Width is then at 16 and height at 20.
    if (b.size() < kSignature + kOverhead + 13) return failed(kTruncated);
    PictureHeader header{be32(b, 16), be32(b, 20), {}};
    size_t at = kSignature;
    while (at + kOverhead <= b.size()) {
        const uint32_t length = be32(b, at);
        // Written as a subtraction so that at + 12 + length cannot overflow; the loop condition
        // keeps the right side non-negative.
        if (length > b.size() - at - kOverhead) return failed(kTruncated);
        // Anything after the end chunk is not looked at.
        if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0) return header;
        // A chunk is 4 length bytes, 4 type bytes, its data and a 4-byte CRC.
        at += kOverhead + length;
    }
    return failed(kTruncated);
}

std::string size(const PictureHeader& header) {
    return std::to_string(header.width) + " \xC3\x97 " + std::to_string(header.height) + " pixels";
}

}  // namespace

PictureHeader readPictureHeader(std::span<const uint8_t> bytes) {
    // A JPEG is recognised by FF D8 and at least one more byte.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return jpegHeader(bytes);
    auto starts = [&](std::string_view prefix) {
        return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
    };
    if (starts("GIF87a") || starts("GIF89a")) return gifHeader(bytes);
    if (starts("BM")) return bmpHeader(bytes);
    if (starts("\x89PNG\r\n\x1A\n")) return pngHeader(bytes);
    return failed("format d'image inconnu");
}

std::string pictureSizeProblem(std::span<const uint8_t> bytes) {
    const PictureHeader header = readPictureHeader(bytes);
    // A reader's reason is passed on unchanged, before any size test.
    if (!header.problem.empty()) return header.problem;
    if (header.width == 0 || header.height == 0) return "l'image annonce une largeur ou une hauteur nulle";
    if (header.width > kMaxPictureSide || header.height > kMaxPictureSide)
        return "l'image annonce " + size(header) + ", plus que les " + std::to_string(kMaxPictureSide) + " \xC3\x97 " +
               std::to_string(kMaxPictureSide) + " permis (une case du quiz en montre " +
               std::to_string(kPictureCellSide) + " \xC3\x97 " + std::to_string(kPictureCellSide) + ")";
    return {};
}

std::string pictureSizeCaution(std::span<const uint8_t> bytes) {
    const PictureHeader header = readPictureHeader(bytes);
    const uint32_t needed = kOversizeFactor * kPictureCellSide;
    // No note when the file is unreadable or both sides are at most 4 × 260 = 1040. So 1041 × 500
    // gets a note, while 1040 × 1040 does not.
    if (!header.problem.empty() || (header.width <= needed && header.height <= needed)) return {};
    // Pictures past 4096 are left to pictureSizeProblem, so they get a refusal but no note.
    if (header.width > kMaxPictureSide || header.height > kMaxPictureSide) return {};  // refused anyway
    return size(header) + " pour une case de " + std::to_string(kPictureCellSide) + " \xC3\x97 " +
           std::to_string(kPictureCellSide) +
           " : l'image ne sera pas plus nette et alourdit le quiz ; "
           "r\xC3\xA9"
           "duisez-la \xC3\xA0 " +
           std::to_string(kPictureCellSide) + " pixels de c\xC3\xB4t\xC3\xA9";
}

}  // namespace varlo::tools
