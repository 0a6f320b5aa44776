#pragma once
// The saved-answers file: one CR LF line per answer box, named after the
// executable, in the current directory.

#include <windows.h>

#include <string>

#include "app/saved_answers.h"
#include "content/quiz_model.h"

namespace varlo {

// Writes every answer box's text into a temporary file beside the saved one,
// then puts it in place, so a failed save never spoils the answers saved
// before. Returns false when the file could not be written.
bool saveAnswers(const QuizState& quiz);

// When the answers are saved.
enum class SaveMoment {
    onRequest,      // "Sauver", F2
    beforeClosing,  // the main window's WM_CLOSE: the player is told the answers will be lost
};

// What every save the player can see goes through: saveAnswers, and when
// the file cannot be written, a message box (owned by `owner`, caption
// "Varlo") telling the player so. The main window's WM_CLOSE calls
// saveAnswersOrWarn(quiz, mainWindow, SaveMoment::beforeClosing) before it
// destroys anything. Returns whether the answers were saved.
bool saveAnswersOrWarn(const QuizState& quiz, HWND owner, SaveMoment moment = SaveMoment::onRequest);

// The saved-answers file's name for this executable (relative: current directory).
std::string savedAnswersPath();

// Hands out the saved lines one answer box at a time while the question pane
// builds its boxes. With no file (or an empty one) every line is empty.
class SavedAnswersReader {
public:
    SavedAnswersReader();   // opens
    ~SavedAnswersReader();  // closes
    SavedAnswersReader(const SavedAnswersReader&) = delete;
    SavedAnswersReader& operator=(const SavedAnswersReader&) = delete;

    // The next box's initial text, at most 85 characters, possibly empty.
    std::string nextLine();

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    HANDLE mapping_ = nullptr;
    const char* view_ = nullptr;
    SavedLineCursor lines_;
};

}  // namespace varlo
