#pragma once
// Scrolling of the question pane and the re-layout that hides solved pictures.

#include <windows.h>

#include "content/quiz_model.h"

namespace varlo {

// While it lives nothing of the shown pane is drawn; when it goes, the whole
// pane is drawn afresh. For changes to many controls at once. A pane not
// shown is left as it is.
class PaneDrawingHeld {
public:
    explicit PaneDrawingHeld(HWND pane);
    ~PaneDrawingHeld();
    PaneDrawingHeld(const PaneDrawingHeld&) = delete;
    PaneDrawingHeld& operator=(const PaneDrawingHeld&) = delete;

private:
    HWND pane_;
};

// Scrolls the pane's content, its controls with it, by (dx, dy) pixels, as
// ScrollWindow does: what stays in view moves as one picture, only the strip
// it uncovers is painted afresh.
void scrollPaneContent(HWND pane, int dx, int dy);

// Sets both scroll bars from contentWidth x contentHeight and the client size.
void setScrollRanges(QuizState& quiz, HWND pane);

// The hide pass when `hideSolved` (the header's "Cacher" box), else the
// restore pass, then the scroll bars.
void relayoutQuestionPane(QuizState& quiz, HWND pane, bool hideSolved);

// WM_SIZE, WM_HSCROLL, WM_VSCROLL and WM_MOUSEWHEEL of the question pane.
void onPaneSize(QuizState& quiz, HWND pane);
void onPaneHScroll(HWND pane, WPARAM wParam);
void onPaneVScroll(HWND pane, WPARAM wParam);
void onPaneMouseWheel(HWND pane, WPARAM wParam);

}  // namespace varlo
