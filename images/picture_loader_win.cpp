#include "images/picture_loader_win.h"

#include <ole2.h>
#include <olectl.h>

#include <cstring>
#include <span>

#include "images/picture_messages.h"
#include "images/picture_scaling.h"
#include "images/png_reader_win.h"
#include "win32/com_pointer_win.h"
#include "win32/device_context_win.h"
#include "win32/gdi_object_win.h"

namespace varlo {
namespace {

// {7BF80980-BF32-101A-8BBB-00AA00300CAB}, declared here so the loader does not
// depend on the import library carrying it.
constexpr IID kIidIPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// The PNG stored unscrambled as an RT_RCDATA resource of the same id, decoded
// by the player's own PNG reader into an unscaled DIB section. A resource that
// is no PNG the reader opens is no failure; one it cannot decode, or whose
// bitmap cannot be made, is.
LoadedPicture decodePngPicture(HMODULE module, int id) {
    PngReader reader;
    pngReaderReset(reader);
    if (!pngReaderOpenResource(reader, module, MAKEINTRESOURCEA(id))) return {};
    LoadedPicture decoded;
    if (!pngReaderDecode(reader)) {
        decoded.failure = PictureFailure::kPngNotDecoded;
    } else {
        decoded.bitmap = pngReaderMakeBitmap(reader, nullptr);
        if (decoded.bitmap == nullptr) decoded.failure = PictureFailure::kPngBitmapNotMade;
    }
    pngReaderRelease(reader);
    return decoded;
}

// The decoded picture scaled to the box; what failed passes through.
LoadedPicture scaled(LoadedPicture decoded, int boxWidth, int boxHeight) {
    decoded.bitmap = scaleToBox(decoded.bitmap, boxWidth, boxHeight);
    return decoded;
}

}  // namespace

LoadedPicture decodeOlePicture(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size == 0 || size > 0xFFFFFFFFu) return {};
    ComSession com;

    HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
    if (block == nullptr) return {};
    std::memcpy(static_cast<void*>(block), bytes, size);  // a fixed block's handle is its address

    ComPointer<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, stream.put())) || !stream) {
        GlobalFree(block);  // the stream was not made, so nobody else owns the block
        return {};
    }

    ComPointer<IPicture> picture;
    if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, kIidIPicture, picture.putVoid())) ||
        !picture) {
        return {};
    }

    OLE_HANDLE handle = 0;
    if (FAILED(picture->get_Handle(&handle)) || handle == 0) return {};

    // The picture deletes its own bitmap when released: keep a copy of ours.
    auto* copy = static_cast<HBITMAP>(
        CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
    if (copy == nullptr) return {nullptr, PictureFailure::kCopyFailed, GetLastError()};
    picture.reset();  // the picture first, then the stream (which frees the block)
    stream.reset();
    return {copy};
}

void tellPictureFailure(const LoadedPicture& picture) {
    if (picture.failure == PictureFailure::kNone) return;
    // The code shows as the signed decimal the player has always shown.
    const std::string text = pictureFailureMessage(picture.failure,
                                                   static_cast<long>(static_cast<int32_t>(picture.error)));
    const UINT icon = picture.failure == PictureFailure::kCopyFailed ? MB_ICONINFORMATION : MB_ICONERROR;
    MessageBoxA(nullptr, text.c_str(), kPictureMessageCaption, icon);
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
        StretchBlt(targetDc.get(), 0, 0, to.width, to.height, sourceDc.get(), 0, 0, from.width, from.height, SRCCOPY);
    }  // both bitmaps are out of the DCs before the DCs and the source go
    return scaled.release();
}

LoadedPicture loadResourcePicture(HMODULE module, int id, const char* type, int boxWidth, int boxHeight) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    if (loaded == nullptr) return scaled(decodePngPicture(module, id), boxWidth, boxHeight);

    const auto* stored = static_cast<const uint8_t*>(LockResource(loaded));
    const DWORD size = SizeofResource(module, found);
    // The resource memory stays as it is: we unscramble a copy of our own.
    std::vector<uint8_t> bytes;
    if (stored != nullptr && size > 0) bytes = unscrambledCopy(std::span<const uint8_t>(stored, size));
    LoadedPicture decoded = bytes.empty() ? LoadedPicture{} : decodeOlePicture(bytes.data(), bytes.size());
    FreeResource(loaded);
    return scaled(decoded, boxWidth, boxHeight);
}

}  // namespace varlo
