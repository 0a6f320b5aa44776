#pragma once
// The saved-answers file: one CR LF line per answer box, named after the
// executable, in the current directory.

#include <windows.h>

#include <string>

#include "content/quiz_model.h"

namespace varlo {

// Writes every answer box's text. Returns false when the file could not be
// written; the answers saved before are then left as they were.
bool saveAnswers(const QuizState& quiz);

// Hands out the saved lines one answer box at a time while the question pane
// builds its boxes. With no file every line is empty.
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
    const unsigned char* view_ = nullptr;
    size_t size_ = 0;
    size_t cursor_ = 0;
};

}  // namespace varlo
