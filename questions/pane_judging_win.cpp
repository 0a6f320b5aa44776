/*
 * Judges one answer box of the question pane and carries out what a verdict change asks for.
 * judgeAnswerBox finds the box's question and answer slot, reads every box of that question and
 * the box's current verdict label, and hands them to judgeBox. Only when the judgement reports a
 * change does it write the new label and apply the panel, `solved` and picture effects through
 * applyJudgement. With ScoreRefresh::kNow it then runs finishHeldJudging; a caller that holds
 * refreshes must call finishHeldJudging itself once its run of judgings ends.
 */
#include "questions/pane_judging_win.h"

#include <algorithm>
#include <string>
#include <vector>

#include "checking/box_judging.h"
#include "checking/box_numbering.h"
#include "checking/verdicts.h"
#include "images/picture_loader_win.h"
#include "questions/control_ids.h"
#include "questions/control_places.h"
#include "questions/pane_controls_win.h"
#include "questions/pane_score_win.h"
#include "win32/gdi_object_win.h"

namespace varlo {
namespace {

// Answer boxes and verdict labels are numbered from their own bases by the same box number, so
// adding this offset to a box id gives that box's label id.
constexpr int kVerdictOffset = kVerdictLabelBase - kAnswerBoxBase;  // box id + 1000
// The previous verdict is read into a buffer of this size, so GetWindowTextA cuts a longer label
// text short before judgeBox compares it.
constexpr int kPreviousVerdictSize = 255;
constexpr int kSecondPictureBase = 10400;
constexpr char kPictureType[] = "IMG";

void showControl(const PaneLookup& pane, int id, int command) {
    // A control that was never built is skipped, so showing or hiding a missing panel does
    // nothing.
    if (HWND control = pane.item(id)) ShowWindow(control, command);
}

std::string controlText(const PaneLookup& pane, int id, int size) {
    // The buffer is sized first so GetWindowTextA can write into it, then trimmed to the count it
    // returns. For example, size 255 and a label reading "BRAVO" give a 5-character string, and a
    // missing control or a failed read gives an empty one.
    std::string text(static_cast<size_t>(size), '\0');
    HWND control = pane.item(id);
    const int length = control ? GetWindowTextA(control, text.data(), size) : 0;
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

// What each box of the question holds; a box not built yet reads as empty.
std::vector<std::string> questionBoxTexts(const PaneLookup& pane, int question, int boxes) {
    std::vector<std::string> typed;
    // Texts are gathered in answer order, so element k - 1 holds answer k of the question.
    for (int k = 1; k <= boxes; ++k)
        typed.push_back(controlText(pane, kAnswerBoxBase + answerBoxNumber(question, k, boxes), kTextSize));
    return typed;
}

// Puts picture 10400 + n in place of question n's picture, centred on the old
// one. Only a picture quiz has picture controls to swap into.
void swapInSecondPicture(const QuizState& quiz, const PaneLookup& pane, int number) {
    if (quiz.quizKind != kPictureQuiz) return;
    HWND control = pane.item(kPictureBase + number);
    if (!control) return;
    // The replacement is loaded for the picture box size and the height of this question's row.
    const LoadedPicture loaded = loadResourcePicture(GetModuleHandleA(nullptr), kSecondPictureBase + number,
                                                     kPictureType, kPictureBoxSize,
                                                     quiz.rowHeights[rowHeightIndex(number)]);
    tellPictureFailure(loaded);
    BitmapHolder fresh(loaded.bitmap);
    BITMAP info{};
    // If loading failed or the bitmap's size cannot be read, the control keeps its old picture and
    // place.
    if (!fresh || !GetObjectA(fresh.get(), sizeof info, &info)) return;
    RECT rect{};
    GetWindowRect(control, &rect);
    POINT topLeft{rect.left, rect.top};
    // Only the top-left corner is turned into pane client coordinates, because MoveWindow places a
    // child relative to its parent's client area; the width and height come straight from the
    // screen rectangle.
    ScreenToClient(pane.pane(), &topLeft);
    const PaneRect place = centredOn(PaneRect{topLeft.x, topLeft.y, rect.right - rect.left, rect.bottom - rect.top},
                                     info.bmWidth, info.bmHeight);
    MoveWindow(control, place.x, place.y, place.width, place.height, TRUE);
    // The control owns the picture it shows: the new one from now, and the
    // one it showed goes.
    BitmapHolder old(reinterpret_cast<HBITMAP>(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0)));
    // The old image is taken before the new one is set, because STM_SETIMAGE replaces it.
    SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(fresh.release()));
}

// What a changed verdict does besides its label: the panel first, then the picture.
void applyJudgement(QuizState& quiz, const PaneLookup& pane, QuizQuestion* question, int number,
                    const BoxJudgement& judgement) {
    // Hiding the panel and ending reveal-all happen whether or not the question is now solved.
    if (judgement.hidesPanel) showControl(pane, kExtraPanelBase + number, SW_HIDE);
    if (judgement.endsRevealAll) quiz.allRevealed = 0;
    // Everything after this needs a question that exists and is now solved; a null question stops
    // here.
    if (!judgement.questionSolved || !question) return;
    question->solved = 1;
    if (judgement.showsPanel) showControl(pane, kExtraPanelBase + number, SW_SHOWNORMAL);
    if (judgement.swapsPicture) swapInSecondPicture(quiz, pane, number);
    if (judgement.writesExtraText) {
        if (HWND panel = pane.item(kExtraPanelBase + number)) SetWindowTextA(panel, question->extraText);
    }
}

// extraType 4: once every verdict of the quiz reads "BRAVO", every panel shows.
void revealAllIfDue(QuizState& quiz, const PaneLookup& pane) {
    if (!revealAllIsDue(quiz)) return;
    // The count is clamped, so a negative or oversized questionCount cannot drive the scan past
    // the controls. For example, 3 questions with 2 boxes each check labels kVerdictLabelBase + 1
    // through + 6.
    const int count = std::clamp(quiz.questionCount, 0, kMaxQuestions);
    const int boxes = boxesPerQuestion(quiz);
    for (int b = 1; b <= count * boxes; ++b) {
        // A single label that differs from kVerdictRight stops the scan before allRevealed is set.
        if (controlText(pane, kVerdictLabelBase + b, kTextSize) != kVerdictRight) return;
    }
    quiz.allRevealed = 1;
    for (int n = 1; n <= count; ++n) showControl(pane, kExtraPanelBase + n, SW_SHOWNORMAL);
}

}  // namespace

bool judgeAnswerBox(QuestionPaneState& state, const PaneLookup& pane, int boxId, ScoreRefresh refresh) {
    QuizState& quiz = state.quiz;
    const int boxes = boxesPerQuestion(quiz);
    const BoxPlace place = boxPlace(boxId - kAnswerBoxBase, boxes);
    QuizQuestion* question = questionByNumber(quiz, place.question);
    // judgeBox gets the extraType, the question (possibly null), this box's answer slot, all of
    // the question's box texts and the label's current text, from which it decides whether the
    // verdict changed.
    const BoxJudgement judgement = judgeBox(quiz.extraType, question, place.answer,
                                            questionBoxTexts(pane, place.question, boxes),
                                            controlText(pane, boxId + kVerdictOffset, kPreviousVerdictSize));
    // An unchanged verdict leaves the label, the state and the score alone.
    if (!judgement.changed) return false;

    if (HWND label = pane.item(boxId + kVerdictOffset)) SetWindowTextA(label, judgement.verdict);
    applyJudgement(quiz, pane, question, place.question, judgement);
    // When refreshes are held, the reveal-all test and the score are left to the caller's later
    // finishHeldJudging.
    if (refresh == ScoreRefresh::kNow) finishHeldJudging(state, pane);
    return true;
}

bool judgeAnswerBox(HWND pane, int boxId) {
    QuestionPaneState* state = questionPaneState(pane);
    // The lookup is built from the handle for this one call, and the refresh runs at once.
    return state ? judgeAnswerBox(*state, PaneLookup(pane), boxId) : false;
}

void finishHeldJudging(QuestionPaneState& state, const PaneLookup& pane) {
    // Reveal-all runs first, so the score refresh and the relayout that follow see allRevealed as
    // just set.
    revealAllIfDue(state.quiz, pane);
    refreshScore(state, pane);
}

}  // namespace varlo
