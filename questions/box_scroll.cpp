/*
 * Decides whether a focused answer box already shows in the question pane and, when it does not,
 * where the pane scrolls, leaving room above it for its row's picture or video band.
 */
#include "questions/box_scroll.h"

#include "checking/box_numbering.h"
#include "questions/control_ids.h"
#include "questions/control_places.h"

namespace varlo {
namespace {

constexpr int kHorizontalReach = 130;  // how far right of the point must show
constexpr int kEdgeAllowance = 15;     // the scroll bars and borders

}  // namespace

bool boxInView(const PaneView& view, ContentPoint point) {
    const int right = point.x + kHorizontalReach;
    // With horizontal 0 and width 500, a point at x 300 reaches 430, within 485, and shows; one at
    // x 400 reaches 530 and does not.
    const bool horizontally = view.horizontal <= right && right <= view.horizontal + view.width - kEdgeAllowance;
    const bool vertically = view.vertical <= point.y && point.y <= view.vertical + view.height - kEdgeAllowance;
    return horizontally && vertically;
}

int marginAboveBox(const QuizState& quiz, int boxId) {
    const BoxPlace place = boxPlace(boxId - kAnswerBoxBase, boxesPerQuestion(quiz));
    if (place.question < 1) return 0;
    return gridBandHeight(quiz.quizKind, quiz.rowHeights[rowHeightIndex(place.question)]);
}

ScrollPositions scrollPositionsFor(ContentPoint point, int margin) {
    return {point.x - kHorizontalReach, point.y - margin - kEdgeAllowance};
}

}  // namespace varlo
