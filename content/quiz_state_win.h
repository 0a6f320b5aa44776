#pragma once
// The Win32 half of the quiz record's life: the fonts and brushes every pane
// shares are created after the defaults are set and deleted at teardown.

#include <windows.h>

#include "content/quiz_model.h"

namespace varlo {

// Creates scoreFont, titleFont, backgroundBrush and the verdict brushes.
void createSharedGdiObjects(QuizState& quiz);

// Replaces backgroundBrush with a brush of the loaded background colour.
void resetBackgroundBrush(QuizState& quiz);

// Deletes every font and brush the record holds and clears the handles.
void deleteSharedGdiObjects(QuizState& quiz);

}  // namespace varlo
