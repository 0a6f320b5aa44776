/*
 * Builds small media files in memory as byte vectors: a one-bit BMP, a 16-bit mono WAV tone and a
 * two-stream uncompressed AVI, each chosen by a question number. drawNumber renders the number as
 * white block digits on a background picked from the number, into a 24-bit bottom-up pixel buffer.
 * samplePicture reduces that buffer to one bit a pixel, and sampleVideo stores it as its single
 * frame. Every multi-byte field goes through put16 and put32, which write little-endian.
 * putBitmapInfoHeader and putPcmFormat are shared, so the picture, the video frame and both sound
 * formats describe their data the same way.
 */
#include "tools/commands/sample_media.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

namespace varlo::tools {
namespace {

constexpr int kPictureWidth = 150, kPictureHeight = 100;
constexpr int kVideoWidth = 80, kVideoHeight = 60;
constexpr int kSampleRate = 8000;
// Half a second of samples: 8000 / 2 = 4000 samples, so 8000 bytes of sound data at two bytes
// each.
constexpr int kToneSamples = kSampleRate / 2;
constexpr int kSampleBytes = 2;
// The tone for number n is 330 + 55 * ((n - 1) % 12) Hz, so the twelve steps run from 330 Hz to
// 935 Hz, and number 13 repeats the tone of number 1.
constexpr double kBaseTone = 330.0, kToneStep = 55.0;
constexpr double kTwoPi = 6.283185307179586;
// This is how long the one video frame is shown. It also sets the length of the silence (two
// seconds at 8000 samples a second gives 16000 samples) and the video stream's rate.
constexpr uint32_t kVideoFrameMicroseconds = 2000000;

// 3 x 5 digits, one row of three bits per line, top first.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// The fields are in blue, green, red order, the order BMP and AVI pixels take in memory, so
// drawNumber copies them straight into a pixel.
struct Colour {
    uint8_t blue, green, red;
};

// The background for number n is entry (n - 1) % 6, so number 7 reuses the background of number 1.
constexpr Colour kBackgrounds[] = {
    {150, 95, 90}, {60, 120, 200}, {70, 150, 60}, {140, 60, 150}, {40, 130, 170}, {120, 120, 40},
};

// Writes the low two bytes of value, low byte first; any higher bits are dropped.
void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Writes the low half and then the high half, so the four bytes come out little-endian, as RIFF
// and BMP fields expect.
void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void putTag(std::vector<uint8_t>& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

// Bottom-up BGR rows, each padded to four bytes, as BMP and AVI store them.
std::vector<uint8_t> drawNumber(int number, int width, int height) {
    // Each row rounds up to a multiple of four bytes: 150 pixels * 3 = 450 bytes become 452, while
    // 80 * 3 = 240 stays 240.
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<uint8_t> pixels(static_cast<size_t>(rowBytes) * height);
    const Colour background = kBackgrounds[(number - 1) % std::size(kBackgrounds)];
    // Only the last two decimal digits are drawn, so 105 shows 5 and 100 shows 0.
    const std::string text = std::to_string(number % 100);
    // Each glyph cell is scale pixels square. A height of 100 gives a scale of 12, so a digit is
    // 36 x 60 with a 12-pixel gap; a height of 60 gives 7, so a digit is 21 x 35.
    const int scale = height / 8;
    const int glyphWidth = 3 * scale, gap = scale;
    // This is the width of the run of digits without a trailing gap: two digits at scale 12 take 2
    // * 48 - 12 = 84 pixels.
    const int textWidth = static_cast<int>(text.size()) * (glyphWidth + gap) - gap;
    // Centres the text: 84 pixels in a width of 150 give a left edge of 33, and the top is (100 -
    // 60) / 2 = 20.
    const int left = (width - textWidth) / 2, top = (height - 5 * scale) / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool ink = false;
            const int gx = x - left, gy = y - top;
            if (gx >= 0 && gx < textWidth && gy >= 0 && gy < 5 * scale) {
                // Splits the offset into which digit it falls in and the column inside that
                // digit's cell; columns at or past glyphWidth fall in the gap and stay background.
                const int glyph = gx / (glyphWidth + gap), within = gx % (glyphWidth + gap);
                if (within < glyphWidth) {
                    const uint8_t row = kDigits[text[glyph] - '0'][gy / scale];
                    // Bit 2 of a row is the leftmost column, so the column within the glyph,
                    // divided by scale, selects bit 2, 1 or 0.
                    ink = (row >> (2 - within / scale)) & 1;
                }
            }
            // y counts from the top of the picture, but rows are stored bottom-up, so row y goes
            // to row height - 1 - y of the buffer.
            uint8_t* pixel = &pixels[static_cast<size_t>(height - 1 - y) * rowBytes + x * 3];
            pixel[0] = ink ? 255 : background.blue;
            pixel[1] = ink ? 255 : background.green;
            pixel[2] = ink ? 255 : background.red;
        }
    }
    return pixels;
}

// Writes the 40-byte bitmap info header. The defaults describe the 24-bit layout that drawNumber
// produces, with no palette.
void putBitmapInfoHeader(std::vector<uint8_t>& out, int width, int height, size_t imageSize, int bitsPerPixel = 24,
                         int paletteColours = 0) {
    put32(out, 40);
    put32(out, width);
    put32(out, height);
    put16(out, 1);  // planes
    put16(out, bitsPerPixel);
    put32(out, 0);  // no compression
    put32(out, static_cast<uint32_t>(imageSize));
    put32(out, 0);  // pixels per metre, across and down
    put32(out, 0);
    put32(out, paletteColours);
    put32(out, 0);  // all colours matter
}

}  // namespace

// Reduces the drawn picture to one bit a pixel. A pixel whose blue and green bytes are both 255
// counts as ink and is set as bit 1, with the leftmost pixel of each byte in its high bit.
std::vector<uint8_t> samplePicture(int number) {
    // Two colours, one bit a pixel: the background and the white figures.
    const std::vector<uint8_t> colours = drawNumber(number, kPictureWidth, kPictureHeight);
    const int colourRow = (kPictureWidth * 3 + 3) & ~3;
    // One-bit rows also round up to four bytes: 150 pixels need 19 bytes, which round up to 20.
    const int bitRow = ((kPictureWidth + 31) / 32) * 4;
    std::vector<uint8_t> bits(static_cast<size_t>(bitRow) * kPictureHeight);
    // The loops keep the bottom-up row order of the colour buffer, so the bit rows need no
    // flipping.
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            if (colours[static_cast<size_t>(y) * colourRow + x * 3] == 255 &&
                colours[static_cast<size_t>(y) * colourRow + x * 3 + 1] == 255)
                bits[static_cast<size_t>(y) * bitRow + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    const Colour background = kBackgrounds[(number - 1) % std::size(kBackgrounds)];
    // A 14-byte file header, the 40-byte info header and two four-byte palette entries make 62
    // bytes before the pixels; both the file-size field and the data-offset field use this total.
    constexpr uint32_t kHeadersSize = 14 + 40 + 2 * 4;
    std::vector<uint8_t> out;
    putTag(out, "BM");
    put32(out, kHeadersSize + static_cast<uint32_t>(bits.size()));
    put32(out, 0);
    put32(out, kHeadersSize);
    putBitmapInfoHeader(out, kPictureWidth, kPictureHeight, bits.size(), 1, 2);
    // Palette entry 0 is the background and entry 1 is white, each written as blue, green, red and
    // a reserved zero byte, which matches the bits set above.
    out.insert(out.end(), {background.blue, background.green, background.red, 0, 255, 255, 255, 0});
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

// PCM format of the stand-in sounds: 16-bit samples (Wine's player stops at
// once on 8-bit ones), one channel.
void putPcmFormat(std::vector<uint8_t>& out) {
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    // The rate times two bytes a sample gives 16000 bytes a second, with a block of one two-byte
    // sample.
    put32(out, kSampleRate * kSampleBytes);  // bytes per second
    put16(out, kSampleBytes);                // block align
    put16(out, kSampleBytes * 8);            // bits per sample
}

// Writes a 44-byte RIFF/WAVE header and then the samples. The value 36 + data size counts
// everything after the RIFF size field: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the data
// chunk header.
std::vector<uint8_t> sampleSound(int number) {
    constexpr uint32_t kDataSize = kToneSamples * kSampleBytes;
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    put32(out, 36 + kDataSize);
    putTag(out, "WAVEfmt ");
    put32(out, 16);
    putPcmFormat(out);
    putTag(out, "data");
    put32(out, kDataSize);
    const double frequency = kBaseTone + kToneStep * ((number - 1) % 12);
    for (int i = 0; i < kToneSamples; ++i) {
        // The fade rises linearly over the first 400 samples (50 ms at 8 kHz) and falls over the
        // last 400, with full amplitude in between.
        const double fade = std::min(1.0, std::min(i, kToneSamples - i) / 400.0);
        // The peak amplitude is 8000 of the 32767 that a signed 16-bit sample allows. The cast to
        // uint16_t keeps the two's-complement bytes for put16.
        const auto sample = static_cast<int16_t>(8000 * fade * std::sin(kTwoPi * frequency * i / kSampleRate));
        put16(out, static_cast<uint16_t>(sample));
    }
    return out;
}

// One frame shown for two seconds, with two seconds of silence beside it:
// players that need a sound track (Wine's) find one.
std::vector<uint8_t> sampleVideo(int number) {
    const std::vector<uint8_t> frame = drawNumber(number, kVideoWidth, kVideoHeight);
    const uint32_t frameSize = static_cast<uint32_t>(frame.size());
    // Two seconds of samples: 8000 * 2 = 16000 blocks, so the silence is 32000 zero bytes.
    constexpr uint32_t kSilenceBlocks = kSampleRate * (kVideoFrameMicroseconds / 1000000);
    const std::vector<uint8_t> silence(kSilenceBlocks * kSampleBytes, 0);
    const uint32_t silenceSize = static_cast<uint32_t>(silence.size());

    // Builds a 56-byte stream header; width and height fill the last two 16-bit fields of the
    // frame rectangle.
    auto streamHeader = [](std::string_view type, std::string_view handler, uint32_t scale, uint32_t rate,
                           uint32_t length, uint32_t bufferSize, uint32_t sampleSize, int width, int height) {
        std::vector<uint8_t> out;  // 'strh'
        putTag(out, type);
        putTag(out, handler);
        put32(out, 0);      // flags
        put32(out, 0);      // priority and language
        put32(out, 0);      // initial frames
        put32(out, scale);  // rate / scale = units a second
        put32(out, rate);
        put32(out, 0);  // start
        put32(out, length);
        put32(out, bufferSize);
        put32(out, 0xFFFFFFFF);  // quality: default
        put32(out, sampleSize);
        put16(out, 0);
        put16(out, 0);
        put16(out, static_cast<uint32_t>(width));
        put16(out, static_cast<uint32_t>(height));
        return out;
    };
    // A scale of 2000 and a rate of 1000 give half a unit a second, so the single frame, of length
    // 1, lasts two seconds.
    const std::vector<uint8_t> videoHeader = streamHeader("vids", "DIB ", kVideoFrameMicroseconds / 1000, 1000, 1,
                                                          frameSize, 0, kVideoWidth, kVideoHeight);
    // Sound units are two-byte blocks at 16000 bytes a second, which is 8000 blocks a second, so
    // 16000 blocks match the frame's two seconds. The handler is four zero bytes.
    const std::vector<uint8_t> soundHeader = streamHeader("auds", std::string_view("\0\0\0\0", 4), kSampleBytes,
                                                          kSampleRate * kSampleBytes, kSilenceBlocks, silenceSize,
                                                          kSampleBytes, 0, 0);
    std::vector<uint8_t> videoFormat;  // 'strf'
    putBitmapInfoHeader(videoFormat, kVideoWidth, kVideoHeight, frame.size());
    std::vector<uint8_t> soundFormat;
    putPcmFormat(soundFormat);
    // A trailing zero size field turns the 16-byte PCM format into the 18-byte extended wave
    // format.
    put16(soundFormat, 0);  // no extra format bytes

    std::vector<uint8_t> mainHeader;  // 'avih'
    // Microseconds per frame comes first, then the maximum bytes a second. The same total of frame
    // and silence bytes is also used as the suggested buffer size further down.
    put32(mainHeader, kVideoFrameMicroseconds);
    put32(mainHeader, frameSize + silenceSize);
    put32(mainHeader, 0);     // padding granularity
    put32(mainHeader, 0x10);  // AVIF_HASINDEX
    put32(mainHeader, 1);     // frames
    put32(mainHeader, 0);     // initial frames
    put32(mainHeader, 2);     // streams
    put32(mainHeader, frameSize + silenceSize);
    put32(mainHeader, kVideoWidth);
    put32(mainHeader, kVideoHeight);
    // Four reserved 32-bit fields end the 56-byte main header.
    for (int i = 0; i < 4; ++i) put32(mainHeader, 0);

    // A chunk is its tag, the size of its body without padding, then the body. One zero byte
    // follows when the size is odd, so the next chunk starts on an even offset.
    auto chunk = [](std::vector<uint8_t>& out, std::string_view tag, const std::vector<uint8_t>& body) {
        putTag(out, tag);
        put32(out, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        if (body.size() % 2) out.push_back(0);
    };
    // A LIST body is its four-byte type followed by its sub-chunks; chunk then adds the LIST tag
    // and size around it.
    auto list = [&](std::string_view type, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> out;
        putTag(out, type);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };

    std::vector<uint8_t> videoStream, soundStream;
    chunk(videoStream, "strh", videoHeader);
    chunk(videoStream, "strf", videoFormat);
    chunk(soundStream, "strh", soundHeader);
    chunk(soundStream, "strf", soundFormat);
    std::vector<uint8_t> headerList;
    chunk(headerList, "avih", mainHeader);
    chunk(headerList, "LIST", list("strl", videoStream));
    chunk(headerList, "LIST", list("strl", soundStream));
    std::vector<uint8_t> movie;
    chunk(movie, "00db", frame);
    // The offset of the 01wb chunk is counted from the movi type: 4 bytes for the type, plus the
    // whole 00db chunk with its header and padding.
    const uint32_t silenceOffset = static_cast<uint32_t>(4 + movie.size());  // from the 'movi' tag
    chunk(movie, "01wb", silence);
    std::vector<uint8_t> index;
    putTag(index, "00db");
    put32(index, 0x10);  // AVIIF_KEYFRAME
    // The frame chunk sits right after the movi type, so its offset is 4.
    put32(index, 4);     // offset from the 'movi' tag
    put32(index, frameSize);
    putTag(index, "01wb");
    put32(index, 0x10);
    put32(index, silenceOffset);
    put32(index, silenceSize);

    std::vector<uint8_t> body;
    chunk(body, "LIST", list("hdrl", headerList));
    chunk(body, "LIST", list("movi", movie));
    chunk(body, "idx1", index);
    std::vector<uint8_t> out;
    chunk(out, "RIFF", list("AVI ", body));
    return out;
}

}  // namespace varlo::tools
