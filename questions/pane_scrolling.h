#pragma once
// The arithmetic of the question pane's scroll bars: ranges from the content
// and client sizes, the position each scroll code asks for, and the wheel.

#include <optional>

#include "questions/control_ids.h"

namespace varlo {

// Scroll-bar request codes as the platform numbers them (low word of wParam),
// plus the pane's two private ones.
enum ScrollCode : int {
    kScrollLineBack = 0,     // SB_LINEUP / SB_LINELEFT
    kScrollLineForward = 1,  // SB_LINEDOWN / SB_LINERIGHT
    kScrollPageBack = 2,     // SB_PAGEUP / SB_PAGELEFT
    kScrollPageForward = 3,  // SB_PAGEDOWN / SB_PAGERIGHT
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnd = 8,
    kScrollWheelDown = kScrollDown50,  // 50 pixels down
    kScrollWheelUp = kScrollUp50,      // 50 pixels up
};

inline constexpr int kHorizontalLineStep = 1;
inline constexpr int kVerticalLineStep = 310;  // a scroll-bar arrow: about one row of pictures
inline constexpr int kWheelStep = 50;
inline constexpr int kWheelNotch = 120;

// What one scroll bar is given for a content extent and a client extent.
struct ScrollBarSetup {
    bool resetPosition = false;  // the content fits: the position goes back to 0
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    friend bool operator==(const ScrollBarSetup&, const ScrollBarSetup&) = default;
};

// maximum = content - 2 and page = visible - 1, so the largest position the
// bar allows (maximum - page + 1) is content - visible to the pixel.
ScrollBarSetup scrollBarSetup(int content, int client);

// A scroll bar as read back from the platform.
struct ScrollBarState {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
    int trackPosition = 0;
};

enum class ScrollAxis { kHorizontal, kVertical };

// The position a scroll code asks for, clamped to [minimum, maximum]. Codes the
// axis does not know leave the position as it is.
int requestedScrollPosition(ScrollAxis axis, int code, const ScrollBarState& bar);

// Where the platform puts a requested position: no further than the last full
// page (maximum - page + 1), never before minimum.
int settledScrollPosition(const ScrollBarState& bar, int requested);

// The private request a wheel delta (high word of wParam) turns into: exactly
// one notch away from the user scrolls up, one toward scrolls down, anything
// else (several notches at once, fine wheels) nothing.
std::optional<int> wheelScrollCode(unsigned short delta);

}  // namespace varlo
