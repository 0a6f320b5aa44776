#include "questions/answer_box_win.h"

#include <cstring>

#include "checking/box_numbering.h"
#include "checking/verdicts.h"
#include "questions/box_scroll.h"
#include "questions/control_ids.h"
#include "questions/pane_controls_win.h"
#include "questions/pane_judging_win.h"
#include "questions/pane_layout_win.h"
#include "questions/pane_scrolling.h"

namespace varlo {
namespace {

constexpr int kBoxTextSize = 260;
constexpr int kSelectAllEnd = 260;

QuestionPaneState* stateOf(HWND box) {
    return reinterpret_cast<QuestionPaneState*>(GetWindowLongPtrA(box, GWLP_USERDATA));
}

// Hands the message to the edit control's own procedure.
LRESULT passOn(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    const QuestionPaneState* state = stateOf(box);
    if (!state || !state->editProc) return DefWindowProcA(box, message, wParam, lParam);
    return CallWindowProcA(state->editProc, box, message, wParam, lParam);
}

void judge(QuestionPaneState& state, HWND box) { judgeAnswerBox(state, PaneLookup(GetParent(box)), GetDlgCtrlID(box)); }

// The point of the box that must show, in the pane's content, the controls
// standing where the scroll positions (horizontal, vertical) put them.
ContentPoint boxContentPoint(HWND pane, HWND box, int horizontal, int vertical) {
    RECT boxRect{};
    GetWindowRect(box, &boxRect);
    POINT corner{boxRect.left + horizontal + kBoxPointInset, boxRect.top + vertical};
    ScreenToClient(pane, &corner);
    return {corner.x, corner.y};
}

// Scrolls the pane from the positions (horizontal, vertical) to `wanted`, as
// far as its scroll bars let it, the content with it.
void scrollPaneTo(HWND pane, int horizontal, int vertical, const ScrollPositions& wanted) {
    SetScrollPos(pane, SB_VERT, wanted.vertical, TRUE);
    SetScrollPos(pane, SB_HORZ, wanted.horizontal, TRUE);
    scrollPaneContent(pane, horizontal - GetScrollPos(pane, SB_HORZ), vertical - GetScrollPos(pane, SB_VERT));
}

// Scrolls the question pane so that the box, with the band of its row above
// it, shows; leaves the pane alone when the box shows already.
void scrollIntoView(const QuizState& quiz, HWND box) {
    HWND pane = GetParent(box);
    // A pane not yet on screen has nothing to show: the focus it gives its
    // first box while it is made, still at its template's small size, must
    // not scroll it away from the origin.
    if (!IsWindowVisible(pane)) return;
    RECT paneRect{};
    GetWindowRect(pane, &paneRect);
    const PaneView view{GetScrollPos(pane, SB_HORZ), GetScrollPos(pane, SB_VERT), paneRect.right - paneRect.left,
                        paneRect.bottom - paneRect.top};
    const ContentPoint point = boxContentPoint(pane, box, view.horizontal, view.vertical);
    if (boxInView(view, point)) return;
    const ScrollPositions wanted = scrollPositionsFor(point, marginAboveBox(quiz, GetDlgCtrlID(box)));
    scrollPaneTo(pane, view.horizontal, view.vertical, wanted);
}

LRESULT onSetFocus(const QuestionPaneState& state, HWND box, WPARAM wParam, LPARAM lParam) {
    SendMessageA(box, EM_SETSEL, 0, kSelectAllEnd);
    scrollIntoView(state.quiz, box);
    return passOn(box, WM_SETFOCUS, wParam, lParam);
}

LRESULT onKillFocus(QuestionPaneState& state, HWND box, WPARAM wParam, LPARAM lParam) {
    judge(state, box);
    return passOn(box, WM_KILLFOCUS, wParam, lParam);
}

// Keys act when released, or when pressed together with Alt.
LRESULT onKey(QuestionPaneState& state, HWND box, UINT message, WPARAM key, LPARAM lParam) {
    switch (key) {
        case VK_RETURN: judge(state, box); return 1;
        case VK_PRIOR:
        case VK_UP: SendMessageA(box, WM_VSCROLL, SB_PAGEUP, 0); break;
        case VK_NEXT:
        case VK_DOWN: SendMessageA(box, WM_VSCROLL, SB_PAGEDOWN, 0); break;
        case VK_F1: fillUnsolvedBoxes(state, box); break;
        case VK_F2: saveAnswersOrWarn(state, GetAncestor(box, GA_ROOT)); break;
        default: break;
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
    ScrollWalk(const QuizState& quiz, HWND pane) : quiz_(quiz), pane_(pane) {
        RECT paneRect{};
        GetWindowRect(pane, &paneRect);
        readBar(SB_HORZ, horizontal_);
        readBar(SB_VERT, vertical_);
        view_ = {horizontal_.position, vertical_.position, paneRect.right - paneRect.left,
                 paneRect.bottom - paneRect.top};
    }

    void bringIntoView(HWND box) {
        // The controls stay where the walk began: content place = place + start position.
        const ContentPoint point = boxContentPoint(pane_, box, horizontal_.position, vertical_.position);
        if (boxInView(view_, point)) return;
        const ScrollPositions wanted = scrollPositionsFor(point, marginAboveBox(quiz_, GetDlgCtrlID(box)));
        view_.vertical = settledScrollPosition(vertical_, wanted.vertical);
        view_.horizontal = settledScrollPosition(horizontal_, wanted.horizontal);
    }

    void settle() const {
        if (view_.horizontal == horizontal_.position && view_.vertical == vertical_.position) return;
        scrollPaneTo(pane_, horizontal_.position, vertical_.position, {view_.horizontal, view_.vertical});
    }

private:
    void readBar(int bar, ScrollBarState& state) const {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        if (!GetScrollInfo(pane_, bar, &info)) return;
        state = {info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos, info.nTrackPos};
    }

    const QuizState& quiz_;
    HWND pane_;
    ScrollBarState horizontal_;
    ScrollBarState vertical_;
    PaneView view_;
};

}  // namespace

// Window data rather than a comctl32 subclass: the system's subclassing finds
// its data with GetProp on every message, and the boxes get many (every move,
// every read of their text); under Wine each of those is a round trip to the
// server, which made hiding, F1 and scrolling twice as slow.
LRESULT CALLBACK answerBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    QuestionPaneState* state = stateOf(box);
    if (!state) return passOn(box, message, wParam, lParam);
    switch (message) {
        case WM_SETFOCUS: return onSetFocus(*state, box, wParam, lParam);
        case WM_KILLFOCUS: return onKillFocus(*state, box, wParam, lParam);
        case WM_KEYUP:
        case WM_SYSKEYDOWN: return onKey(*state, box, message, wParam, lParam);
        case WM_CHAR: return onChar(box, wParam, lParam);
        default: return passOn(box, message, wParam, lParam);
    }
}

void subclassAnswerBox(HWND box, QuestionPaneState& state) {
    if (!box) return;
    SetWindowLongPtrA(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&answerBoxProc)));
    // A box subclassed twice must not make answerBoxProc call itself.
    if (previous && previous != &answerBoxProc) state.editProc = previous;
}

void fillUnsolvedBoxes(QuestionPaneState& state, HWND box) {
    HWND pane = GetParent(box);
    const PaneLookup controls(pane);
    char text[kBoxTextSize] = {};
    GetWindowTextA(box, text, kBoxTextSize);
    const int boxCount = state.quiz.questionCount * boxesPerQuestion(state.quiz);

    // The fill walks the focus from box to box: each box left is judged, each
    // box entered is selected and scrolled into view. Only the judgings and
    // where the view ends matter once F1 is done, so the walk is followed in
    // arithmetic; the score and the layout follow once, at the end.
    ScrollWalk view(state.quiz, pane);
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
            if (holder) judgeAnswerBox(state, controls, GetDlgCtrlID(holder), ScoreRefresh::kHeld);
            holder = target;
            view.bringIntoView(target);
        }
        // The focus comes back to the box where F1 was pressed.
        focusReturns = holder != box;
        if (holder && focusReturns) judgeAnswerBox(state, controls, GetDlgCtrlID(holder), ScoreRefresh::kHeld);
    }
    view.settle();
    finishHeldJudging(state, controls);
    if (!focusReturns) return;
    if (GetFocus() != box) {
        SetFocus(box);
    } else {
        SendMessageA(box, EM_SETSEL, 0, kSelectAllEnd);
        scrollIntoView(state.quiz, box);
    }
}

}  // namespace varlo
