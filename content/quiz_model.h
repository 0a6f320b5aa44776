#pragma once
// The one record of the running quiz and its list of questions.
//
// A plain aggregate of fixed-size fields: texts are zero-terminated
// code-page-1252 byte strings in fixed buffers, counts and flags are 32-bit
// signed integers. The GDI objects and window handles the panes share live in
// it too; this header only names their handle types, so the platform-free core
// can carry them without <windows.h>. The Win32 side creates and deletes them
// (content/quiz_state_win.h).

#include <cstdint>

// The same incomplete types <windows.h> declares under STRICT.
struct HFONT__;
struct HBRUSH__;
struct HWND__;

namespace varlo {

using FontHandle = HFONT__*;
using BrushHandle = HBRUSH__*;
using WindowHandle = HWND__*;

inline constexpr int kTextSize = 260;  // 259 bytes and the terminator
inline constexpr int kMaxQuestions = 95;
inline constexpr int kScoreCodeLines = 96;
inline constexpr int kMaxRows = 32;
inline constexpr int kViewStateSlots = 96;
inline constexpr int kMediaDirectorySize = 512;
inline constexpr int kLinkTextSize = 25;    // 24 bytes and the terminator
inline constexpr int kFooterTextSize = 43;  // 42 bytes and the terminator

enum QuizKind : int32_t { kTextQuiz = 0, kPictureQuiz = 1, kSoundQuiz = 2, kVideoQuiz = 3 };

struct QuizQuestion {
    char firstAnswer[kTextSize] = {};
    char secondAnswer[kTextSize] = {};
    char prompt[kTextSize] = {};
    char extraText[kTextSize] = {};
    int32_t solved = 0;
    QuizQuestion* previous = nullptr;
    QuizQuestion* next = nullptr;
};

struct QuizState {
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    int32_t quizKind = kTextQuiz;
    char title[kTextSize] = {};
    char author[kTextSize] = {};
    char description[kTextSize] = {};
    char firstAnswerCaption[kTextSize] = {};
    char secondAnswerCaption[kTextSize] = {};
    int32_t questionCount = 0;
    int32_t answersPerQuestion = 1;
    char scoreCodes[kScoreCodeLines][kTextSize] = {};  // line k (from 1) in scoreCodes[k - 1]
    int32_t extraType = 0;
    int32_t allRevealed = 0;
    FontHandle promptFont = nullptr;
    FontHandle scoreFont = nullptr;
    FontHandle titleFont = nullptr;
    WindowHandle questionPane = nullptr;
    int32_t rowHeights[kMaxRows] = {};
    int32_t questionViewState[kViewStateSlots] = {};
    int32_t backgroundRed = 0;
    int32_t backgroundBlue = 0;
    int32_t backgroundGreen = 0;
    BrushHandle backgroundBrush = nullptr;
    BrushHandle wrongBrush = nullptr;
    BrushHandle anagramBrush = nullptr;
    BrushHandle hintBrush = nullptr;
    BrushHandle promptBrush = nullptr;
    WindowHandle headerPane = nullptr;
    char mediaDirectory[kMediaDirectorySize] = {};
    char linkText[kLinkTextSize] = {};
    char footerText[kFooterTextSize] = {};
    QuizQuestion* firstQuestion = nullptr;
    QuizQuestion* lastQuestion = nullptr;
    // Set when the package could not be read: the quiz shown is empty and
    // nothing of the player's (the saved answers) may be written over.
    int32_t packageRefused = 0;

    // Sets the defaults a freshly started player shows before loading:
    // "nom du varlo" by " createur", two questions counted, none listed, the
    // background RGB(90, 95, 150). GDI objects are made by the Win32 side.
    QuizState();
    // Frees the question list. GDI objects must already be deleted.
    ~QuizState();

    QuizState(const QuizState&) = delete;
    QuizState& operator=(const QuizState&) = delete;
};

// Links a new question with these texts after the last one.
QuizQuestion& appendQuestion(QuizState& quiz, const char* firstAnswer, const char* secondAnswer, const char* prompt);

// Question `number` (1-based) walking from the first; the walk stops at the
// last question when the list is shorter. Null only when the list is empty.
QuizQuestion* questionByNumber(const QuizState& quiz, int number);

// Frees every question and empties the list.
void freeQuestions(QuizState& quiz);

// Copies `text` into a fixed buffer of `size` bytes, cutting it to size - 1.
void copyText(char* destination, int size, const char* text);

}  // namespace varlo
