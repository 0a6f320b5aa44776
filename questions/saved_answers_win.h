#pragma once
// The saved-answers file: one CR LF line per answer box, named after the
// executable, in the current directory.

#include <windows.h>

#include <string>

#include "content/quiz_model.h"
#include "questions/saved_answers.h"

namespace varlo {

// What becomes of a saved file that could not be read when the boxes were
// built; the question pane keeps it from its building on.
enum class UnreadFile {
    kNone,       // read, empty or absent: saves replace it as usual
    kAsk,        // not read: the next save asks the player first
    kKeptAside,  // the player kept it: saves go beside it
};

// Writes the text of every answer box of `pane` into a temporary file beside
// the saved one, then puts it in place, so a failed save never spoils the
// answers saved before. Returns false when the file could not be written. A
// quiz whose package was refused has no answers of its own: nothing is
// written and the file stays as it was (true).
bool saveAnswers(const QuizState& quiz, HWND pane);

// When the answers are saved.
enum class SaveMoment {
    kOnRequest,      // "Sauver", F2
    kBeforeClosing,  // the main window's WM_CLOSE: the player is told the answers will be lost
};

// What every save the player can see goes through: saveAnswers, and when
// the file cannot be written, a message box (owned by `owner`, caption
// "Varlo") telling the player so. The main window's WM_CLOSE saves with
// SaveMoment::kBeforeClosing before it destroys anything. Returns whether the
// answers were saved.
//
// A saved file that existed but could not be read when the boxes were built
// (`unread` is ask) is never replaced in silence: the first save asks the
// player (Yes/No). "Oui" replaces it and later saves go on as usual; "Non"
// keeps it as it is and this save and every later one go to
// asideAnswersFileName beside it.
bool saveAnswersOrWarn(const QuizState& quiz, HWND pane, UnreadFile& unread, HWND owner,
                       SaveMoment moment = SaveMoment::kOnRequest);

// At start-up, once the windows are up: tells the player (message box owned
// by `owner`) that the saved file exists but could not be read (`unread` is
// ask), so the boxes start empty and the file will not be replaced without
// asking. Says nothing for a quiz whose package was refused. Returns whether
// it told.
bool warnIfSavedAnswersUnreadable(const QuizState& quiz, UnreadFile unread, HWND owner);

// The saved-answers file's name for this executable (relative: current directory).
std::string savedAnswersPath();

// Hands out the saved lines one answer box at a time while the question pane
// builds its boxes. With no file (or an empty one) every line is empty. A file
// that exists but cannot be read (held by another program, no read access, or
// the mapping failed) gives empty lines too, and sets `unread` to ask so no
// save replaces it unasked; any other outcome sets it to none.
class SavedAnswersReader {
public:
    explicit SavedAnswersReader(UnreadFile& unread);  // opens
    ~SavedAnswersReader();                            // closes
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
