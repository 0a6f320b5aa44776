#pragma once
// Where a control sits in its parent's client area; works across processes.

#include <windows.h>

#include <ostream>

namespace varlo::testing {

struct Place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
    friend bool operator==(const Place&, const Place&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Place& p) {
    return out << "(" << p.x << ", " << p.y << ") " << p.width << "x" << p.height;
}

// The control `id` of `parent`, in the parent's client coordinates.
inline Place placeOf(HWND parent, int id) {
    RECT frame{};
    GetWindowRect(GetDlgItem(parent, id), &frame);
    POINT corner{frame.left, frame.top};
    ScreenToClient(parent, &corner);
    return {corner.x, corner.y, frame.right - frame.left, frame.bottom - frame.top};
}

// A control's rectangle in `parent`'s client coordinates.
inline RECT rectIn(HWND parent, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace varlo::testing
