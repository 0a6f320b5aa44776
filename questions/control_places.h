#pragma once
// Where each control of the question pane goes, free of any window: a line of
// a text quiz, a question of the grid, its picture, and how far a row reaches.

#include "content/quiz_model.h"

namespace varlo {

struct PaneRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PaneRect&) const = default;
};

// Text quiz: one line per question, 25 pixels apart from y 5.
inline constexpr int kTextFirstLineTop = 5;
inline constexpr int kTextLineStep = 25;
inline constexpr int kTextContentWidth = 880;

struct TextLineLayout {
    PaneRect number;
    PaneRect prompt;
    PaneRect box;
    PaneRect verdict;
};
TextLineLayout textLineLayout(int lineTop);

// Grid quiz (pictures, sounds, videos): three questions a row.
inline constexpr int kGridColumns = 3;
inline constexpr int kGridContentWidth = 890;
inline constexpr int kPictureBoxSize = 260;  // pictures are scaled to fit 260 x 260

int gridColumn(int question);  // 0, 1 or 2
int gridRow(int question);     // 0-based row of three

// Left edge of the question's answer column.
int gridColumnLeft(int question, int answersAsked);

// Height of the band above the answers: the row's tallest picture + 10, the
// video window's 210, or nothing for a sound.
int gridBandHeight(int quizKind, int rowPictureHeight);

// Top of the next row, from this row's answer top.
int nextRowTop(int answerTop, int extraType);

struct GridQuestionLayout {
    int column = 0;
    int left = 0;       // x0, the answer column's left edge
    int answerTop = 0;  // t
    PaneRect media;     // video window 260 x 200, sound 0 x 0
    PaneRect number;
    PaneRect firstCaption;  // with two answers, in column 0 only
    PaneRect secondCaption;
    PaneRect extraPanel;
    PaneRect box[2];  // one answer: box[0] only
    PaneRect verdict[2];
    PaneRect play;  // sound and video
    PaneRect stop;
};
// The places of every control of grid question `question` in the row whose
// top is `rowTop`. `rowPictureHeight` matters only in a picture quiz.
GridQuestionLayout gridQuestionLayout(int question, int quizKind, int answersAsked, int rowTop, int rowPictureHeight);

// A picture of width x height centred in its column's 260-wide slot of a row
// `rowHeight` high (divisions truncate toward zero).
PaneRect pictureRect(int columnLeft, int rowTop, int rowHeight, int width, int height);

// A rectangle of the new size centred on an old one (divisions truncate).
PaneRect centredOn(const PaneRect& old, int width, int height);

// Extra width after the last question: room for the captions of two answers.
int contentWidthMargin(int answersAsked);

// Row of `question` in rowHeights, kept inside the table.
int rowHeightIndex(int question);

}  // namespace varlo
