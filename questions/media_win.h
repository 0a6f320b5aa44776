#pragma once
// Media host of sound and video quizzes. This version of the player carries no
// media player: setting a player up fails with a message to the player, and
// the question pane stops building at the first sound or video question.

#include <windows.h>

#include "content/quiz_model.h"

namespace varlo {

// Called before any window exists. Nothing needs starting without a player.
void startMediaHost(const QuizState& quiz);

// Called after the message loop, given the main window.
void shutdownMediaHost(const QuizState& quiz, HWND mainWindow);

// Puts a player into `mediaWindow` for the question of 0-based index
// `questionIndex`. Tells the player (message box owned by the question pane)
// that media cannot be played, and returns false.
bool setUpPlayer(HWND mediaWindow, int questionIndex);

}  // namespace varlo
