/*
 * Runs the main window. WM_NCCREATE stores the Player passed at creation in GWLP_USERDATA, and
 * every handler reads it back from there. WM_CREATE adds the footer label, WM_SIZE lays the panes
 * and the footer out through the main_layout rules, and wheel turns are forwarded to the question
 * pane as scroll requests. Closing saves the answers, destroys the question pane and posts the
 * quit message, while WM_NCDESTROY frees the footer brush and clears every window handle the
 * Player holds.
 */
#include "app/main_window_win.h"

#include "app/main_layout.h"
#include "app/player_win.h"
#include "questions/pane_scrolling.h"

namespace varlo {
namespace {

constexpr COLORREF kFooterColour = RGB(212, 208, 200);
constexpr DWORD kFooterStyle = WS_CHILD | WS_VISIBLE;

Player* playerOf(HWND window) { return reinterpret_cast<Player*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

void place(HWND control, const MainRect& r, UINT flags) {
    SetWindowPos(control, nullptr, r.x, r.y, r.width, r.height, flags);
}

// The player comes in CreateWindowExA's parameter and stays with the window.
void onNcCreate(HWND window, LPARAM lParam) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    auto* player = static_cast<Player*>(creation->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(player));
    // The footer brush is made here, before WM_CREATE makes the footer it colours.
    if (player) player->footerBrush.reset(CreateSolidBrush(kFooterColour));
}

LRESULT onCreate(HWND window, const Player& player) {
    RECT client{};
    GetClientRect(window, &client);
    // The first place comes from the fixed initial rectangle; footerRect takes over at the first
    // layout.
    const MainRect r = initialFooterRect(client.bottom);
    HWND footer = CreateWindowExA(0, "Static", player.quiz.footerText, kFooterStyle, r.x, r.y, r.width, r.height,
                                  window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFooterLabelId)),
                                  GetModuleHandleA(nullptr), nullptr);
    SendMessageA(footer, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_QUESTION)));
    return 0;
}

LRESULT onSize(HWND window, WPARAM kind, LPARAM size) {
    // A minimized window reports 0 x 0, which would give the panes negative widths such as 0 - 11.
    if (kind != SIZE_MINIMIZED) layoutMainWindow(window, LOWORD(size), HIWORD(size));
    return 0;
}

// This runs at WM_CLOSE and again at WM_DESTROY; the second time it finds the handle null and only
// posts the quit message again.
void destroyQuestionPaneAndQuit(Player& player) {
    if (player.windows.questions) DestroyWindow(player.windows.questions);
    player.windows.questions = nullptr;
    player.quiz.questionPane = nullptr;
    PostQuitMessage(0);
}

// The answers are saved while every box still exists; the main window itself
// stays until teardown.
LRESULT onClose(HWND window, Player& player) {
    // The moment picks the warning text used if saving fails.
    saveAnswersOrWarn(player.questions, window, SaveMoment::kBeforeClosing);
    destroyQuestionPaneAndQuit(player);
    return 0;
}

LRESULT onDestroy(Player& player) {
    destroyQuestionPaneAndQuit(player);
    return 0;
}

// The footer's brush goes with the window that painted with it; the panes
// went with it too.
void onNcDestroy(HWND window, Player& player) {
    player.footerBrush.reset();
    // Empties the handles in the Player, the quiz record and the question pane state; once
    // GWLP_USERDATA is cleared, later messages go straight to DefWindowProcA.
    player.setWindows({});
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

LRESULT onCtlColorStatic(const Player& player, HWND control) {
    // Only the footer gets the footer brush; other statics get 0.
    if (GetWindowLongA(control, GWL_ID) == kFooterLabelId) return reinterpret_cast<LRESULT>(player.footerBrush.get());
    return 0;
}

LRESULT onMouseWheel(const Player& player, WPARAM wParam) {
    // The same rule as over the pane itself: one notch at a time.
    const auto request = wheelScrollCode(HIWORD(wParam));
    HWND pane = player.windows.questions;
    // Nothing is posted when the wheel gives no request or the pane is already gone.
    if (request && pane) PostMessageA(pane, WM_VSCROLL, static_cast<WPARAM>(*request), 0);
    return 0;
}

}  // namespace

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The player is stored before the lookup, so WM_NCCREATE itself already sees it; messages that
    // come before it go to DefWindowProcA.
    if (message == WM_NCCREATE) onNcCreate(window, lParam);
    Player* player = playerOf(window);
    if (!player) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
        case WM_CREATE: return onCreate(window, *player);
        case WM_SIZE: return onSize(window, wParam, lParam);
        case WM_CLOSE: return onClose(window, *player);
        case WM_DESTROY: return onDestroy(*player);
        // DefWindowProcA still runs, so the default WM_NCDESTROY work happens.
        case WM_NCDESTROY: onNcDestroy(window, *player); return DefWindowProcA(window, message, wParam, lParam);
        case WM_CTLCOLORSTATIC: return onCtlColorStatic(*player, reinterpret_cast<HWND>(lParam));
        case WM_MOUSEWHEEL: return onMouseWheel(*player, wParam);
        default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool registerMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour index plus one is the form the class brush field takes for a system colour.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_SCROLLBAR + 1));
    windowClass.lpszClassName = kMainWindowClass;
    return RegisterClassExA(&windowClass) != 0;
}

void layoutMainWindow(HWND main, int w, int h) {
    // Panes are moved only when the Player and their handles exist; the footer is found by id even
    // without a Player.
    if (const Player* player = playerOf(main)) {
        if (player->windows.questions) place(player->windows.questions, questionPaneRect(w, h), SWP_NOZORDER);
        if (player->windows.header) place(player->windows.header, headerPaneRect(w), SWP_NOZORDER);
    }
    if (HWND footer = GetDlgItem(main, kFooterLabelId))
        place(footer, footerRect(w, h), SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

}  // namespace varlo
