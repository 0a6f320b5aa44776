#pragma once
// The Win32 half of the quiz record's life: the fonts and brushes both panes
// share are created after the defaults are set and deleted at teardown.

#include <windows.h>

#include "content/quiz_model.h"

namespace varlo {

// Creates scoreFont, titleFont, promptFont, backgroundBrush, promptBrush and
// the verdict brushes.
void createSharedGdiObjects(QuizState& quiz);

// Replaces backgroundBrush with a brush of the loaded background colour.
void resetBackgroundBrush(QuizState& quiz);

// Deletes every font and brush the record holds and clears the handles.
void deleteSharedGdiObjects(QuizState& quiz);

// The record's fonts and brushes for as long as it lives: created with it,
// deleted with it. The record keeps the handles (its fields), this owns them.
class SharedGdiObjects {
public:
    explicit SharedGdiObjects(QuizState& quiz) : quiz_(quiz) { createSharedGdiObjects(quiz_); }
    ~SharedGdiObjects() { deleteSharedGdiObjects(quiz_); }
    SharedGdiObjects(const SharedGdiObjects&) = delete;
    SharedGdiObjects& operator=(const SharedGdiObjects&) = delete;

private:
    QuizState& quiz_;
};

}  // namespace varlo
