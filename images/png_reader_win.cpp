/*
 * Opens a PNG kept as an RT_RCDATA resource of a module, decodes it with process-heap buffers and
 * turns it into a top-down DIB section. pngReaderOpenResource points the record's source at the
 * locked resource bytes and hands over to the platform-free chunk reader. pngReaderMakeBitmap
 * needs the record at the decoded stage: it sizes a BITMAPINFO from pngBitmapFormat, makes the
 * section with the window's DC and has pngReaderFillBits write the image straight into the
 * section's bits.
 */
#include "images/png_reader_win.h"

#include <cstring>

#include "win32/device_context_win.h"
#include "win32/gdi_object_win.h"

namespace varlo {
namespace {

// The context pointer is ignored by both functions, so processHeapPngAllocator passes null for it.
void* heapBlock(void* /*context*/, uint32_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }
void freeHeapBlock(void* /*context*/, void* block) { HeapFree(GetProcessHeap(), 0, block); }

// A BITMAPINFO with room for the largest colour table.
struct BitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

}  // namespace

PngAllocator processHeapPngAllocator() { return {heapBlock, freeHeapBlock, nullptr}; }

bool pngReaderOpenResource(PngReader& reader, HMODULE module, LPCSTR name) {
    if (!pngReaderBeginOpen(reader)) return false;
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (found == nullptr) {
        reader.errorCode = kPngNoResource;
        return false;
    }
    HGLOBAL loaded = LoadResource(module, found);
    // The size is read only when the resource loaded; a zero size is reported as unreadable, just
    // like a failed lock.
    const DWORD size = loaded != nullptr ? SizeofResource(module, found) : 0;
    const auto* bytes = loaded != nullptr ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (bytes == nullptr || size == 0) {
        reader.errorCode = kPngResourceUnreadable;
        return false;
    }
    // The bytes are read where the resource lies; the record only points at them.
    reader.source = bytes;
    reader.sourceSize = size;
    reader.sourceKind = kPngResourceSource;
    return pngReaderReadChunks(reader);
}

bool pngReaderDecode(PngReader& reader) { return pngReaderDecode(reader, processHeapPngAllocator()); }

HBITMAP pngReaderMakeBitmap(PngReader& reader, HWND window) {
    if (reader.stage != kPngStageDecoded) {
        reader.errorCode = kPngWrongStage;
        return nullptr;
    }
    PngBitmapFormat format;
    if (!pngBitmapFormat(reader, format)) {
        reader.errorCode = kPngBitmapRefused;
        return nullptr;
    }
    BitmapInfo info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = static_cast<LONG>(reader.width);
    info.header.biHeight = -static_cast<LONG>(reader.height);  // top-down
    info.header.biPlanes = 1;
    info.header.biBitCount = format.bitCount;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = format.clrUsed;
    // Only the entries the format uses are copied; the rest stay zero from the value-initialised
    // info.
    std::memcpy(info.colours, format.colourTable, 4 * format.colourCount);

    WindowDc dc(window);
    void* bits = nullptr;
    BitmapHolder section(
        CreateDIBSection(dc.get(), reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section || bits == nullptr) {
        reader.errorCode = kPngBitmapRefused;
        return nullptr;
    }
    // The fill writes into the section's own memory, `format.stride` bytes per row.
    if (!pngReaderFillBits(reader, static_cast<uint8_t*>(bits), format.stride, processHeapPngAllocator())) {
        return nullptr;  // an unknown filter type: no bitmap, no code
    }
    // release() gives the section to the caller as the result.
    return section.release();
}

void pngReaderRelease(PngReader& reader) { pngReaderRelease(reader, processHeapPngAllocator()); }

}  // namespace varlo
