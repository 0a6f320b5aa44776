#pragma once
// What one question pane keeps besides its controls: the quiz it shows, the
// header it reports its score to, the header's "Cacher" choice, what became
// of the saved-answers file, its clip players, and the brush and icons it
// paints with.
//
// Start-up (or a test) makes it and hands it to the pane in
// CreateDialogParamA's parameter; the pane keeps it in DWLP_USER. It outlives
// the pane's window; what the pane makes for its window's life (the brush,
// the players) goes when the window goes.

#include <windows.h>

#include "content/quiz_model.h"
#include "questions/media_win.h"
#include "questions/saved_answers_win.h"
#include "win32/gdi_object_win.h"

namespace varlo {

// Sent to the header after each score refresh: wParam holds how many
// questions are solved.
inline constexpr UINT kScoreChangedMessage = WM_APP + 1;

struct QuestionPaneState {
    // `mediaHost` may be null (no quiz plays clips, or a test without one):
    // every player set-up then fails with its message.
    explicit QuestionPaneState(QuizState& shown, const MediaHost* host = nullptr) : quiz(shown), mediaHost(host) {}
    QuestionPaneState(const QuestionPaneState&) = delete;
    QuestionPaneState& operator=(const QuestionPaneState&) = delete;

    QuizState& quiz;
    const MediaHost* mediaHost;
    HWND window = nullptr;    // the pane, from WM_INITDIALOG until WM_NCDESTROY
    HWND header = nullptr;    // told of every score change; may be null
    bool hideSolved = false;  // the header's "Cacher" box, as the header hands it over
    UnreadFile savedFile = UnreadFile::kNone;
    MediaPlayers players;
    BrushHolder bravoBrush;
    HICON playIcon = nullptr;  // shared icons from LoadIconA: never destroyed
    HICON stopIcon = nullptr;
    WNDPROC editProc = nullptr;  // the edit control's own procedure, under the answer boxes' one
};

// The state a pane made by questionPaneProc keeps; null for any other window.
QuestionPaneState* questionPaneState(HWND pane);

// Saving and the start-up warning, for the answers of this pane.
bool saveAnswersOrWarn(QuestionPaneState& pane, HWND owner, SaveMoment moment = SaveMoment::kOnRequest);
bool warnIfSavedAnswersUnreadable(const QuestionPaneState& pane, HWND owner);

}  // namespace varlo
