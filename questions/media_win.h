#pragma once
// Playback of the clips of sound and video quizzes: the media host (the ATL
// hosting library and COM) around the program's life, one media player
// control per question hosted in the question's media window, and the play
// and stop buttons. Only one clip plays at a time.

#include <windows.h>

#include "content/quiz_model.h"

struct IWMPPlayer;

namespace varlo {

// Before any window exists: loads the hosting library, finds its attach
// entry and starts COM, for a sound or video quiz only. A library that does
// not load or lacks the entry leaves the host unstarted, so that every
// player set-up fails with its message. `hostLibrary` names another library
// than "atl.dll" (tests).
void startMediaHost(const QuizState& quiz);
void startMediaHost(const QuizState& quiz, const char* hostLibrary);

// After the message loop, for a sound or video quiz: destroys the main
// window (and with it the players' windows), releases every player, deletes
// the last media file, ends COM and unloads the hosting library.
void shutdownMediaHost(const QuizState& quiz, HWND mainWindow);

// Puts a player into `mediaWindow` for the question of 0-based index
// `questionIndex`, with auto-start off and no controls of its own. On
// failure tells the player ("Erreur WindowsMediaPlater", owned by the
// question pane) and returns false.
bool setUpPlayer(HWND mediaWindow, int questionIndex);

// Play button of question `question` (1-based): stops every player, deletes
// the last media file, writes this question's clip and plays it from its
// start. A question without a clip plays nothing.
void startClip(QuizState& quiz, int question);

// Any stop button: stops the clip last started and deletes its file.
void stopClip();

// The question pane goes (WM_DESTROY, WM_CLOSE): stops every player, so that
// none holds the last media file open, and deletes that file.
void endPlayback();

// The player of a question (0-based index) and whether it was last told to
// play; null and false when it has none.
IWMPPlayer* questionPlayer(int questionIndex);
bool clipPlaying(int questionIndex);

}  // namespace varlo
