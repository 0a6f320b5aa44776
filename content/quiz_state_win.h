#pragma once
// The Win32 half of the quiz record's life: the fonts and brushes both panes
// share are created after the defaults are set and deleted at teardown.

#include <windows.h>

#include "content/quiz_model.h"

namespace varlo {

// The record's fonts and brushes for as long as it lives: scoreFont,
// titleFont, promptFont, backgroundBrush, promptBrush and the verdict brushes,
// created after the defaults are set and deleted when the holder goes (the
// handles cleared). The record keeps the handles (its fields), this owns them.
class SharedGdiObjects {
public:
    explicit SharedGdiObjects(QuizState& quiz);
    ~SharedGdiObjects();
    SharedGdiObjects(const SharedGdiObjects&) = delete;
    SharedGdiObjects& operator=(const SharedGdiObjects&) = delete;

private:
    QuizState& quiz_;
};

// Replaces backgroundBrush with a brush of the loaded background colour.
void resetBackgroundBrush(QuizState& quiz);

}  // namespace varlo
