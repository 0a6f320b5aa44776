/*
 * Pure arithmetic for the main window: each rectangle comes from fixed margins and the client
 * size, so the panes and the footer follow resizing. For a client of 914 x 561, the question pane
 * is {5, 50, 903, 493}, the header {5, 2, 903, 49} and the footer {769, 545, 150, 15}.
 */
#include "app/main_layout.h"

namespace varlo {
namespace {

constexpr int kPaneLeft = 5;
constexpr int kPaneWidthMargin = 11;
constexpr int kHeaderTop = 2;
constexpr int kHeaderHeight = 49;
constexpr int kQuestionPaneTop = 50;
constexpr int kQuestionPaneHeightMargin = 68;
constexpr int kFooterFromRight = 145;
constexpr int kFooterFromBottom = 16;
constexpr int kFooterWidth = 150;
constexpr int kFooterHeight = 15;
constexpr int kInitialFooterLeft = 720;
constexpr int kInitialFooterWidth = 140;

}  // namespace

ScreenPoint centredOrigin(int desktopLeft, int desktopTop, int desktopWidth, int desktopHeight, int windowWidth,
                          int windowHeight) {
    // A window larger than the desktop gets an origin left of or above the desktop's corner; a
    // 1920 x 1080 desktop and a 930 x 600 window give (495, 240).
    return {desktopLeft + (desktopWidth - windowWidth) / 2, desktopTop + (desktopHeight - windowHeight) / 2};
}

MainRect questionPaneRect(int w, int h) {
    return {kPaneLeft, kQuestionPaneTop, w - kPaneWidthMargin, h - kQuestionPaneHeightMargin};
}

MainRect headerPaneRect(int w) { return {kPaneLeft, kHeaderTop, w - kPaneWidthMargin, kHeaderHeight}; }

MainRect footerRect(int w, int h) { return {w - kFooterFromRight, h - kFooterFromBottom, kFooterWidth, kFooterHeight}; }

MainRect initialFooterRect(int clientBottom) {
    return {kInitialFooterLeft, clientBottom - kFooterFromBottom, kInitialFooterWidth, kFooterHeight};
}

}  // namespace varlo
