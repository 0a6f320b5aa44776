#include "questions/question_pane_win.h"

#include <algorithm>

#include "checking/box_numbering.h"
#include "content/media_clip.h"
#include "questions/control_ids.h"
#include "questions/label_colours.h"
#include "questions/media_win.h"
#include "questions/pane_builder_win.h"
#include "questions/pane_controls_win.h"
#include "questions/pane_judging_win.h"
#include "questions/pane_layout_win.h"
#include "resources/resource_ids.h"
#include "win32/gdi_object_win.h"

namespace varlo {
namespace {

constexpr COLORREF kBravoColour = RGB(0, 255, 0);
constexpr COLORREF kBlackText = RGB(0, 0, 0);
constexpr COLORREF kWhiteText = RGB(255, 255, 255);

QuestionPaneState* stateOf(HWND pane) {
    return reinterpret_cast<QuestionPaneState*>(GetWindowLongPtrA(pane, DWLP_USER));
}

// The pane takes its state from CreateDialogParamA's parameter; without one
// it stays an empty pane.
BOOL onInitDialog(HWND pane, LPARAM parameter) {
    auto* state = reinterpret_cast<QuestionPaneState*>(parameter);
    if (!state) return TRUE;
    SetWindowLongPtrA(pane, DWLP_USER, parameter);
    state->window = pane;
    QuizState& quiz = state->quiz;
    state->bravoBrush.reset(CreateSolidBrush(kBravoColour));
    quiz.contentWidth = 0;
    quiz.contentHeight = 0;
    if (quiz.quizKind == kSoundQuiz || quiz.quizKind == kVideoQuiz) {
        HINSTANCE module = GetModuleHandleA(nullptr);
        state->playIcon = LoadIconA(module, MAKEINTRESOURCEA(IDI_PLAY));
        state->stopIcon = LoadIconA(module, MAKEINTRESOURCEA(IDI_STOP));
    }
    PaneControls& table = attachPaneControls(pane);
    // One score refresh for all the restored answers; none when no verdict
    // changed, so the code box stays empty until the first one does.
    if (buildQuestionPane(*state, pane, table)) finishHeldJudging(*state, PaneLookup(pane));
    setScrollRanges(quiz, pane);
    return TRUE;
}

COLORREF brushColour(HBRUSH brush) {
    LOGBRUSH info{};
    GetObjectA(brush, sizeof info, &info);
    return info.lbColor;
}

// A coloured label reads as one block: its text cell takes the brush's colour.
INT_PTR colouredLabel(HDC dc, HBRUSH brush) {
    SetBkColor(dc, brushColour(brush));
    return reinterpret_cast<INT_PTR>(brush);
}

HBRUSH verdictBrush(const QuestionPaneState& state, const char* text) {
    const QuizState& quiz = state.quiz;
    switch (verdictColour(text)) {
        case VerdictColour::kRight: return state.bravoBrush.get();
        case VerdictColour::kWrong: return quiz.wrongBrush;
        case VerdictColour::kAnagram: return quiz.anagramBrush;
        case VerdictColour::kHint: return quiz.hintBrush;
        case VerdictColour::kDefault: break;
    }
    return nullptr;
}

INT_PTR onCtlColorStatic(const QuestionPaneState& state, HDC dc, HWND control) {
    const QuizState& quiz = state.quiz;
    const int id = static_cast<int>(GetWindowLongA(control, GWL_ID));
    switch (labelFamily(id, quiz.questionCount, answersAsked(quiz))) {
        case LabelFamily::kPlain:
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, blackLabelText(quiz.backgroundRed, quiz.backgroundGreen) ? kBlackText : kWhiteText);
            return reinterpret_cast<INT_PTR>(quiz.backgroundBrush);
        case LabelFamily::kVerdict: {
            char text[kTextSize] = {};
            GetWindowTextA(control, text, kTextSize);
            HBRUSH brush = verdictBrush(state, text);
            return brush ? colouredLabel(dc, brush) : 0;
        }
        case LabelFamily::kPrompt: return colouredLabel(dc, quiz.promptBrush);
        case LabelFamily::kOther: break;
    }
    return 0;
}

// The picture controls own the bitmaps they show.
void deletePictures(const QuizState& quiz, HWND pane) {
    if (quiz.quizKind != kPictureQuiz) return;
    const int count = std::clamp(quiz.questionCount, 0, kMaxQuestions);
    const PaneLookup controls(pane);
    for (int j = 1; j <= count; ++j) {
        HWND picture = controls.item(kPictureBase + j);
        if (!picture) continue;
        BitmapHolder shown(reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, 0)));
    }
}

void onDestroy(QuestionPaneState& state, HWND pane) {
    deletePictures(state.quiz, pane);
    endPlayback(state.players);
    releasePaneControls(pane);
}

// Once the controls are gone: the players they hosted are released (and the
// file one may have kept open deleted), the brush they painted with goes,
// and the state no longer names this window.
void onNcDestroy(QuestionPaneState& state, HWND pane) {
    releasePlayers(state.players);
    state.bravoBrush.reset();
    state.window = nullptr;
    SetWindowLongPtrA(pane, DWLP_USER, 0);
}

// Play buttons 6001 to 6096 start their question's clip, stop buttons 7001
// to 7096 stop the clip that plays; in a sound or video quiz only.
void onCommand(QuestionPaneState& state, WPARAM wParam) {
    QuizState& quiz = state.quiz;
    if (quiz.quizKind != kSoundQuiz && quiz.quizKind != kVideoQuiz) return;
    const int id = LOWORD(wParam);
    if (id > kPlayButtonBase && id <= kPlayButtonBase + kMediaSlots)
        startClip(state.players, quiz, id - kPlayButtonBase);
    else if (id > kStopButtonBase && id <= kStopButtonBase + kMediaSlots)
        stopClip(state.players);
}

}  // namespace

INT_PTR CALLBACK questionPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return onInitDialog(pane, lParam);
    QuestionPaneState* state = stateOf(pane);
    if (!state) return FALSE;
    switch (message) {
        case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(state->quiz.backgroundBrush);
        case WM_CTLCOLORSTATIC:
            return onCtlColorStatic(*state, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_COMMAND: onCommand(*state, wParam); return 0;
        case WM_SIZE: onPaneSize(state->quiz, pane); return 0;
        case WM_HSCROLL: onPaneHScroll(pane, wParam); return 0;
        case WM_VSCROLL: onPaneVScroll(pane, wParam); return 0;
        // Handled here: left to the default procedure, the turn would also
        // reach the main window and scroll the pane a second time.
        case WM_MOUSEWHEEL:
            onPaneMouseWheel(pane, wParam);
            SetWindowLongPtrA(pane, DWLP_MSGRESULT, 0);
            return TRUE;
        case WM_PAINT:
        case WM_ERASEBKGND:
        case WM_NCPAINT: return DefWindowProcA(pane, message, wParam, lParam);
        case WM_DESTROY: onDestroy(*state, pane); return 0;
        case WM_NCDESTROY: onNcDestroy(*state, pane); return 0;
        // The brush and pictures stay until the pane is destroyed, as its
        // labels still paint with them.
        case WM_CLOSE: endPlayback(state->players); return 0;
        default: return 0;
    }
}

QuestionPaneState* questionPaneState(HWND pane) {
    if (!pane || GetWindowLongPtrA(pane, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&questionPaneProc)) return nullptr;
    return stateOf(pane);
}

}  // namespace varlo
