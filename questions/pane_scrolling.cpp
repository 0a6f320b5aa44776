/*
 * Pure scroll arithmetic with no window calls. scrollBarSetup turns extents into a range and a
 * page, requestedScrollPosition maps a scroll code to a clamped position, settledScrollPosition
 * mirrors where the platform lets the thumb rest, and wheelScrollCode turns a wheel delta into one
 * of the pane's private codes.
 */
#include "questions/pane_scrolling.h"

#include <algorithm>

namespace varlo {

ScrollBarSetup scrollBarSetup(int content, int client) {
    ScrollBarSetup setup;
    // For example, content 1000 in a client of 400 gives maximum 998 and page 399, so the last
    // position is 998 - 399 + 1 = 600 = 1000 - 400. Content 300 in a client of 400 fits: the
    // position resets and the page is 299.
    const bool fits = content <= client;
    setup.resetPosition = fits;
    const int visible = fits ? content : client;
    // An empty content or a collapsed client would give a negative range or
    // page, which the platform reads as a huge unsigned page; keep both at 0.
    setup.maximum = std::max(content - 2, 0);
    setup.page = std::max(visible - 1, 0);
    return setup;
}

int requestedScrollPosition(ScrollAxis axis, int code, const ScrollBarState& bar) {
    const int line = axis == ScrollAxis::kVertical ? kVerticalLineStep : kHorizontalLineStep;
    const bool vertical = axis == ScrollAxis::kVertical;
    // 64-bit so that no position plus a page or a step can overflow.
    long long position = bar.position;
    switch (code) {
        case kScrollLineBack: position -= line; break;
        case kScrollLineForward: position += line; break;
        case kScrollPageBack: position -= bar.page; break;
        case kScrollPageForward: position += bar.page; break;
        case kScrollThumbTrack: position = bar.trackPosition; break;
        // Top, bottom and wheel codes move only the vertical bar; the horizontal one keeps its
        // position.
        case kScrollTop:
            if (vertical) position = 0;
            break;
        case kScrollBottom:
            if (vertical) position = bar.maximum;
            break;
        case kScrollWheelDown:
            if (vertical) position += kWheelStep;
            break;
        case kScrollWheelUp:
            if (vertical) position -= kWheelStep;
            break;
        default: break;
    }
    const long long low = bar.minimum;
    // `high` is never below `low`, so clamp keeps a valid range even when maximum is under
    // minimum.
    const long long high = std::max(bar.maximum, bar.minimum);
    return static_cast<int>(std::clamp(position, low, high));
}

int settledScrollPosition(const ScrollBarState& bar, int requested) {
    // For example, maximum 998 and page 399 make 600 the last position.
    const long long last = static_cast<long long>(bar.maximum) - std::max(bar.page - 1, 0);
    const long long settled = std::clamp<long long>(requested, bar.minimum, std::max<long long>(last, bar.minimum));
    return static_cast<int>(settled);
}

std::optional<int> wheelScrollCode(unsigned short delta) {
    if (delta == kWheelNotch) return kScrollWheelUp;
    // The delta arrives as an unsigned word, so the downward notch is compared in that form (-120
    // reads as 65416).
    if (delta == static_cast<unsigned short>(-kWheelNotch)) return kScrollWheelDown;
    return std::nullopt;
}

}  // namespace varlo
