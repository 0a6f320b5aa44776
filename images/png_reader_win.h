#pragma once
// The PNG reader's Win32 side: a PNG stored as an RT_RCDATA resource as the
// source, the process heap for its buffers, a DIB section as the result.
// The calls go in this order: pngReaderReset (png_reader.h),
// pngReaderOpenResource, pngReaderDecode, pngReaderMakeBitmap (as often as
// wanted), pngReaderRelease.

#include <windows.h>

#include "images/png_reader.h"

namespace varlo {

// HeapAlloc and HeapFree on the process heap.
PngAllocator processHeapPngAllocator();

// Finds the RT_RCDATA resource `name` (or integer id) of `module` and reads
// its chunk structure in place: 0x3001 no such resource, 0x3002 not loaded or
// empty, and the codes of pngReaderReadChunks.
bool pngReaderOpenResource(PngReader& reader, HMODULE module, LPCSTR name);

// pngReaderDecode with the process heap.
bool pngReaderDecode(PngReader& reader);

// A new top-down DIB section in the image's natural format, made with the
// window's DC (the screen's for none), filled with the decoded image. Null
// with 0x2003 before decoding, 0x2006 when the system makes no section, and
// with no code when a row has an unknown filter type.
HBITMAP pngReaderMakeBitmap(PngReader& reader, HWND window);

// pngReaderRelease with the process heap.
void pngReaderRelease(PngReader& reader);

}  // namespace varlo
