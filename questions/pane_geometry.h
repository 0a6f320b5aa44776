#pragma once
// The question pane's arithmetic, free of any window: how many boxes a question
// gets, which question and answer a box id stands for, where each control of a
// text line or a grid question goes, how far a row reaches, the word-count hint
// and the colour a label takes.

#include <string>

#include "content/extra_type.h"  // hasExtraPanel, showsWordCountHint
#include "content/quiz_model.h"

namespace varlo {

// ---- Boxes and their numbers ------------------------------------------------

// How many answers the quiz asks per question: 2 only for the value 2, every
// other value counts as 1.
int answersAsked(const QuizState& quiz);
int answersAsked(int answersPerQuestion);

// How many answer boxes the pane builds per question, and therefore how
// judging, the score and the fill command number and read them: one in a text
// quiz (one box per line, whatever answersAsked says), else answersAsked.
// The saved-answers file still keeps questionCount x answersAsked lines.
int boxesPerQuestion(const QuizState& quiz);
int boxesPerQuestion(int quizKind, int answersPerQuestion);

// Answer-box number (1-based) of answer `answer` (1 or 2) of `question`.
int answerBoxNumber(int question, int answer, int boxesPerQuestion);

// The question and answer an answer-box control id (4001 and up) stands for.
struct BoxPlace {
    int question = 0;  // 1-based
    int answer = 1;    // 1 or 2
};
BoxPlace boxPlace(int boxId, int boxesPerQuestion);

// The expected text of answer `answer` of `question`.
const char* expectedAnswer(const QuizQuestion& question, int answer);

// ---- Places -------------------------------------------------------------------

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
    int left = 0;        // x0, the answer column's left edge
    int answerTop = 0;   // t
    PaneRect media;      // video window 260 x 200, sound 0 x 0
    PaneRect number;
    PaneRect firstCaption;   // with two answers, in column 0 only
    PaneRect secondCaption;
    PaneRect extraPanel;
    PaneRect box[2];         // one answer: box[0] only
    PaneRect verdict[2];
    PaneRect play;           // sound and video
    PaneRect stop;
};
// The places of every control of grid question `question` in the row whose
// top is `rowTop`. `rowPictureHeight` matters only in a picture quiz.
GridQuestionLayout gridQuestionLayout(int question, int quizKind, int answersAsked,
                                      int rowTop, int rowPictureHeight);

// A picture of width x height centred in its column's 260-wide slot of a row
// `rowHeight` high (divisions truncate toward zero).
PaneRect pictureRect(int columnLeft, int rowTop, int rowHeight, int width, int height);

// A rectangle of the new size centred on an old one (divisions truncate).
PaneRect centredOn(const PaneRect& old, int width, int height);

// Extra width after the last question: room for the captions of two answers.
int contentWidthMargin(int answersAsked);

// Row of `question` in rowHeights, kept inside the table.
int rowHeightIndex(int question);

// ---- Texts ----------------------------------------------------------------------

// "en N mot" / "en N mots": separators are spaces, apostrophes and hyphens;
// the character after a '!' is skipped unseen.
std::string wordCountHint(const char* answer);

// ---- Label colours --------------------------------------------------------------

enum class LabelFamily {
    Plain,    // number labels, answer captions, extra panels: pane background
    Verdict,  // coloured by their text
    Prompt,   // text-quiz prompts: pale yellow
    Other,    // pictures and media windows: default colours
};
LabelFamily labelFamily(int controlId, int questionCount, int answersAsked);

enum class VerdictColour { Default, Right, Wrong, Anagram, Hint };
VerdictColour verdictColour(const char* verdictText);

// Plain labels draw black text on a light background, white on a dark one.
bool blackLabelText(int backgroundRed, int backgroundGreen);

}  // namespace varlo
