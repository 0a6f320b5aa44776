#pragma once
// What the player needs of the media player control and its host that
// MinGW-w64 does not give: MinGW's <wmp.h> declares the interfaces
// (IWMPPlayer, IWMPControls, IWMPSettings), but its import library defines
// neither the class id nor the interface ids, and no header declares the ATL
// hosting entry. Values from the published documentation of the control and
// of ATL.

#include <windows.h>
#include <oleauto.h>
#include <wmp.h>

#include <utility>

namespace varlo {

// {6BF52A52-394A-11D3-B153-00C04F79FAA6}
inline constexpr CLSID kClsidWindowsMediaPlayer = {
    0x6bf52a52, 0x394a, 0x11d3, {0xb1, 0x53, 0x00, 0xc0, 0x4f, 0x79, 0xfa, 0xa6}};
// IWMPPlayer {6BF52A4F-394A-11D3-B153-00C04F79FAA6}
inline constexpr IID kIidWmpPlayer = {0x6bf52a4f, 0x394a, 0x11d3, {0xb1, 0x53, 0x00, 0xc0, 0x4f, 0x79, 0xfa, 0xa6}};

// The player is created for in-process and local servers together (7).
inline constexpr DWORD kPlayerClassContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// ATL's AtlAxAttachControl, exported by name from "atl.dll": makes `window`
// a container showing `control`; `container` may be null.
using AtlAxAttachControlEntry = HRESULT(WINAPI*)(IUnknown* control, HWND window, IUnknown** container);

inline constexpr char kHostLibrary[] = "atl.dll";
inline constexpr char kAttachEntry[] = "AtlAxAttachControl";

// A BSTR made from a code-page-1252 text (the system's ANSI code page), freed
// when the holder goes. The media player control takes its texts as BSTRs.
class WideText {
public:
    // At most `limit` wide characters are kept.
    explicit WideText(const char* text, int limit = 512) {
        wchar_t wide[513] = {};
        if (limit > 512) limit = 512;
        const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, wide, limit);
        wide[length > 0 ? length - 1 : 0] = L'\0';
        text_ = SysAllocString(wide);
    }
    ~WideText() { SysFreeString(text_); }
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;

    BSTR get() const { return text_; }

private:
    BSTR text_ = nullptr;
};

}  // namespace varlo
