// Start-up, message loop and teardown of the player.

#include <memory>

#include "app/main_layout.h"
#include "app/main_window_win.h"
#include "app/player_win.h"
#include "content/package_loader_win.h"
#include "questions/question_pane_win.h"
#include "resources/resource_ids.h"

namespace varlo {
namespace {

void reportStartupFailure() { MessageBoxA(nullptr, kStartupFailureText, kStartupFailureCaption, MB_ICONINFORMATION); }

void centreOnDesktop(HWND window) {
    RECT desktop{};
    RECT own{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(window, &own);
    const ScreenPoint origin = centredOrigin(desktop.left, desktop.top, desktop.right - desktop.left,
                                             desktop.bottom - desktop.top, own.right - own.left, own.bottom - own.top);
    SetWindowPos(window, nullptr, origin.x, origin.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

// A pane takes its state from the last parameter.
template <class State>
HWND createPane(HINSTANCE instance, int templateId, HWND main, DLGPROC procedure, State& state) {
    return CreateDialogParamA(instance, MAKEINTRESOURCEA(templateId), main, procedure,
                              reinterpret_cast<LPARAM>(&state));
}

// The question pane's keys go through the dialog manager (Tab between boxes).
int runMessageLoop(const Player& player) {
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(player.windows.questions, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

Player::Player() = default;

Player::~Player() {
    if (windows.questions) EndDialog(windows.questions, 0);
    if (windows.header) DestroyWindow(windows.header);
    setWindows({windows.main, nullptr, nullptr});
    // A sound or video quiz destroys the main window with its media host;
    // every kind of quiz: the main window goes before the record it shows.
    shutdownMediaHost(media, quiz, windows.main);
    if (windows.main) DestroyWindow(windows.main);
    setWindows({});
}

void Player::setWindows(const PlayerWindows& made) {
    windows = made;
    quiz.headerPane = made.header;
    quiz.questionPane = made.questions;
    questions.header = made.header;
}

PlayerWindows createPlayerWindows(HINSTANCE instance, Player& player) {
    PlayerWindows windows;
    windows.main = CreateWindowExA(0, kMainWindowClass, player.quiz.title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                   CW_USEDEFAULT, kMainWindowWidth, kMainWindowHeight, nullptr, nullptr, instance,
                                   &player);
    player.setWindows(windows);
    if (!windows.main) return {};
    centreOnDesktop(windows.main);

    windows.header = createPane(instance, IDD_HEADER_PANE, windows.main, headerPaneProc, player.header);
    if (windows.header) {
        ShowWindow(windows.header, SW_SHOWNORMAL);
        player.setWindows(windows);
        windows.questions = createPane(instance, IDD_QUESTION_PANE, windows.main, questionPaneProc, player.questions);
    }
    if (!windows.header || !windows.questions) {
        player.setWindows({windows.main, nullptr, nullptr});
        DestroyWindow(windows.main);  // destroys whichever pane exists with it
        player.setWindows({});
        // Destroying the main window asked a message loop that never ran to
        // quit; left in the queue, that request would close start-up's message
        // box before the player could read it.
        MSG quit{};
        PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        return {};
    }
    player.setWindows(windows);

    // The panes get their places from the main window's size rule, which has
    // to run once now that both exist.
    RECT client{};
    GetClientRect(windows.main, &client);
    layoutMainWindow(windows.main, client.right, client.bottom);
    ShowWindow(windows.main, SW_SHOWNORMAL);
    ShowWindow(windows.questions, SW_SHOWNORMAL);
    SendMessageA(windows.questions, WM_VSCROLL, SB_TOP, 0);
    return windows;
}

int runPlayer(HINSTANCE instance, const unsigned char* block0) {
    if (!registerMainWindowClass(instance)) {
        reportStartupFailure();
        return 0;
    }
    // Torn down by its destructor on every way out.
    const auto player = std::make_unique<Player>();
    loadQuizPackage(player->quiz, instance, block0);
    startMediaHost(player->media, player->quiz);

    if (!createPlayerWindows(instance, *player).main) {
        reportStartupFailure();
        return kStartupFailedExitCode;
    }
    warnIfSavedAnswersUnreadable(player->questions, player->windows.main);
    return runMessageLoop(*player);
}

}  // namespace varlo
