// The player's PNG reader against public decoders, each decoding every file
// of a corpus (bench/make-png-corpus.sh) into the same DIB rows: top-down,
// rows 4-byte aligned, B, G, R (and A) for colour, grey bytes, palette
// indexes where the decoder gives them. Decoders take turns, round after
// round; each one's median time per file is printed with its ratio to ours.
// Then inflating alone: ours against libdeflate and zlib.
//
//   bench_png CORPUS_FOLDER [ROUNDS]
//
// Peers (Debian packages, benchmark only): stb_image, libspng, libpng,
// lodepng, libdeflate, zlib.
#include <libdeflate.h>
#include <lodepng.h>
#include <png.h>
#include <spng.h>
#include <stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "images/inflate.h"
#include "images/png_reader.h"
#include "images/png_rows.h"

namespace {

namespace fs = std::filesystem;
using namespace varlo;
using Bytes = std::vector<uint8_t>;

// PNG stores its integers most significant byte first; this reads four such bytes from p, which
// must have four readable bytes.
uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// One corpus file, read once and shared by every contender: the whole file for the decoders, its
// joined IDAT data for the inflaters, and the sizes both need.
struct Image {
    std::string name;
    Bytes file;
    uint32_t width = 0, height = 0;
    uint8_t depth = 0, colourType = 0, interlace = 0;
    uint32_t outputBits = 0, stride = 0;
    uint64_t widestLineBytes = 0;  // the reader's scan line, for the peak memory
    Bytes zlibStream;              // every IDAT's data, joined
    uint32_t rawSize = 0;
};

// Reads the IHDR fields at their fixed offsets in the PNG layout (width 16, height 20, bit depth
// 24, colour type 25, interlace 28) without checking the signature or the chunk type, then gets
// the output format and sizes from the reader's own pngLayout.
Image readImage(const fs::path& path) {
    Image image;
    image.name = path.stem().string();
    std::ifstream in(path, std::ios::binary);
    image.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const uint8_t* d = image.file.data();
    image.width = bigEndian32(d + 16);
    image.height = bigEndian32(d + 20);
    image.depth = d[24];
    image.colourType = d[25];
    image.interlace = d[28];
    // The chunks start after the 8-byte signature; each takes 12 bytes (length, type, CRC) plus
    // its data, so `at` moves by 12 + length.
    for (size_t at = 8; at + 12 <= image.file.size();) {
        const uint32_t length = bigEndian32(d + at);
        if (std::memcmp(d + at + 4, "IDAT", 4) == 0) {
            image.zlibStream.insert(image.zlibStream.end(), d + at + 8, d + at + 8 + length);
        }
        at += 12 + length;
    }
    PngReader reader{};
    reader.width = image.width;
    reader.height = image.height;
    reader.bitDepth = image.depth;
    reader.colourType = image.colourType;
    reader.interlaceMethod = image.interlace;
    const PngLayout layout = pngLayout(reader);
    image.outputBits = layout.outputBits;
    image.widestLineBytes = layout.widestLineBytes;
    // Rounds the row up to whole 32-bit words: a 10-pixel row at 24 bits is 240 bits, (240 + 31) /
    // 32 = 8 words, so 32 bytes.
    image.stride = (image.width * layout.outputBits + 31) / 32 * 4;
    image.rawSize = static_cast<uint32_t>(layout.rawSize);
    return image;
}

// The output every decoder fills: fresh, uninitialised memory each time.
struct Dib {
    // Filled only by the decoders, so the padding after each row's last pixel stays uninitialised.
    std::unique_ptr<uint8_t[]> bits;
    explicit Dib(const Image& image) : bits(new uint8_t[size_t{image.stride} * image.height]) {}
    uint8_t* row(const Image& image, uint32_t y) const { return bits.get() + size_t{y} * image.stride; }
};

// Rows of the PNG's own samples (8 or 16 bits, small samples packed) into
// the DIB: the conversion our reader does, done here for the peers.
void pngSamplesToDib(const Image& image, const uint8_t* source, size_t sourceStride, bool bigEndian16, Dib& dib) {
    // high is the offset of a 16-bit sample's high byte: 0 when the source stores samples
    // big-endian, 1 otherwise. Only that byte is kept, giving 8-bit output.
    const uint32_t w = image.width;
    const size_t high = bigEndian16 ? 0 : 1;
    for (uint32_t y = 0; y < image.height; ++y) {
        const uint8_t* in = source + y * sourceStride;
        uint8_t* out = dib.row(image, y);
        // Packed small samples, and 8-bit grey or palette rows, already match the DIB and are
        // copied byte for byte, rounded up to whole bytes.
        if (image.depth < 8 || (image.depth == 8 && (image.colourType == 0 || image.colourType == 3))) {
            std::memcpy(out, in, (size_t{w} * image.depth + 7) / 8);
            continue;
        }
        // s is the bytes per sample, 1 or 2.
        const size_t s = image.depth / 8;
        switch (image.colourType) {
            case 0:
            case 4:
                for (uint32_t x = 0; x < w; ++x)
                    out[x] = in[x * s * (image.colourType == 4 ? 2 : 1) + (s == 2 ? high : 0)];
                break;
            case 2:
                // RGB becomes B, G, R: with 16-bit big-endian samples, s = 2 and high = 0, so out
                // takes in[4], in[2], in[0], and in moves on 6 bytes.
                for (uint32_t x = 0; x < w; ++x, in += 3 * s, out += 3) {
                    out[0] = in[2 * s + (s == 2 ? high : 0)];
                    out[1] = in[s + (s == 2 ? high : 0)];
                    out[2] = in[s == 2 ? high : 0];
                }
                break;
            case 6:
                for (uint32_t x = 0; x < w; ++x, in += 4 * s, out += 4) {
                    out[0] = in[2 * s + (s == 2 ? high : 0)];
                    out[1] = in[s + (s == 2 ? high : 0)];
                    out[2] = in[s == 2 ? high : 0];
                    out[3] = in[3 * s + (s == 2 ? high : 0)];
                }
                break;
            // Every palette depth was handled by the copy above, so the row is left untouched
            // here.
            default: break;
        }
    }
}

// The first byte and the last pixel byte (not the padding after it).
size_t checksum(const Dib& dib, const Image& image) {
    // rowBytes leaves out the row padding, whose bytes are never written and would make the sums
    // differ from run to run. For 10 pixels at 24 bits, rowBytes is 30 and the stride 32.
    const size_t rowBytes = (size_t{image.width} * image.outputBits + 7) / 8;
    return dib.bits[0] + 256 * dib.bits[size_t{image.stride} * (image.height - 1) + rowBytes - 1];
}

size_t decodeOurs(const Image& image) {
    // The reader's calls go in order: reset, open the memory, decode, read the bitmap format, fill
    // the rows, release. Any failure aborts the whole benchmark.
    const PngAllocator heap = standardPngAllocator();
    PngReader reader;
    pngReaderReset(reader);
    pngReaderOpenMemory(reader, image.file.data(), static_cast<uint32_t>(image.file.size()));
    if (!pngReaderDecode(reader, heap)) std::abort();
    PngBitmapFormat format;
    pngBitmapFormat(reader, format);
    Dib dib(image);
    if (!pngReaderFillBits(reader, dib.bits.get(), format.stride, heap)) std::abort();
    pngReaderRelease(reader, heap);
    return checksum(dib, image);
}

// stb_image gives 8-bit channels, palettes expanded: swizzled into the DIB
// (palette images come out as 24-bit rows, the closest it can give).
size_t decodeStb(const Image& image) {
    int w = 0, h = 0, n = 0;
    // Asking for 0 channels keeps the file's own channel count in n.
    stbi_uc* pixels = stbi_load_from_memory(image.file.data(), static_cast<int>(image.file.size()), &w, &h, &n, 0);
    if (pixels == nullptr) std::abort();
    Image shape = image;
    shape.depth = 8;
    // The shape is an 8-bit image of the colour type that n channels stand for, so pngSamplesToDib
    // can convert stb's rows; grey with alpha gets 8 output bits because the alpha is dropped.
    shape.colourType = n == 1 ? 0 : n == 2 ? 4 : n == 3 ? 2 : 6;
    shape.outputBits = (n == 2 ? 1 : n) * 8;
    shape.stride = (image.width * shape.outputBits + 31) / 32 * 4;
    Dib dib(shape);
    pngSamplesToDib(shape, pixels, size_t{image.width} * n, false, dib);
    stbi_image_free(pixels);
    return checksum(dib, shape);
}

size_t decodeSpng(const Image& image) {
    spng_ctx* ctx = spng_ctx_new(0);
    // SPNG_CRC_USE keeps the data even when a CRC does not match.
    spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE);  // as ours: CRCs not checked
    spng_set_png_buffer(ctx, image.file.data(), image.file.size());
    size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_PNG, &size);
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[size]);
    if (spng_decode_image(ctx, pixels.get(), size, SPNG_FMT_PNG, 0) != 0) std::abort();
    spng_ctx_free(ctx);
    Dib dib(image);
    // SPNG_FMT_PNG rows have no padding, so the decoded size divided by the height gives the row
    // stride.
    pngSamplesToDib(image, pixels.get(), size / image.height, false, dib);
    return checksum(dib, image);
}

// libpng's own transformations give the DIB rows directly.
size_t decodeLibpng(const Image& image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Source {
        const Bytes* file;
        size_t at;
    } source{&image.file, 0};
    // The read callback copies straight out of the file held in memory, moving the position kept
    // in source.
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, size_t length) {
        auto* s = static_cast<Source*>(png_get_io_ptr(p));
        std::memcpy(out, s->file->data() + s->at, length);
        s->at += length;
    });
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_read_info(png, info);
    // These transformations (16 to 8 bits, BGR order, grey alpha dropped, interlace passes merged
    // by png_read_image) make libpng write DIB rows directly, through row pointers into the DIB.
    png_set_strip_16(png);
    png_set_bgr(png);
    if (image.colourType == 4) png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    Dib dib(image);
    std::vector<png_bytep> rows(image.height);
    for (uint32_t y = 0; y < image.height; ++y) rows[y] = dib.row(image, y);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return checksum(dib, image);
}

size_t decodeLodepng(const Image& image) {
    LodePNGState state;
    lodepng_state_init(&state);
    // With no colour conversion lodepng returns the PNG's own samples, packed and with 16-bit
    // samples big-endian, hence true below.
    state.decoder.color_convert = 0;  // the PNG's own samples
    state.decoder.ignore_crc = 1;
    state.decoder.zlibsettings.ignore_adler32 = 1;
    unsigned char* pixels = nullptr;
    unsigned w = 0, h = 0;
    if (lodepng_decode(&pixels, &w, &h, &state, image.file.data(), image.file.size()) != 0) std::abort();
    lodepng_state_cleanup(&state);
    const uint32_t channels = image.colourType == 2 ? 3 : image.colourType == 4 ? 2 : image.colourType == 6 ? 4 : 1;
    Dib dib(image);
    // lodepng's rows are unpadded: width × channels × depth bits, rounded up to whole bytes.
    pngSamplesToDib(image, pixels, (size_t{w} * channels * image.depth + 7) / 8, true, dib);
    std::free(pixels);
    return checksum(dib, image);
}

struct Contender {
    const char* name;
    std::function<size_t(const Image&)> run;
};

// This thread's processor time, so that other work on a shared machine does
// not count.
struct Clock {
    using duration = std::chrono::nanoseconds;
    // CLOCK_THREAD_CPUTIME_ID counts only the processor time of this thread, turned into
    // nanoseconds.
    static std::chrono::time_point<Clock, duration> now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return std::chrono::time_point<Clock, duration>(duration(t.tv_sec * 1000000000LL + t.tv_nsec));
    }
};

// Median seconds per call of each contender, taking turns for `rounds` rounds.
std::vector<double> race(const std::vector<Contender>& contenders, const Image& image, int rounds) {
    std::vector<int> repeats;
    // Adding each result into a volatile value keeps the compiler from dropping calls whose
    // results are otherwise unused.
    volatile size_t sink = 0;
    for (const Contender& c : contenders) {  // warm up, and enough calls to last 2 ms
        const auto start = Clock::now();
        sink = sink + c.run(image);
        const double once = std::chrono::duration<double>(Clock::now() - start).count();
        // A call taking 0.5 ms gets 4 repeats per sample. The floor of 100 ns caps repeats at
        // 20,000, and a call longer than 2 ms still runs once.
        repeats.push_back(std::max(1, static_cast<int>(0.002 / std::max(once, 1e-7))));
    }
    std::vector<std::vector<double>> samples(contenders.size());
    for (int r = 0; r < rounds; ++r) {
        for (size_t k = 0; k < contenders.size(); ++k) {
            // In round r the turns start with contender r mod the count, so no one always runs
            // first after another's caches.
            const size_t i = (k + static_cast<size_t>(r)) % contenders.size();  // each goes first in turn
            const auto start = Clock::now();
            for (int n = 0; n < repeats[i]; ++n) sink = sink + contenders[i].run(image);
            samples[i].push_back(std::chrono::duration<double>(Clock::now() - start).count() / repeats[i]);
        }
    }
    std::vector<double> medians;
    for (auto& s : samples) {
        std::sort(s.begin(), s.end());
        // For an even number of samples this takes the upper of the two middle values.
        medians.push_back(s[s.size() / 2]);
    }
    return medians;
}

// Contender 0 is ours; every other column is that peer's time divided by ours, so a value above 1
// means ours is faster.
void printTable(const char* title, const std::vector<Contender>& contenders, const std::vector<Image>& images,
                const std::function<std::vector<double>(const Image&)>& measure) {
    std::printf(
        "\n### %s\n\nTime of ours in microseconds; for each peer, its time divided by ours (above 1: ours is faster).\n\n",
        title);
    std::printf("| file | ours (us) |");
    for (size_t i = 1; i < contenders.size(); ++i) std::printf(" %s |", contenders[i].name);
    std::printf("\n|---|---:|");
    for (size_t i = 1; i < contenders.size(); ++i) std::printf("---:|");
    std::printf("\n");
    // The geometric mean is exp of the mean log ratio: ratios 2 and 0.5 give 1.
    std::vector<double> logSum(contenders.size(), 0.0);
    // "lowest" keeps each peer's smallest ratio, the file where ours fares worst; 1e9 is larger
    // than any real ratio.
    std::vector<double> worst(contenders.size(), 1e9);
    for (const Image& image : images) {
        const std::vector<double> t = measure(image);
        std::printf("| %s | %.0f |", image.name.c_str(), t[0] * 1e6);
        for (size_t i = 1; i < t.size(); ++i) {
            const double ratio = t[i] / t[0];
            logSum[i] += std::log(ratio);
            worst[i] = std::min(worst[i], ratio);
            std::printf(" %.2f |", ratio);
        }
        std::printf("\n");
        // Each file's row is flushed as it is done, so a long run shows progress.
        std::fflush(stdout);
    }
    std::printf("| **geometric mean** | |");
    for (size_t i = 1; i < contenders.size(); ++i)
        std::printf(" **%.2f** |", std::exp(logSum[i] / static_cast<double>(images.size())));
    std::printf("\n| lowest | |");
    for (size_t i = 1; i < contenders.size(); ++i) std::printf(" %.2f |", worst[i]);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER [ROUNDS]\n", argv[0]);
        return 2;
    }
    // Eleven rounds by default; a number below 1 becomes 1.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(argv[1])) {
        if (entry.path().extension() == ".png") paths.push_back(entry.path());
    }
    // Sorted so files appear in the same order every run, whatever order the directory listing
    // gives.
    std::sort(paths.begin(), paths.end());
    std::vector<Image> images;
    for (const fs::path& path : paths) images.push_back(readImage(path));
    if (images.empty()) {
        std::fprintf(stderr, "no PNG in %s (bench/make-png-corpus.sh makes them)\n", argv[1]);
        return 1;
    }

    // Every decoder must give our rows; stb_image's palette rows differ in kind.
    for (const Image& image : images) {
        const size_t ours = decodeOurs(image);
        // A disagreement is reported but does not stop the run. stb_image is left out because it
        // expands palettes into 24-bit rows.
        if (decodeSpng(image) != ours || decodeLibpng(image) != ours || decodeLodepng(image) != ours) {
            std::fprintf(stderr, "%s: the decoders disagree\n", image.name.c_str());
        }
    }

    const std::vector<Contender> decoders = {{"ours", decodeOurs},
                                             {"stb_image", decodeStb},
                                             {"libspng", decodeSpng},
                                             {"libpng", decodeLibpng},
                                             {"lodepng", decodeLodepng}};
    std::printf("## PNG to DIB rows, %d rounds\n", rounds);
    printTable("Decoding", decoders, images, [&](const Image& image) { return race(decoders, image, rounds); });

    libdeflate_decompressor* libdeflate = libdeflate_alloc_decompressor();
    std::vector<uint8_t> out;
    // The inflaters share `out`, which the measuring lambda below resizes to the image's rawSize
    // before each race; returning out[0] makes each result depend on the inflated data.
    const std::vector<Contender> inflaters = {
        {"ours",
         [&](const Image& image) {
             DeflateInput input;
             input.data = image.zlibStream.data();
             input.size = static_cast<uint32_t>(image.zlibStream.size());
             // Our inflater writes at most rawSize bytes into out and aborts on any status other
             // than kOk.
             if (inflateZlib(input, out.data(), image.rawSize).status != InflateStatus::kOk) std::abort();
             return size_t{out[0]};
         }},
        {"libdeflate",
         [&](const Image& image) {
             size_t actual = 0;
             if (libdeflate_zlib_decompress(libdeflate, image.zlibStream.data(), image.zlibStream.size(), out.data(),
                                            image.rawSize, &actual) != LIBDEFLATE_SUCCESS) {
                 std::abort();
             }
             return size_t{out[0]};
         }},
        {"zlib", [&](const Image& image) {
             // uncompress takes the buffer size in and gives back the number of bytes written.
             uLongf length = image.rawSize;
             if (uncompress(out.data(), &length, image.zlibStream.data(), image.zlibStream.size()) != Z_OK)
                 std::abort();
             return size_t{out[0]};
         }}};
    printTable("Inflating the image data alone (libdeflate and zlib check the Adler-32; ours does not)", inflaters,
               images, [&](const Image& image) {
                   // Sized before every image's race, so each inflater writes into a buffer at
                   // least rawSize bytes long.
                   out.assign(image.rawSize, 0);
                   return race(inflaters, image, rounds);
               });
    libdeflate_free_decompressor(libdeflate);

    // Our peak: the filtered data, two scan lines, and the DIB itself.
    std::printf(
        "\n### Our peak memory\n\n| file | filtered data | two lines | DIB | peak / (DIB + filtered) |\n|---|---:|---:|---:|---:|\n");
    for (const Image& image : images) {
        // The last column is the peak over the least any decoder must hold: with 1000 bytes of
        // filtered data, 200 bytes of lines and a 1000-byte DIB it is 2200 / 2000 = 1.1.
        const double dib = double(image.stride) * image.height;
        const double lines = 2.0 * static_cast<double>(image.widestLineBytes);
        std::printf("| %s | %u | %.0f | %.0f | %.4f |\n", image.name.c_str(), image.rawSize, lines, dib,
                    (image.rawSize + lines + dib) / (image.rawSize + dib));
    }
    return 0;
}
