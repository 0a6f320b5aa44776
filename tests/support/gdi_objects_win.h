#pragma once
// How many GDI objects this process holds, for tests that check that code
// releases what it makes.

#include <windows.h>

namespace varlo::testing {

// GetGuiResources where the system counts (Windows). Wine's returns 0; there
// a handle whose high word is 0 matches any live object in its table slot, so
// the live objects are counted by asking each slot for its object type.
inline DWORD gdiObjectCount() {
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (counted != 0) return counted;
    DWORD live = 0;
    for (UINT_PTR slot = 1; slot <= 0xFFFF; ++slot) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(slot)) != 0) ++live;
    }
    return live;
}

}  // namespace varlo::testing
