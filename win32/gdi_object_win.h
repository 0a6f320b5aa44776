#pragma once
// One GDI object we created (a font, a brush, a bitmap, a region), deleted
// with DeleteObject when its holder goes. Move-only; release() hands the
// object on (to a control that owns it from then, or to a caller).

#include <windows.h>

#include <utility>

namespace varlo {

template <class Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    ~GdiObject() { reset(); }
    GdiObject(GdiObject&& other) noexcept : handle_(other.release()) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    Handle release() { return std::exchange(handle_, nullptr); }
    void reset(Handle handle = nullptr) {
        if (handle_ != nullptr && handle_ != handle) DeleteObject(reinterpret_cast<HGDIOBJ>(handle_));
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

using BitmapHolder = GdiObject<HBITMAP>;
using BrushHolder = GdiObject<HBRUSH>;
using FontHolder = GdiObject<HFONT>;
using RegionHolder = GdiObject<HRGN>;

}  // namespace varlo
