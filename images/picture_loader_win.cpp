#include "images/picture_loader_win.h"

#include <ole2.h>
#include <olectl.h>

#include <cstring>
#include <span>

#include "images/gdi_holders_win.h"
#include "images/picture_messages.h"
#include "images/picture_scaling.h"
#include "images/png_reader_win.h"

namespace varlo {
namespace {

// {7BF80980-BF32-101A-8BBB-00AA00300CAB}, declared here so the loader does not
// depend on the import library carrying it.
constexpr IID kIidIPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

void reportFailedCall(const char* call, DWORD error) {
    // The code shows as the signed decimal the player has always shown.
    const std::string text = failedCallMessage(call, static_cast<long>(static_cast<int32_t>(error)));
    MessageBoxA(nullptr, text.c_str(), kPictureMessageCaption, MB_ICONINFORMATION);
}

// The PNG stored unscrambled as an RT_RCDATA resource of the same id, decoded
// by the player's own PNG reader into an unscaled DIB section. A resource that
// is no PNG the reader opens says nothing; one it cannot decode, or whose
// bitmap cannot be made, says so.
HBITMAP decodePngPicture(HMODULE module, int id) {
    PngReader reader;
    pngReaderReset(reader);
    if (!pngReaderOpenResource(reader, module, MAKEINTRESOURCEA(id))) return nullptr;
    HBITMAP bitmap = nullptr;
    if (!pngReaderDecode(reader)) {
        MessageBoxA(nullptr, kPngDecodeFailedMessage, kPictureMessageCaption, MB_ICONERROR);
    } else {
        bitmap = pngReaderMakeBitmap(reader, nullptr);
        if (bitmap == nullptr) MessageBoxA(nullptr, kPngBitmapFailedMessage, kPictureMessageCaption, MB_ICONERROR);
    }
    pngReaderRelease(reader);
    return bitmap;
}

}  // namespace

HBITMAP decodeOlePicture(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size == 0 || size > 0xFFFFFFFFu) return nullptr;
    ComSession com;

    HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
    if (block == nullptr) return nullptr;
    std::memcpy(static_cast<void*>(block), bytes, size);  // a fixed block's handle is its address

    ComPointer<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, stream.put())) || !stream) {
        GlobalFree(block);  // the stream was not made, so nobody else owns the block
        return nullptr;
    }

    ComPointer<IPicture> picture;
    if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, kIidIPicture, picture.putVoid())) ||
        !picture) {
        return nullptr;
    }

    OLE_HANDLE handle = 0;
    if (FAILED(picture->get_Handle(&handle)) || handle == 0) return nullptr;

    // The picture deletes its own bitmap when released: keep a copy of ours.
    auto* copy = static_cast<HBITMAP>(
        CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
    if (copy == nullptr) {
        const DWORD error = GetLastError();
        picture.reset();
        stream.reset();
        reportFailedCall("CopyImage", error);
        return nullptr;
    }
    picture.reset();  // the picture first, then the stream (which frees the block)
    stream.reset();
    return copy;
}

HBITMAP scaleToBox(HBITMAP source, int boxWidth, int boxHeight) {
    BitmapHolder original(source);
    if (!original) return nullptr;

    BITMAP description{};
    if (GetObjectA(original.get(), sizeof description, &description) == 0) return nullptr;
    const PictureSize from{description.bmWidth, description.bmHeight};
    const PictureSize to = fittedSize(from, {boxWidth, boxHeight});
    if (to.width <= 0 || to.height <= 0) return nullptr;

    WindowDc screen;
    if (!screen) return nullptr;
    MemoryDc sourceDc(screen.get());
    MemoryDc targetDc(screen.get());
    if (!sourceDc || !targetDc) return nullptr;

    BitmapHolder scaled(CreateCompatibleBitmap(screen.get(), to.width, to.height));
    if (!scaled) return nullptr;
    {
        SelectionGuard sourceSelection(sourceDc.get(), original.get());
        SelectionGuard targetSelection(targetDc.get(), scaled.get());
        SetStretchBltMode(targetDc.get(), HALFTONE);
        SetBrushOrgEx(targetDc.get(), 0, 0, nullptr);  // HALFTONE asks for it after the mode is set
        StretchBlt(targetDc.get(), 0, 0, to.width, to.height, sourceDc.get(), 0, 0, from.width, from.height,
                   SRCCOPY);
    }  // both bitmaps are out of the DCs before the DCs and the source go
    return scaled.release();
}

HBITMAP loadResourcePicture(HMODULE module, int id, const char* type, int boxWidth, int boxHeight) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    if (loaded == nullptr) return scaleToBox(decodePngPicture(module, id), boxWidth, boxHeight);

    const auto* stored = static_cast<const uint8_t*>(LockResource(loaded));
    const DWORD size = SizeofResource(module, found);
    // The resource memory stays as it is: we unscramble a copy of our own.
    std::vector<uint8_t> bytes;
    if (stored != nullptr && size > 0) bytes = unscrambledCopy(std::span<const uint8_t>(stored, size));
    HBITMAP decoded = bytes.empty() ? nullptr : decodeOlePicture(bytes.data(), bytes.size());
    FreeResource(loaded);
    return scaleToBox(decoded, boxWidth, boxHeight);
}

}  // namespace varlo
