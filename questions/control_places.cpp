/*
 * Computes the pane-content rectangle of each question-pane control: one line per question in a
 * text quiz, and three questions per row in a grid quiz, where each row's answers sit below a band
 * for its pictures or video. Callers chain row tops through nextRowTop and supply each row's
 * picture height.
 */
#include "questions/control_places.h"

#include "content/extra_type.h"

namespace varlo {
namespace {

// Text line: number, prompt, box and verdict side by side.
constexpr PaneRect kTextNumber{26, 2, 19, 17};
constexpr PaneRect kTextPrompt{50, 0, 550, 20};
constexpr PaneRect kTextBox{610, 0, 170, 20};
constexpr PaneRect kTextVerdict{790, 0, 100, 20};

// Grid.
constexpr int kColumnStep = 290;
constexpr int kLeftOneAnswer = 46;
constexpr int kLeftTwoAnswers = 106;
constexpr int kAnswerWidth = 240;
constexpr int kPictureAnswerWidth = 260;
constexpr int kBoxHeight = 20;
constexpr int kVerdictBelowBox = 19;
constexpr int kSecondLineStep = 19;
constexpr int kTwoAnswerVerdictWidth = 60;
constexpr int kTwoAnswerBoxShrink = 59;
constexpr int kNumberWidth = 27;
constexpr int kNumberHeight = 17;
constexpr int kNumberGap = 28;
constexpr int kCaptionWidth = 95;
constexpr int kExtraPanelDrop = 46;
constexpr int kExtraPanelHeight = 65;
constexpr int kPictureBandMargin = 10;
constexpr int kVideoWidth = 260;
constexpr int kVideoHeight = 200;
constexpr int kVideoBand = 210;
constexpr int kButtonSize = 20;
constexpr int kStopHeight = 19;
constexpr int kRowAdvance = 60;
constexpr int kRowAdvanceWithPanel = 140;

bool isMediaKind(int quizKind) { return quizKind == kSoundQuiz || quizKind == kVideoQuiz; }

PaneRect shifted(PaneRect rect, int dy) {
    rect.y += dy;
    return rect;
}

}  // namespace

TextLineLayout textLineLayout(int lineTop) {
    return {shifted(kTextNumber, lineTop), shifted(kTextPrompt, lineTop), shifted(kTextBox, lineTop),
            shifted(kTextVerdict, lineTop)};
}

int gridColumn(int question) { return (question - 1) % kGridColumns; }

int gridRow(int question) { return (question - 1) / kGridColumns; }

int gridColumnLeft(int question, int answers) {
    // Question 5 with two answers starts at 290*1 + 106 = 396, and with one answer at 336.
    return kColumnStep * gridColumn(question) + (answers == 2 ? kLeftTwoAnswers : kLeftOneAnswer);
}

int gridBandHeight(int quizKind, int rowPictureHeight) {
    switch (quizKind) {
        case kPictureQuiz: return rowPictureHeight + kPictureBandMargin;
        case kVideoQuiz: return kVideoBand;
        default: return 0;
    }
}

int nextRowTop(int answerTop, int extraType) {
    return answerTop + (extraTypeRules(extraType).panel ? kRowAdvanceWithPanel : kRowAdvance);
}

GridQuestionLayout gridQuestionLayout(int question, int quizKind, int answers, int rowTop, int rowPictureHeight) {
    GridQuestionLayout g;
    g.column = gridColumn(question);
    g.left = gridColumnLeft(question, answers);
    // Picture quiz, question 2, one answer, row top 0, pictures 150 high: left 336, band 160, box
    // {336, 160, 260, 20}, verdict just below it at y 179.
    g.answerTop = rowTop + gridBandHeight(quizKind, rowPictureHeight);
    const int t = g.answerTop;
    const int width = quizKind == kPictureQuiz ? kPictureAnswerWidth : kAnswerWidth;
    // In sound and video quizzes, boxes and verdicts start 20 pixels right of the column's left
    // edge, where the play and stop buttons sit.
    const int dx = isMediaKind(quizKind) ? kButtonSize : 0;

    if (quizKind == kVideoQuiz) g.media = {g.left, rowTop, kVideoWidth, kVideoHeight};
    if (quizKind == kSoundQuiz) g.media = {g.left, rowTop, 0, 0};
    g.number = {g.left - kNumberGap, t + 2, kNumberWidth, kNumberHeight};
    g.firstCaption = {4, t + 2, kCaptionWidth, kBoxHeight};
    g.secondCaption = {3, t + 22, kCaptionWidth, kBoxHeight};
    g.extraPanel = {g.left, t + kExtraPanelDrop, kPictureBoxSize, kExtraPanelHeight};
    // Two answers stack 19 pixels apart, each box width - 59 wide with its 60-wide verdict at the
    // right of the same line; in a video quiz, box k is {left+20, t+19k, 181, 20}.
    if (answers == 2) {
        for (int k = 0; k < 2; ++k) {
            const int top = t + kSecondLineStep * k;
            g.box[k] = {g.left + dx, top, width - kTwoAnswerBoxShrink, kBoxHeight};
            g.verdict[k] = {g.left + dx + width - kTwoAnswerVerdictWidth, top, kTwoAnswerVerdictWidth, kBoxHeight};
        }
    } else {
        g.box[0] = {g.left + dx, t, width, kBoxHeight};
        g.verdict[0] = {g.left + dx, t + kVerdictBelowBox, width, kBoxHeight};
    }
    g.play = {g.left, t, kButtonSize, kButtonSize};
    g.stop = {g.left, t + kButtonSize, kButtonSize, kStopHeight};
    return g;
}

PaneRect pictureRect(int columnLeft, int rowTop, int rowHeight, int width, int height) {
    // A 200 x 100 picture at column left 336 in a 150-high row at top 0 lands at {366, 25}; a
    // picture wider than 260 starts left of the column.
    return {columnLeft + (kPictureBoxSize - width) / 2, rowTop + (rowHeight - height) / 2, width, height};
}

PaneRect centredOn(const PaneRect& old, int width, int height) {
    return {old.x + (old.width - width) / 2, old.y + (old.height - height) / 2, width, height};
}

int contentWidthMargin(int answers) { return answers == 2 ? 80 : 20; }

int rowHeightIndex(int question) {
    // Clamped to 0..kMaxRows-1, so questions beyond the last row use that row's height.
    const int row = gridRow(question);
    if (row < 0) return 0;
    return row < kMaxRows ? row : kMaxRows - 1;
}

}  // namespace varlo
