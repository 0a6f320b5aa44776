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

namespace varlo {
namespace {

constexpr int kVerdictOffset = kVerdictLabelBase - kAnswerBoxBase;  // box id + 1000
constexpr int kPreviousVerdictSize = 255;
constexpr int kSecondPictureBase = 10400;
constexpr char kPictureType[] = "IMG";

void showControl(HWND pane, int id, int command) {
    if (HWND control = GetDlgItem(pane, id)) ShowWindow(control, command);
}

std::string controlText(HWND pane, int id, int size) {
    std::string text(static_cast<size_t>(size), '\0');
    HWND control = GetDlgItem(pane, id);
    const int length = control ? GetWindowTextA(control, text.data(), size) : 0;
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

// Every box of the question holds its expected answer, as the verdict's own
// normalisation compares them. A box not built yet reads as empty.
bool wholeQuestionRight(HWND pane, const QuizQuestion& question, int number, int boxes) {
    for (int k = 1; k <= boxes; ++k) {
        const int boxId = kAnswerBoxBase + answerBoxNumber(number, k, boxes);
        const std::string typed = controlText(pane, boxId, kTextSize);
        if (!sameNormalisedAnswer(expectedAnswer(question, k), typed.c_str())) return false;
    }
    return true;
}

// Puts picture 10400 + n in place of question n's picture, centred on the old
// one. Only a picture quiz has picture controls to swap into.
void swapInSecondPicture(const QuizState& quiz, HWND pane, int number) {
    if (quiz.quizKind != kPictureQuiz) return;
    HWND control = GetDlgItem(pane, kPictureBase + number);
    if (!control) return;
    HBITMAP fresh = loadResourcePicture(GetModuleHandleA(nullptr), kSecondPictureBase + number,
                                        kPictureType, kPictureBoxSize,
                                        quiz.rowHeights[rowHeightIndex(number)]);
    if (!fresh) return;
    BITMAP info{};
    if (!GetObjectA(fresh, sizeof info, &info)) {
        DeleteObject(fresh);
        return;
    }
    RECT rect{};
    GetWindowRect(control, &rect);
    POINT topLeft{rect.left, rect.top};
    ScreenToClient(pane, &topLeft);
    const PaneRect place = centredOn(
        PaneRect{topLeft.x, topLeft.y, rect.right - rect.left, rect.bottom - rect.top},
        info.bmWidth, info.bmHeight);
    MoveWindow(control, place.x, place.y, place.width, place.height, TRUE);
    auto old = reinterpret_cast<HBITMAP>(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(fresh));
    if (old && old != fresh) DeleteObject(old);
}

// The panel first, then the picture.
void applySolveEffect(const QuizState& quiz, HWND pane, const QuizQuestion& question, int number) {
    const ExtraTypeRules rules = extraTypeRules(quiz.extraType);
    if (rules.solveShowsPanel) showControl(pane, kExtraPanelBase + number, SW_SHOWNORMAL);
    if (rules.solveSwapsPicture) swapInSecondPicture(quiz, pane, number);
    if (rules.solveWritesText) SetDlgItemTextA(pane, kExtraPanelBase + number, question.extraText);
}

// Every panel shows once every verdict of the quiz is "BRAVO".
void revealAllWhenAllRight(QuizState& quiz, HWND pane, int questionCount, int boxes) {
    for (int b = 1; b <= questionCount * boxes; ++b) {
        if (controlText(pane, kVerdictLabelBase + b, kTextSize) != kVerdictRight) return;
    }
    quiz.allRevealed = 1;
    for (int n = 1; n <= questionCount; ++n) showControl(pane, kExtraPanelBase + n, SW_SHOWNORMAL);
}

}  // namespace

void judgeAnswerBox(HWND pane, int boxId) {
    if (!gQuiz) return;
    QuizState& quiz = *gQuiz;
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
    if (previous == verdict) return;

    SetDlgItemTextA(pane, boxId + kVerdictOffset, verdict);
    if (std::strcmp(verdict, kVerdictRight) != 0) {
        if (extraTypeRules(quiz.extraType).wrongHidesPanel)
            showControl(pane, kExtraPanelBase + place.question, SW_HIDE);
        quiz.allRevealed = 0;
    } else if (found && wholeQuestionRight(pane, *found, place.question, boxes)) {
        found->solved = 1;
        applySolveEffect(quiz, pane, *found, place.question);
    }
    const int count = std::min(std::max(quiz.questionCount, 0), kMaxQuestions);
    if (extraTypeRules(quiz.extraType).revealAllAtEnd && quiz.allRevealed == 0)
        revealAllWhenAllRight(quiz, pane, count, boxes);
    refreshScore(quiz, pane);
}

}  // namespace varlo
