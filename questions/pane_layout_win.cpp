#include "questions/pane_layout_win.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/header_ids.h"
#include "app/player_globals_win.h"
#include "checking/verdicts.h"
#include "questions/control_ids.h"
#include "questions/hide_pass.h"
#include "questions/pane_geometry.h"
#include "questions/pane_scrolling.h"

namespace varlo {
namespace {

static_assert(kScrollLineBack == SB_LINEUP && kScrollLineForward == SB_LINEDOWN);
static_assert(kScrollPageBack == SB_PAGEUP && kScrollPageForward == SB_PAGEDOWN);
static_assert(kScrollThumbTrack == SB_THUMBTRACK && kScrollTop == SB_TOP && kScrollBottom == SB_BOTTOM);

constexpr int kVerdictTextSize = 255;

HWND paneOf(const QuizState& quiz) {
    return quiz.questionPane != nullptr ? quiz.questionPane : gQuestionPane;
}

HWND headerOf(const QuizState& quiz) {
    return quiz.headerPane != nullptr ? quiz.headerPane : gHeaderPane;
}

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
        ScrollWindow(pane, oldHorizontal - newHorizontal, oldVertical - newVertical, nullptr, nullptr);
    }
}

void scrollBy(HWND pane, int bar, WPARAM wParam) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(pane, bar, &info)) return;
    const ScrollBarState state{info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos, info.nTrackPos};
    const ScrollAxis axis = bar == SB_VERT ? ScrollAxis::vertical : ScrollAxis::horizontal;
    const int requested = requestedScrollPosition(axis, LOWORD(wParam), state);
    SetScrollPos(pane, bar, requested, TRUE);
    const int actual = GetScrollPos(pane, bar);
    if (actual == info.nPos) return;
    if (bar == SB_VERT) {
        ScrollWindow(pane, 0, info.nPos - actual, nullptr, nullptr);
    } else {
        ScrollWindow(pane, info.nPos - actual, 0, nullptr, nullptr);
    }
}

// Moves one control `distance` pixels down (up when negative).
void moveControl(HWND control, int distance) {
    if (control == nullptr || distance == 0) return;
    RECT frame{};
    if (!GetWindowRect(control, &frame)) return;
    POINT corner{frame.left, frame.top + distance};
    HWND parent = GetParent(control);
    if (parent != nullptr && parent != GetDesktopWindow()) ScreenToClient(parent, &corner);
    // No copy of the old pixels: with many controls moving at once the old place
    // may still show another control's stale picture.
    SetWindowPos(control, nullptr, corner.x, corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

void moveItem(HWND pane, int id, int distance) { moveControl(GetDlgItem(pane, id), distance); }

// Number label, answer boxes and verdict labels, extra panel, play and stop
// buttons: everything of a question below its picture.
void moveAnswerParts(const QuizState& quiz, HWND pane, int question, int distance) {
    const bool twoAnswers = quiz.answersPerQuestion == 2;
    const int box = twoAnswers ? 2 * question - 1 : question;
    moveItem(pane, kAnswerBoxBase + box, distance);
    moveItem(pane, kVerdictLabelBase + box, distance);
    if (twoAnswers) {
        moveItem(pane, kAnswerBoxBase + box + 1, distance);
        moveItem(pane, kVerdictLabelBase + box + 1, distance);
    }
    moveItem(pane, kNumberLabelBase + question, distance);
    moveItem(pane, kExtraPanelBase + question, distance);
    moveItem(pane, kPlayButtonBase + question, distance);
    moveItem(pane, kStopButtonBase + question, distance);
}

// The two answer captions of every grid row share one id; ordered by their
// place on the pane, row r owns the pair 2r and 2r + 1.
void moveRowCaptions(HWND pane, int question, int distance) {
    struct Caption {
        HWND window;
        LONG top;
    };
    std::vector<Caption> captions;
    for (HWND child = GetWindow(pane, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) != kAnswerCaptionId) continue;
        RECT frame{};
        GetWindowRect(child, &frame);
        captions.push_back({child, frame.top});
    }
    std::ranges::stable_sort(captions, {}, &Caption::top);
    const size_t first = static_cast<size_t>((question - 1) / kQuestionsPerRow) * 2;
    for (size_t i = first; i < first + 2 && i < captions.size(); ++i) moveControl(captions[i].window, distance);
}

// Every verdict label of the question reads "BRAVO".
bool questionRight(const QuizState& quiz, HWND pane, int question) {
    const int boxes = boxesPerQuestion(quiz);
    for (int k = 1; k <= boxes; ++k) {
        char text[kVerdictTextSize] = {};
        GetDlgItemTextA(pane, kVerdictLabelBase + answerBoxNumber(question, k, boxes), text, kVerdictTextSize);
        if (std::strcmp(text, kVerdictRight) != 0) return false;
    }
    return true;
}

void showPictureAndPanel(const QuizState& quiz, HWND pane, int question, bool show) {
    ShowWindow(GetDlgItem(pane, kPictureBase + question), show ? SW_SHOWNORMAL : SW_HIDE);
    HWND panel = GetDlgItem(pane, kExtraPanelBase + question);
    if (panel == nullptr) return;
    if (!show) {
        ShowWindow(panel, SW_HIDE);
    } else if (extraPanelShowsWhenRestored(quiz, questionRight(quiz, pane, question))) {
        ShowWindow(panel, SW_SHOWNORMAL);
    }
}

void applyQuestionStep(const QuizState& quiz, HWND pane, const QuestionStep& step) {
    const int distance = step.distance();
    switch (step.action) {
    case StepAction::hide:
    case StepAction::show:
        showPictureAndPanel(quiz, pane, step.question, step.action == StepAction::show);
        moveAnswerParts(quiz, pane, step.question, distance);
        break;
    case StepAction::move:
        moveItem(pane, kPictureBase + step.question, distance);
        moveAnswerParts(quiz, pane, step.question, distance);
        break;
    case StepAction::moveRowCaptions:
        moveRowCaptions(pane, step.question, distance);
        break;
    }
}

}  // namespace

void setScrollRanges(QuizState& quiz, HWND pane) {
    RECT client{};
    GetClientRect(pane, &client);
    setOneScrollBar(pane, SB_HORZ, quiz.contentWidth, client.right - client.left);
    setOneScrollBar(pane, SB_VERT, quiz.contentHeight, client.bottom - client.top);
}

void relayoutQuestionPane(QuizState& quiz) {
    HWND pane = paneOf(quiz);
    // Before the pane exists there are no controls to keep in step with.
    if (pane == nullptr) return;
    HWND header = headerOf(quiz);
    const bool hideSolved =
        header != nullptr && SendDlgItemMessageA(header, kHideSolvedBoxId, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const std::vector<QuestionStep> steps = hideSolved ? hidePass(quiz) : restorePass(quiz);
    for (const QuestionStep& step : steps) applyQuestionStep(quiz, pane, step);
    refreshScrollRanges(quiz, pane);
    // Everything that moved is painted afresh at its new place.
    if (!steps.empty()) RedrawWindow(pane, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void onPaneSize(QuizState& quiz, HWND pane) { refreshScrollRanges(quiz, pane); }

void onPaneHScroll(HWND pane, WPARAM wParam) { scrollBy(pane, SB_HORZ, wParam); }

void onPaneVScroll(HWND pane, WPARAM wParam) { scrollBy(pane, SB_VERT, wParam); }

void onPaneMouseWheel(HWND pane, WPARAM wParam) {
    if (const auto code = wheelScrollCode(HIWORD(wParam))) PostMessageA(pane, WM_VSCROLL, static_cast<WPARAM>(*code), 0);
}

}  // namespace varlo
