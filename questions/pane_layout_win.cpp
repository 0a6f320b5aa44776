#include "questions/pane_layout_win.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "checking/box_numbering.h"
#include "checking/verdicts.h"
#include "questions/control_ids.h"
#include "questions/hide_pass.h"
#include "questions/pane_controls_win.h"
#include "questions/pane_scrolling.h"
#include "win32/gdi_object_win.h"

namespace varlo {
namespace {

static_assert(kScrollLineBack == SB_LINEUP && kScrollLineForward == SB_LINEDOWN);
static_assert(kScrollPageBack == SB_PAGEUP && kScrollPageForward == SB_PAGEDOWN);
static_assert(kScrollThumbTrack == SB_THUMBTRACK && kScrollTop == SB_TOP && kScrollBottom == SB_BOTTOM);

constexpr int kVerdictTextSize = 255;

void setOneScrollBar(HWND pane, int bar, int content, int client) {
    const ScrollBarSetup setup = scrollBarSetup(content, client);
    if (setup.resetPosition) SetScrollPos(pane, bar, 0, FALSE);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    info.nMin = setup.minimum;
    info.nMax = setup.maximum;
    info.nPage = static_cast<UINT>(setup.page);
    SetScrollInfo(pane, bar, &info, TRUE);
}

// Scroll ranges again, keeping the content aligned with the positions the
// new ranges leave.
void refreshScrollRanges(QuizState& quiz, HWND pane) {
    const int oldHorizontal = GetScrollPos(pane, SB_HORZ);
    const int oldVertical = GetScrollPos(pane, SB_VERT);
    setScrollRanges(quiz, pane);
    const int newHorizontal = GetScrollPos(pane, SB_HORZ);
    const int newVertical = GetScrollPos(pane, SB_VERT);
    if (oldHorizontal != newHorizontal || oldVertical != newVertical) {
        scrollPaneContent(pane, oldHorizontal - newHorizontal, oldVertical - newVertical);
    }
}

void scrollBy(HWND pane, int bar, WPARAM wParam) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(pane, bar, &info)) return;
    const ScrollBarState state{info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos, info.nTrackPos};
    const ScrollAxis axis = bar == SB_VERT ? ScrollAxis::kVertical : ScrollAxis::kHorizontal;
    const int requested = requestedScrollPosition(axis, LOWORD(wParam), state);
    SetScrollPos(pane, bar, requested, TRUE);
    const int actual = GetScrollPos(pane, bar);
    if (actual == info.nPos) return;
    if (bar == SB_VERT) {
        scrollPaneContent(pane, 0, info.nPos - actual);
    } else {
        scrollPaneContent(pane, info.nPos - actual, 0);
    }
}

// The pane's controls found once for a whole pass: its own table, or for a
// pane made by another procedure, one walk through its children.
class PassControls {
public:
    explicit PassControls(HWND pane) : lookup_(pane) {
        if (!lookup_.hasTable()) {
            for (HWND child = GetWindow(pane, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                scanned_.add(GetDlgCtrlID(child), child);
        }
        table_ = lookup_.hasTable() ? lookup_.table() : &scanned_;
    }
    HWND item(int id) const { return table_->find(id); }
    // The two answer captions of every grid row share one id; ordered by
    // their place on the pane, row r owns the pair 2r and 2r + 1.
    std::vector<HWND> captionsByPlace() const {
        struct Caption {
            HWND window;
            LONG top;
        };
        std::vector<Caption> captions;
        for (HWND caption : table_->captions()) {
            RECT frame{};
            GetWindowRect(caption, &frame);
            captions.push_back({caption, frame.top});
        }
        std::ranges::stable_sort(captions, {}, &Caption::top);
        std::vector<HWND> ordered;
        for (const Caption& caption : captions) ordered.push_back(caption.window);
        return ordered;
    }

private:
    PaneLookup lookup_;
    PaneControls scanned_;
    const PaneControls* table_ = nullptr;
};

// The final place and visibility of every control a pass or a scroll step
// changes, applied in one deferred batch: each control moves at most once and
// nothing is painted on the way (the caller paints what has to be).
class MoveBatch {
public:
    explicit MoveBatch(HWND pane) : pane_(pane) {}

    // Moves `control` `distance` pixels down (up when negative).
    void move(HWND control, int distance) { move(control, 0, distance); }
    void move(HWND control, int dx, int dy) {
        if (control == nullptr || (dx == 0 && dy == 0)) return;
        Entry& entry = entryFor(control);
        entry.dx += dx;
        entry.dy += dy;
    }
    void show(HWND control, bool shown) {
        if (control == nullptr) return;
        entryFor(control).visibility = shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    }
    void apply() {
        for (Entry& entry : entries_) {
            RECT frame{};
            GetWindowRect(entry.control, &frame);
            POINT corner{frame.left + entry.dx, frame.top + entry.dy};
            ScreenToClient(pane_, &corner);
            entry.x = corner.x;
            entry.y = corner.y;
        }
        HDWP batch = BeginDeferWindowPos(static_cast<int>(entries_.size()));
        for (const Entry& entry : entries_) {
            if (batch == nullptr) break;
            batch = DeferWindowPos(batch, entry.control, nullptr, entry.x, entry.y, 0, 0, flags(entry));
        }
        // The places are absolute: if the batch could not be made, each control
        // is simply placed on its own.
        if (batch == nullptr || !EndDeferWindowPos(batch)) {
            for (const Entry& entry : entries_)
                SetWindowPos(entry.control, nullptr, entry.x, entry.y, 0, 0, flags(entry));
        }
    }

private:
    struct Entry {
        HWND control = nullptr;
        int dx = 0;
        int dy = 0;
        UINT visibility = 0;
        int x = 0;
        int y = 0;
    };
    // No copy of the old pixels and no painting yet: with many controls moving
    // at once an old place may still show another control's stale picture.
    static UINT flags(const Entry& entry) {
        UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOREDRAW | entry.visibility;
        if (entry.dx == 0 && entry.dy == 0) flags |= SWP_NOMOVE;
        return flags;
    }
    Entry& entryFor(HWND control) {
        const auto [at, added] = indexOf_.try_emplace(control, entries_.size());
        if (added) entries_.push_back({control});
        return entries_[at->second];
    }

    HWND pane_;
    std::vector<Entry> entries_;
    std::unordered_map<HWND, size_t> indexOf_;
};

// Every verdict label of the question reads "BRAVO".
bool questionRight(const QuizState& quiz, const PassControls& controls, int question) {
    const int boxes = boxesPerQuestion(quiz);
    for (int k = 1; k <= boxes; ++k) {
        char text[kVerdictTextSize] = {};
        if (HWND label = controls.item(kVerdictLabelBase + answerBoxNumber(question, k, boxes)))
            GetWindowTextA(label, text, kVerdictTextSize);
        if (std::strcmp(text, kVerdictRight) != 0) return false;
    }
    return true;
}

// Number label, answer boxes and verdict labels, extra panel, play and stop
// buttons: everything of a question below its picture.
void moveAnswerParts(const QuizState& quiz, const PassControls& controls, MoveBatch& batch, int question,
                     int distance) {
    const bool twoAnswers = quiz.answersPerQuestion == 2;
    const int box = twoAnswers ? 2 * question - 1 : question;
    batch.move(controls.item(kAnswerBoxBase + box), distance);
    batch.move(controls.item(kVerdictLabelBase + box), distance);
    if (twoAnswers) {
        batch.move(controls.item(kAnswerBoxBase + box + 1), distance);
        batch.move(controls.item(kVerdictLabelBase + box + 1), distance);
    }
    batch.move(controls.item(kNumberLabelBase + question), distance);
    batch.move(controls.item(kExtraPanelBase + question), distance);
    batch.move(controls.item(kPlayButtonBase + question), distance);
    batch.move(controls.item(kStopButtonBase + question), distance);
}

// Applies what a pass's steps add up to.
void applyLayoutChange(const QuizState& quiz, HWND pane, const std::vector<QuestionStep>& steps) {
    const int count = layoutQuestionCount(quiz);
    const LayoutChange change = foldSteps(steps, count);
    const PassControls controls(pane);
    MoveBatch batch(pane);
    for (int j = 1; j <= count; ++j) {
        const QuestionChange& question = change.questions[static_cast<size_t>(j)];
        if (question == QuestionChange{}) continue;
        HWND picture = controls.item(kPictureBase + j);
        batch.move(picture, question.pictureMove);
        moveAnswerParts(quiz, controls, batch, j, question.answerMove);
        if (question.visibility == Visibility::kUnchanged) continue;
        const bool show = question.visibility == Visibility::kShown;
        batch.show(picture, show);
        // A panel comes back only if what holds now shows it.
        if (HWND panel = controls.item(kExtraPanelBase + j)) {
            if (!show)
                batch.show(panel, false);
            else if (extraPanelShowsWhenRestored(quiz, questionRight(quiz, controls, j)))
                batch.show(panel, true);
        }
    }
    const bool captionsMove = std::ranges::any_of(change.captionMoves, [](int d) { return d != 0; });
    if (captionsMove) {
        const std::vector<HWND> captions = controls.captionsByPlace();
        for (size_t row = 0; row < change.captionMoves.size(); ++row) {
            for (size_t i = 2 * row; i < 2 * row + 2 && i < captions.size(); ++i)
                batch.move(captions[i], change.captionMoves[row]);
        }
    }
    batch.apply();
}

}  // namespace

PaneDrawingHeld::PaneDrawingHeld(HWND pane) : pane_(IsWindowVisible(pane) ? pane : nullptr) {
    if (pane_) SendMessageA(pane_, WM_SETREDRAW, FALSE, 0);
}

PaneDrawingHeld::~PaneDrawingHeld() {
    if (!pane_) return;
    SendMessageA(pane_, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(pane_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void scrollPaneContent(HWND pane, int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    // The controls move first, in one batch and without drawing anything
    // (the system's own way moves and redraws around one control at a time,
    // and does nothing at all while the pane is not shown yet)...
    MoveBatch batch(pane);
    for (HWND child : paneChildren(pane)) batch.move(child, dx, dy);
    batch.apply();
    // ...then what shows is scrolled as one picture, what waits to be painted
    // with it, and only the strip it uncovers is painted afresh, the controls
    // in it included.
    const RegionHolder uncovered(CreateRectRgn(0, 0, 0, 0));
    ScrollWindowEx(pane, dx, dy, nullptr, nullptr, uncovered.get(), nullptr, SW_INVALIDATE | SW_ERASE);
    RedrawWindow(pane, nullptr, uncovered.get(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void setScrollRanges(QuizState& quiz, HWND pane) {
    RECT client{};
    GetClientRect(pane, &client);
    setOneScrollBar(pane, SB_HORZ, quiz.contentWidth, client.right - client.left);
    setOneScrollBar(pane, SB_VERT, quiz.contentHeight, client.bottom - client.top);
}

void relayoutQuestionPane(QuizState& quiz, HWND pane, bool hideSolved) {
    // Before the pane exists there are no controls to keep in step with.
    if (pane == nullptr) return;
    const std::vector<QuestionStep> steps = hideSolved ? hidePass(quiz) : restorePass(quiz);
    if (steps.empty()) {
        refreshScrollRanges(quiz, pane);
        return;
    }
    // Nothing is drawn while the controls move; everything that moved is
    // painted afresh at its new place after.
    PaneDrawingHeld held(pane);
    applyLayoutChange(quiz, pane, steps);
    refreshScrollRanges(quiz, pane);
}

void onPaneSize(QuizState& quiz, HWND pane) { refreshScrollRanges(quiz, pane); }

void onPaneHScroll(HWND pane, WPARAM wParam) { scrollBy(pane, SB_HORZ, wParam); }

void onPaneVScroll(HWND pane, WPARAM wParam) { scrollBy(pane, SB_VERT, wParam); }

void onPaneMouseWheel(HWND pane, WPARAM wParam) {
    if (const auto code = wheelScrollCode(HIWORD(wParam)))
        PostMessageA(pane, WM_VSCROLL, static_cast<WPARAM>(*code), 0);
}

}  // namespace varlo
