#pragma once
// The main window: class "Varlo", 930 x 600 centred, the header pane above the
// question pane, a footer line.

#include <windows.h>

namespace varlo {

inline constexpr char kMainWindowClass[] = "Varlo";
inline constexpr int kFooterLabelId = 8000;

// Shown when the main window or one of its panes cannot be made.
inline constexpr char kStartupFailureText[] = "Erreur dans la cr\xe9"
                                              "ation de la fen\xea"
                                              "tre principale";
inline constexpr char kStartupFailureCaption[] = "Varlo";
// The player's exit code when its window or a pane cannot be made.
inline constexpr int kStartupFailedExitCode = 1;

// The main window's procedure. The window is made with the Player
// (app/player_win.h) as CreateWindowExA's parameter and keeps it in
// GWLP_USERDATA.
LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool registerMainWindowClass(HINSTANCE instance);

// Lays the panes and the footer out for the main window's client size.
void layoutMainWindow(HWND main, int clientWidth, int clientHeight);

}  // namespace varlo
