#pragma once
// The main window: class "Varlo", 930 x 600 centred, the header pane above the
// question pane, a footer line, and the player's start-up and teardown.

#include <windows.h>

#include "content/quiz_model.h"

namespace varlo {

inline constexpr char kMainWindowClass[] = "Varlo";
inline constexpr int kFooterLabelId = 8000;

// Shown when the main window or one of its panes cannot be made.
inline constexpr char kStartupFailureText[] =
    "Erreur dans la cr\xe9" "ation de la fen\xea" "tre principale";
inline constexpr char kStartupFailureCaption[] = "Varlo";
// The player's exit code when its window or a pane cannot be made.
inline constexpr int kStartupFailedExitCode = 1;

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool registerMainWindowClass(HINSTANCE instance);

// The footer label's background, made before the main window and deleted at teardown.
void createFooterBrush();
void deleteFooterBrush();

// The main window with its two panes, made from gQuiz. Shown and laid out; the
// pane handles are published in gHeaderPane/gQuestionPane and in the quiz.
// On failure whatever was made is destroyed again and all handles are null.
struct PlayerWindows {
    HWND main = nullptr;
    HWND header = nullptr;
    HWND questions = nullptr;
};
PlayerWindows createPlayerWindows(HINSTANCE instance);

// Lays the panes and the footer out for the main window's client size.
void layoutMainWindow(HWND main, int clientWidth, int clientHeight);

// The whole life of the player: start-up, message loop, teardown. Returns the
// WM_QUIT code (0), also when the window class cannot be registered, and
// kStartupFailedExitCode when the main window or a pane cannot be made.
int runPlayer(HINSTANCE instance, const unsigned char* block0);

}  // namespace varlo
