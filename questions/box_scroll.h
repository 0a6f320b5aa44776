#pragma once
// Scrolling an answer box into view when it takes the focus, as arithmetic:
// whether the box already shows, and where the question pane scrolls to.

#include "content/quiz_model.h"

namespace varlo {

// The question pane's view: scroll positions and its window's outer size.
struct PaneView {
    int horizontal = 0;
    int vertical = 0;
    int width = 0;
    int height = 0;
};

// How far right of a box's top-left corner the point that must show lies.
inline constexpr int kBoxPointInset = 18;

// A point in the pane's content: kBoxPointInset pixels right of the box's
// top-left corner.
struct ContentPoint {
    int x = 0;
    int y = 0;
};

struct ScrollPositions {
    int horizontal = 0;
    int vertical = 0;
    bool operator==(const ScrollPositions&) const = default;
};

// Whether the box at `point` shows in `view` well enough to leave it be.
bool boxInView(const PaneView& view, ContentPoint point);

// The room kept above a box scrolled into view: the band of its own row
// above the answers (the row's pictures + 10, or the video window), 0 in a
// text or sound quiz.
int marginAboveBox(const QuizState& quiz, int boxId);

// Where the pane scrolls to show the box (before the system clamps it): its
// left edge 112 pixels in, its top `margin` + 15 pixels below the view's top.
ScrollPositions scrollPositionsFor(ContentPoint point, int margin);

}  // namespace varlo
