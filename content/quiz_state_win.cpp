/*
 * Creates the record's shared fonts and brushes when SharedGdiObjects is built, stores each handle
 * in the record's fields, and deletes them when it goes. The background brush takes its colour
 * from the record, so the holder must be built after the defaults are set; resetBackgroundBrush
 * replaces it once block 1 has stored a new colour.
 */
#include "content/quiz_state_win.h"

#include <cstring>

namespace varlo {
namespace {

template <typename Handle>
void deleteHandle(Handle& handle) {
    // Clearing the handle lets resetBackgroundBrush and the destructor run on the same field
    // without deleting one brush twice.
    if (handle) DeleteObject(reinterpret_cast<HGDIOBJ>(handle));
    handle = nullptr;
}

COLORREF backgroundColour(const QuizState& quiz) {
    // Masking keeps each component within 0 to 255: a stored 300 becomes 44.
    return RGB(quiz.backgroundRed & 0xFF, quiz.backgroundGreen & 0xFF, quiz.backgroundBlue & 0xFF);
}

}  // namespace

SharedGdiObjects::SharedGdiObjects(QuizState& quiz) : quiz_(quiz) {
    LOGFONTA score{};
    score.lfHeight = 25;
    score.lfWeight = FW_NORMAL;
    std::strcpy(score.lfFaceName, "Arial");
    quiz.scoreFont = CreateFontIndirectA(&score);

    LOGFONTA title{};
    title.lfHeight = -15;
    title.lfWeight = FW_BOLD;
    title.lfItalic = TRUE;
    quiz.titleFont = CreateFontIndirectA(&title);

    LOGFONTA prompt{};
    prompt.lfHeight = 15;
    prompt.lfWeight = 100;
    quiz.promptFont = CreateFontIndirectA(&prompt);

    quiz.backgroundBrush = CreateSolidBrush(backgroundColour(quiz));
    quiz.wrongBrush = CreateSolidBrush(0x000000FF);
    quiz.anagramBrush = CreateSolidBrush(0x000064FF);
    quiz.hintBrush = CreateSolidBrush(0x0026CBFF);
    quiz.promptBrush = CreateSolidBrush(0x00C0FFFF);
}

void resetBackgroundBrush(QuizState& quiz) {
    deleteHandle(quiz.backgroundBrush);
    quiz.backgroundBrush = CreateSolidBrush(backgroundColour(quiz));
}

SharedGdiObjects::~SharedGdiObjects() {
    QuizState& quiz = quiz_;
    deleteHandle(quiz.backgroundBrush);
    deleteHandle(quiz.wrongBrush);
    deleteHandle(quiz.anagramBrush);
    deleteHandle(quiz.hintBrush);
    deleteHandle(quiz.promptBrush);
    deleteHandle(quiz.titleFont);
    deleteHandle(quiz.promptFont);
    deleteHandle(quiz.scoreFont);
}

}  // namespace varlo
