#include "checking/answer_box_win.h"

#include <cstring>

#include "app/player_globals_win.h"
#include "app/saved_answers_win.h"
#include "checking/box_judging_win.h"
#include "checking/box_scroll.h"
#include "checking/verdicts.h"
#include "questions/box_numbering.h"
#include "questions/control_ids.h"
#include "questions/pane_controls_win.h"
#include "questions/pane_layout_win.h"
#include "questions/pane_scrolling.h"

namespace varlo {

WNDPROC editClassProc = nullptr;

namespace {

constexpr int kBoxTextSize = 260;
constexpr int kSelectAllEnd = 260;

LRESULT passOn(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!editClassProc) return DefWindowProcA(box, message, wParam, lParam);
    return CallWindowProcA(editClassProc, box, message, wParam, lParam);
}

void judge(HWND box) { judgeAnswerBox(GetParent(box), GetDlgCtrlID(box)); }

// Scrolls the question pane so that the box, with the band of its row above
// it, shows; leaves the pane alone when the box shows already.
void scrollIntoView(HWND box) {
    HWND pane = GetParent(box);
    // A pane not yet on screen has nothing to show: the focus it gives its
    // first box while it is made, still at its template's small size, must
    // not scroll it away from the origin.
    if (!IsWindowVisible(pane)) return;
    RECT paneRect{};
    GetWindowRect(pane, &paneRect);
    const PaneView view{GetScrollPos(pane, SB_HORZ), GetScrollPos(pane, SB_VERT),
                        paneRect.right - paneRect.left, paneRect.bottom - paneRect.top};
    RECT boxRect{};
    GetWindowRect(box, &boxRect);
    POINT corner{boxRect.left + view.horizontal + kBoxPointInset, boxRect.top + view.vertical};
    ScreenToClient(pane, &corner);
    const ContentPoint point{corner.x, corner.y};
    if (boxInView(view, point)) return;

    const int margin = gQuiz ? marginAboveBox(*gQuiz, GetDlgCtrlID(box)) : 0;
    const ScrollPositions wanted = scrollPositionsFor(point, margin);
    SetScrollPos(pane, SB_VERT, wanted.vertical, TRUE);
    SetScrollPos(pane, SB_HORZ, wanted.horizontal, TRUE);
    const int horizontal = GetScrollPos(pane, SB_HORZ);
    const int vertical = GetScrollPos(pane, SB_VERT);
    scrollPaneContent(pane, view.horizontal - horizontal, view.vertical - vertical);
}

LRESULT onSetFocus(HWND box, WPARAM wParam, LPARAM lParam) {
    SendMessageA(box, EM_SETSEL, 0, kSelectAllEnd);
    scrollIntoView(box);
    return passOn(box, WM_SETFOCUS, wParam, lParam);
}

LRESULT onKillFocus(HWND box, WPARAM wParam, LPARAM lParam) {
    judge(box);
    return passOn(box, WM_KILLFOCUS, wParam, lParam);
}

// Keys act when released, or when pressed together with Alt.
LRESULT onKey(HWND box, UINT message, WPARAM key, LPARAM lParam) {
    switch (key) {
    case VK_RETURN:
        judge(box);
        return 1;
    case VK_PRIOR:
    case VK_UP:
        SendMessageA(box, WM_VSCROLL, SB_PAGEUP, 0);
        break;
    case VK_NEXT:
    case VK_DOWN:
        SendMessageA(box, WM_VSCROLL, SB_PAGEDOWN, 0);
        break;
    case VK_F1:
        fillUnsolvedBoxes(box);
        break;
    case VK_F2:
        if (gQuiz) saveAnswersOrWarn(*gQuiz, GetAncestor(box, GA_ROOT));
        break;
    default:
        break;
    }
    return passOn(box, message, key, lParam);
}

// Tab, carriage return and 0 never reach the edit control.
LRESULT onChar(HWND box, WPARAM character, LPARAM lParam) {
    if (character == 0 || character == '\t' || character == '\r') return 0;
    return passOn(box, WM_CHAR, character, lParam);
}

// The answer box of the pane that holds the keyboard focus, if one does.
HWND answerBoxWithFocus(const PaneLookup& controls, int boxCount) {
    HWND focus = GetFocus();
    if (!focus || GetParent(focus) != controls.pane()) return nullptr;
    const int id = GetDlgCtrlID(focus);
    if (id <= kAnswerBoxBase || id > kAnswerBoxBase + boxCount) return nullptr;
    return controls.item(id) == focus ? focus : nullptr;
}

// Where the pane's view goes when the focus walks through boxes, worked out
// without moving anything: each box entered is brought into view as
// scrollIntoView would, from where the walk has the view so far. settle()
// then scrolls the pane once, to where the walk ends.
class ScrollWalk {
public:
    explicit ScrollWalk(HWND pane) : pane_(pane) {
        RECT paneRect{};
        GetWindowRect(pane, &paneRect);
        readBar(SB_HORZ, horizontal_);
        readBar(SB_VERT, vertical_);
        view_ = {horizontal_.position, vertical_.position, paneRect.right - paneRect.left,
                 paneRect.bottom - paneRect.top};
    }

    void bringIntoView(HWND box) {
        RECT boxRect{};
        GetWindowRect(box, &boxRect);
        // The controls stay where the walk began: content place = place + start position.
        POINT corner{boxRect.left + horizontal_.position + kBoxPointInset, boxRect.top + vertical_.position};
        ScreenToClient(pane_, &corner);
        const ContentPoint point{corner.x, corner.y};
        if (boxInView(view_, point)) return;
        const int margin = gQuiz ? marginAboveBox(*gQuiz, GetDlgCtrlID(box)) : 0;
        const ScrollPositions wanted = scrollPositionsFor(point, margin);
        view_.vertical = settledScrollPosition(vertical_, wanted.vertical);
        view_.horizontal = settledScrollPosition(horizontal_, wanted.horizontal);
    }

    void settle() const {
        if (view_.horizontal == horizontal_.position && view_.vertical == vertical_.position) return;
        SetScrollPos(pane_, SB_VERT, view_.vertical, TRUE);
        SetScrollPos(pane_, SB_HORZ, view_.horizontal, TRUE);
        const int horizontal = GetScrollPos(pane_, SB_HORZ);
        const int vertical = GetScrollPos(pane_, SB_VERT);
        scrollPaneContent(pane_, horizontal_.position - horizontal, vertical_.position - vertical);
    }

private:
    void readBar(int bar, ScrollBarState& state) const {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        if (!GetScrollInfo(pane_, bar, &info)) return;
        state = {info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos, info.nTrackPos};
    }

    HWND pane_;
    ScrollBarState horizontal_;
    ScrollBarState vertical_;
    PaneView view_;
};

}  // namespace

LRESULT CALLBACK answerBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        return onSetFocus(box, wParam, lParam);
    case WM_KILLFOCUS:
        return onKillFocus(box, wParam, lParam);
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
        return onKey(box, message, wParam, lParam);
    case WM_CHAR:
        return onChar(box, wParam, lParam);
    default:
        return passOn(box, message, wParam, lParam);
    }
}

void subclassAnswerBox(HWND box) {
    if (!box) return;
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&answerBoxProc)));
    // A box subclassed twice must not make answerBoxProc call itself.
    if (previous && previous != &answerBoxProc) editClassProc = previous;
}

void fillUnsolvedBoxes(HWND box) {
    if (!gQuiz) return;
    HWND pane = GetParent(box);
    const PaneLookup controls(pane);
    char text[kBoxTextSize] = {};
    GetWindowTextA(box, text, kBoxTextSize);
    const int boxCount = gQuiz->questionCount * boxesPerQuestion(*gQuiz);

    // The fill walks the focus from box to box: each box left is judged, each
    // box entered is selected and scrolled into view. Only the judgings and
    // where the view ends matter once F1 is done, so the walk is followed in
    // arithmetic; the score and the layout follow once, at the end.
    ScrollWalk view(pane);
    HWND holder = answerBoxWithFocus(controls, boxCount);
    bool focusReturns = false;
    {
        PaneDrawingHeld held(pane);  // the pane is drawn once, after the fill
        for (int number = 1; number <= boxCount; ++number) {
            HWND target = controls.item(kAnswerBoxBase + number);
            if (!target) continue;
            char verdict[kBoxTextSize] = {};
            if (HWND label = controls.item(kVerdictLabelBase + number)) GetWindowTextA(label, verdict, kBoxTextSize);
            if (std::strcmp(verdict, kVerdictRight) == 0) continue;
            SetWindowTextA(target, text);
            if (target == holder) continue;  // the focus is there already
            if (holder) judgeAnswerBox(controls, GetDlgCtrlID(holder), ScoreRefresh::held);
            holder = target;
            view.bringIntoView(target);
        }
        // The focus comes back to the box where F1 was pressed.
        focusReturns = holder != box;
        if (holder && focusReturns) judgeAnswerBox(controls, GetDlgCtrlID(holder), ScoreRefresh::held);
    }
    view.settle();
    finishHeldJudging(pane);
    if (!focusReturns) return;
    if (GetFocus() != box) {
        SetFocus(box);
    } else {
        SendMessageA(box, EM_SETSEL, 0, kSelectAllEnd);
        scrollIntoView(box);
    }
}

}  // namespace varlo
