#pragma once
// The main window's arithmetic: where it opens, where its two panes and its
// footer go for a client size.

namespace varlo {

inline constexpr int kMainWindowWidth = 930;
inline constexpr int kMainWindowHeight = 600;

struct MainRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const MainRect&) const = default;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Top-left corner that centres a window of windowWidth x windowHeight on the
// desktop rectangle (divisions truncate toward zero).
ScreenPoint centredOrigin(int desktopLeft, int desktopTop, int desktopWidth, int desktopHeight, int windowWidth,
                          int windowHeight);

// Places for a client area of width x height.
MainRect questionPaneRect(int clientWidth, int clientHeight);
MainRect headerPaneRect(int clientWidth);
MainRect footerRect(int clientWidth, int clientHeight);
// The footer as first created, before the first resize.
MainRect initialFooterRect(int clientBottom);

}  // namespace varlo
