/*
 * Forwards the pane forms of saving and of the unreadable-file warning, passing the pane's quiz,
 * window and saved-file status along.
 */
#include "questions/question_pane_state_win.h"

namespace varlo {

bool saveAnswersOrWarn(QuestionPaneState& pane, HWND owner, SaveMoment moment) {
    return saveAnswersOrWarn(pane.quiz, pane.window, pane.savedFile, owner, moment);
}

bool warnIfSavedAnswersUnreadable(const QuestionPaneState& pane, HWND owner) {
    return warnIfSavedAnswersUnreadable(pane.quiz, pane.savedFile, owner);
}

}  // namespace varlo
