#pragma once
// Playback of the clips of sound and video quizzes: the media host (the ATL
// hosting library and COM) around the program's life, one media player
// control per question hosted in the question's media window, and the play
// and stop buttons. Only one clip plays at a time.
//
// Start-up owns the host; each question pane owns its players and the media
// file they last played (MediaPlayers, in the pane's state).

#include <windows.h>

#include <array>

#include "content/media_clip.h"
#include "content/quiz_model.h"
#include "questions/media_file_win.h"
#include "questions/media_player_com_win.h"
#include "win32/com_pointer_win.h"

namespace varlo {

struct MediaHost {
    HMODULE library = nullptr;
    AtlAxAttachControlEntry attach = nullptr;
    bool comStarted = false;
};

// One question's player, its controls, and whether it was last told to play.
struct MediaSlot {
    HWND host = nullptr;
    ComPointer<IWMPPlayer> player;
    ComPointer<IWMPControls> controls;
    bool playing = false;
};

struct MediaPlayers {
    std::array<MediaSlot, kMediaSlots> slots;
    int current = 0;  // the question last started; 0 before the first start
    MediaFile lastFile;
};

// Before any window exists: loads the hosting library, finds its attach
// entry and starts COM, for a sound or video quiz only. A library that does
// not load or lacks the entry leaves the host unstarted, so that every
// player set-up fails with its message. `hostLibrary` names another library
// than "atl.dll" (tests).
void startMediaHost(MediaHost& host, const QuizState& quiz, const char* hostLibrary = kHostLibrary);

// After the message loop, for a sound or video quiz: destroys the main
// window (and with it the question pane, which releases its players and
// deletes its last media file), then ends COM and unloads the hosting library.
void shutdownMediaHost(MediaHost& host, const QuizState& quiz, HWND mainWindow);

// Puts a player into `mediaWindow` for the question of 0-based index
// `questionIndex`, with auto-start off and no controls of its own. No host,
// or one that did not start, fails like a player that cannot be made. On
// failure tells the player ("Erreur WindowsMediaPlater", owned by the
// question pane) and returns false.
bool setUpPlayer(MediaPlayers& players, const MediaHost* host, HWND mediaWindow, int questionIndex);

// Play button of question `question` (1-based): stops every player, deletes
// the last media file, writes this question's clip and plays it from its
// start. A question without a clip plays nothing.
void startClip(MediaPlayers& players, QuizState& quiz, int question);

// Any stop button: stops the clip last started and deletes its file.
void stopClip(MediaPlayers& players);

// The question pane is closing (WM_CLOSE, WM_DESTROY): stops every player, so
// that none holds the last media file open, and deletes that file.
void endPlayback(MediaPlayers& players);

// The question pane is gone with its windows: every player is released, then
// the file one may have kept open is deleted again.
void releasePlayers(MediaPlayers& players);

// The player of a question (0-based index) and whether it was last told to
// play; null and false when it has none.
IWMPPlayer* questionPlayer(const MediaPlayers& players, int questionIndex);
bool clipPlaying(const MediaPlayers& players, int questionIndex);

}  // namespace varlo
