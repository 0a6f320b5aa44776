#pragma once
// Everything one run of the player owns: the quiz record with its shared
// fonts and brushes, the media host, each pane's state, the main window's
// footer brush and the windows themselves. Start-up makes it and hands each
// window its part as the window is made; its destructor is the player's one
// teardown, whether the windows were all made or not.

#include <windows.h>

#include "app/header_pane_win.h"
#include "content/quiz_model.h"
#include "content/quiz_state_win.h"
#include "questions/media_win.h"
#include "questions/question_pane_state_win.h"
#include "win32/gdi_object_win.h"

namespace varlo {

struct PlayerWindows {
    HWND main = nullptr;
    HWND header = nullptr;
    HWND questions = nullptr;  // null again once the pane is destroyed
};

struct Player {
    Player();
    ~Player();  // destroys the windows, ends the media host; then the rest goes
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Names the windows wherever they are known: here, in the quiz record,
    // and to the question pane (its header).
    void setWindows(const PlayerWindows& made);

    QuizState quiz;
    SharedGdiObjects sharedObjects{quiz};
    MediaHost media;
    QuestionPaneState questions{quiz, &media};
    HeaderPaneState header{quiz, &questions};
    BrushHolder footerBrush;
    PlayerWindows windows;
};

// The main window with its two panes, made from the player's quiz, shown and
// laid out; kept in player.windows (and the quiz's pane handles) and
// returned. On failure whatever was made is destroyed again and all handles
// are null.
PlayerWindows createPlayerWindows(HINSTANCE instance, Player& player);

// The whole life of the player: start-up, message loop, teardown. Returns the
// WM_QUIT code (0), also when the window class cannot be registered, and
// kStartupFailedExitCode when the main window or a pane cannot be made.
int runPlayer(HINSTANCE instance, const unsigned char* block0);

}  // namespace varlo
