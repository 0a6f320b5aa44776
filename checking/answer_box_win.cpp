#include "checking/answer_box_win.h"

#include <cstring>

#include "app/player_globals_win.h"
#include "app/saved_answers_win.h"
#include "checking/box_judging_win.h"
#include "checking/box_scroll.h"
#include "checking/verdicts.h"
#include "questions/box_numbering.h"
#include "questions/control_ids.h"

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
    ScrollWindow(pane, view.horizontal - horizontal, view.vertical - vertical, nullptr, nullptr);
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
    char text[kBoxTextSize] = {};
    GetWindowTextA(box, text, kBoxTextSize);
    const int boxCount = gQuiz->questionCount * boxesPerQuestion(*gQuiz);
    for (int number = 1; number <= boxCount; ++number) {
        HWND target = GetDlgItem(pane, kAnswerBoxBase + number);
        if (!target) continue;
        char verdict[kBoxTextSize] = {};
        GetDlgItemTextA(pane, kVerdictLabelBase + number, verdict, kBoxTextSize);
        if (std::strcmp(verdict, kVerdictRight) == 0) continue;
        SetWindowTextA(target, text);
        SetFocus(target);  // the box left is judged, this one is selected
    }
    SetFocus(box);
}

}  // namespace varlo
