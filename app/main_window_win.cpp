#include "app/main_window_win.h"

#include "app/main_layout.h"
#include "app/player_globals_win.h"
#include "app/saved_answers_win.h"
#include "questions/pane_scrolling.h"

namespace varlo {
namespace {

constexpr COLORREF kFooterColour = RGB(212, 208, 200);
constexpr DWORD kFooterStyle = WS_CHILD | WS_VISIBLE;

HBRUSH footerBrush = nullptr;

void place(HWND control, const MainRect& r, UINT flags) {
    SetWindowPos(control, nullptr, r.x, r.y, r.width, r.height, flags);
}

LRESULT onCreate(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const MainRect r = initialFooterRect(client.bottom);
    HWND footer = CreateWindowExA(0, "Static", gQuiz ? gQuiz->footerText : "", kFooterStyle, r.x, r.y,
                                  r.width, r.height, window,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFooterLabelId)),
                                  GetModuleHandleA(nullptr), nullptr);
    SendMessageA(footer, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    SendMessageA(window, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_QUESTION)));
    return 0;
}

LRESULT onSize(HWND window, WPARAM kind, LPARAM size) {
    if (kind != SIZE_MINIMIZED) layoutMainWindow(window, LOWORD(size), HIWORD(size));
    return 0;
}

void destroyQuestionPaneAndQuit() {
    if (gQuestionPane) DestroyWindow(gQuestionPane);
    gQuestionPane = nullptr;
    if (gQuiz) gQuiz->questionPane = nullptr;
    PostQuitMessage(0);
}

// The answers are saved while every box still exists; the main window itself
// stays until teardown.
LRESULT onClose(HWND window) {
    if (gQuiz) saveAnswersOrWarn(*gQuiz, window, SaveMoment::beforeClosing);
    destroyQuestionPaneAndQuit();
    return 0;
}

LRESULT onDestroy() {
    destroyQuestionPaneAndQuit();
    return 0;
}

LRESULT onCtlColorStatic(HWND control) {
    if (GetWindowLongA(control, GWL_ID) == kFooterLabelId) return reinterpret_cast<LRESULT>(footerBrush);
    return 0;
}

LRESULT onMouseWheel(WPARAM wParam) {
    // The same rule as over the pane itself: one notch at a time.
    const auto request = wheelScrollCode(HIWORD(wParam));
    if (request && gQuestionPane) PostMessageA(gQuestionPane, WM_VSCROLL, static_cast<WPARAM>(*request), 0);
    return 0;
}

}  // namespace

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return onCreate(window);
        case WM_SIZE: return onSize(window, wParam, lParam);
        case WM_CLOSE: return onClose(window);
        case WM_DESTROY: return onDestroy();
        case WM_CTLCOLORSTATIC: return onCtlColorStatic(reinterpret_cast<HWND>(lParam));
        case WM_MOUSEWHEEL: return onMouseWheel(wParam);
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
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_SCROLLBAR + 1));
    windowClass.lpszClassName = kMainWindowClass;
    return RegisterClassExA(&windowClass) != 0;
}

void createFooterBrush() {
    if (!footerBrush) footerBrush = CreateSolidBrush(kFooterColour);
}

void deleteFooterBrush() {
    if (footerBrush) DeleteObject(footerBrush);
    footerBrush = nullptr;
}

void layoutMainWindow(HWND main, int w, int h) {
    if (gQuestionPane) place(gQuestionPane, questionPaneRect(w, h), SWP_NOZORDER);
    if (gHeaderPane) place(gHeaderPane, headerPaneRect(w), SWP_NOZORDER);
    if (HWND footer = GetDlgItem(main, kFooterLabelId))
        place(footer, footerRect(w, h), SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

}  // namespace varlo
