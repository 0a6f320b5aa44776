/*
 * Judges one answer box of the live question pane and applies the result to its controls and to
 * the global quiz record. A wrong verdict hides the panel when the rules say so and clears
 * allRevealed. A right box whose whole question is right marks the question solved and runs the
 * extraType's solve effects. With ScoreRefresh::now the reveal-all check and the score refresh
 * follow at once. With held, the caller must call finishHeldJudging once after the batch.
 */
#include "checking/box_judging_win.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/player_globals_win.h"
#include "checking/answer_evaluation.h"
#include "checking/score_win.h"
#include "checking/verdicts.h"
#include "content/extra_type.h"
#include "images/picture_loader_win.h"
#include "questions/box_numbering.h"
#include "questions/control_ids.h"
#include "questions/control_places.h"
#include "questions/pane_controls_win.h"

namespace varlo {
namespace {

// Each verdict label's id is its answer box's id shifted by the gap between the two id bases.
constexpr int kVerdictOffset = kVerdictLabelBase - kAnswerBoxBase;  // box id + 1000
constexpr int kPreviousVerdictSize = 255;
constexpr int kSecondPictureBase = 10400;
constexpr char kPictureType[] = "IMG";

void showControl(const PaneLookup& pane, int id, int command) {
    if (HWND control = pane.item(id)) ShowWindow(control, command);
}

std::string controlText(const PaneLookup& pane, int id, int size) {
    // GetWindowTextA copies at most size - 1 characters plus a zero and returns the count copied,
    // so a missing control or a failed read gives an empty string.
    std::string text(static_cast<size_t>(size), '\0');
    HWND control = pane.item(id);
    const int length = control ? GetWindowTextA(control, text.data(), size) : 0;
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

// Every box of the question holds its expected answer, as the verdict's own
// normalisation compares them. A box not built yet reads as empty.
bool wholeQuestionRight(const PaneLookup& pane, const QuizQuestion& question, int number, int boxes) {
    for (int k = 1; k <= boxes; ++k) {
        const int boxId = kAnswerBoxBase + answerBoxNumber(number, k, boxes);
        const std::string typed = controlText(pane, boxId, kTextSize);
        if (!sameNormalisedAnswer(expectedAnswer(question, k), typed.c_str())) return false;
    }
    return true;
}

// Puts picture 10400 + n in place of question n's picture, centred on the old
// one. Only a picture quiz has picture controls to swap into.
void swapInSecondPicture(const QuizState& quiz, const PaneLookup& pane, int number) {
    if (quiz.quizKind != kPictureQuiz) return;
    HWND control = pane.item(kPictureBase + number);
    if (!control) return;
    // The second picture is the resource numbered from 10400 by the question number, loaded for
    // the picture box size and the question's row height; without it the first picture stays.
    HBITMAP fresh = loadResourcePicture(GetModuleHandleA(nullptr), kSecondPictureBase + number,
                                        kPictureType, kPictureBoxSize,
                                        quiz.rowHeights[rowHeightIndex(number)]);
    if (!fresh) return;
    BITMAP info{};
    // The bitmap's own size is needed for centring, so when it cannot be read the fresh bitmap is
    // freed and nothing changes.
    if (!GetObjectA(fresh, sizeof info, &info)) {
        DeleteObject(fresh);
        return;
    }
    RECT rect{};
    GetWindowRect(control, &rect);
    POINT topLeft{rect.left, rect.top};
    // GetWindowRect gives screen coordinates, while MoveWindow places a child control in its
    // parent's client coordinates.
    ScreenToClient(pane.pane(), &topLeft);
    const PaneRect place = centredOn(
        PaneRect{topLeft.x, topLeft.y, rect.right - rect.left, rect.bottom - rect.top},
        info.bmWidth, info.bmHeight);
    MoveWindow(control, place.x, place.y, place.width, place.height, TRUE);
    // The current image is fetched before the new one is set so the replaced bitmap can be freed;
    // the same handle is never deleted.
    auto old = reinterpret_cast<HBITMAP>(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(fresh));
    if (old && old != fresh) DeleteObject(old);
}

// The panel first, then the picture.
void applySolveEffect(const QuizState& quiz, const PaneLookup& pane, const QuizQuestion& question, int number) {
    const ExtraTypeRules rules = extraTypeRules(quiz.extraType);
    if (rules.solveShowsPanel) showControl(pane, kExtraPanelBase + number, SW_SHOWNORMAL);
    if (rules.solveSwapsPicture) swapInSecondPicture(quiz, pane, number);
    if (rules.solveWritesText) {
        if (HWND panel = pane.item(kExtraPanelBase + number)) SetWindowTextA(panel, question.extraText);
    }
}

// Every panel shows once every verdict of the quiz is "BRAVO".
void revealAllWhenAllRight(QuizState& quiz, const PaneLookup& pane, int questionCount, int boxes) {
    for (int b = 1; b <= questionCount * boxes; ++b) {
        // One label not reading the right verdict, or missing and so empty, ends the check with
        // allRevealed left at 0.
        if (controlText(pane, kVerdictLabelBase + b, kTextSize) != kVerdictRight) return;
    }
    quiz.allRevealed = 1;
    for (int n = 1; n <= questionCount; ++n) showControl(pane, kExtraPanelBase + n, SW_SHOWNORMAL);
}

// extraType 4: once every verdict reads "BRAVO", every panel shows.
void revealAllIfDue(QuizState& quiz, const PaneLookup& pane) {
    if (!extraTypeRules(quiz.extraType).revealAllAtEnd || quiz.allRevealed != 0) return;
    // A negative count reads as none and a larger one stops at kMaxQuestions, bounding how many
    // labels are read.
    const int count = std::min(std::max(quiz.questionCount, 0), kMaxQuestions);
    revealAllWhenAllRight(quiz, pane, count, boxesPerQuestion(quiz));
}

}  // namespace

bool judgeAnswerBox(HWND paneWindow, int boxId, ScoreRefresh refresh) {
    return judgeAnswerBox(PaneLookup(paneWindow), boxId, refresh);
}

bool judgeAnswerBox(const PaneLookup& pane, int boxId, ScoreRefresh refresh) {
    if (!gQuiz) return false;
    QuizState& quiz = *gQuiz;
    // The label's text is read before anything is written, since it is the only record of the
    // verdict shown so far.
    const std::string previous = controlText(pane, boxId + kVerdictOffset, kPreviousVerdictSize);

    const int boxes = boxesPerQuestion(quiz);
    const BoxPlace place = boxPlace(boxId, boxes);
    // A quiz counting more questions than its list holds judges against an
    // empty question.
    static const QuizQuestion noQuestion;
    QuizQuestion* found = questionByNumber(quiz, place.question);
    const QuizQuestion& question = found ? *found : noQuestion;

    const std::string typed = controlText(pane, boxId, kTextSize);
    const char* verdict = evaluateAnswer(expectedAnswer(question, place.answer), typed.c_str());
    // An unchanged verdict returns false and leaves the label, panel, quiz record and score alone,
    // even when refresh is now.
    if (previous == verdict) return false;

    if (HWND label = pane.item(boxId + kVerdictOffset)) SetWindowTextA(label, verdict);
    if (std::strcmp(verdict, kVerdictRight) != 0) {
        if (extraTypeRules(quiz.extraType).wrongHidesPanel)
            showControl(pane, kExtraPanelBase + place.question, SW_HIDE);
        // Any verdict other than right clears allRevealed whatever the extraType, so the
        // reveal-all check can run again later.
        quiz.allRevealed = 0;
    } else if (found && wholeQuestionRight(pane, *found, place.question, boxes)) {
        found->solved = 1;
        applySolveEffect(quiz, pane, *found, place.question);
    }
    if (refresh == ScoreRefresh::now) {
        revealAllIfDue(quiz, pane);
        refreshScore(quiz, pane.pane());
    }
    return true;
}

void finishHeldJudging(HWND paneWindow) {
    if (!gQuiz) return;
    revealAllIfDue(*gQuiz, PaneLookup(paneWindow));
    refreshScore(*gQuiz, paneWindow);
}

}  // namespace varlo
