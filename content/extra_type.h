#pragma once
// extraType: the quiz-wide code that says what each question carries after its
// answers and what solving it reveals. The package stores it as one byte and
// the quiz record keeps it as an int32; every rule that hangs on it is here,
// for the player, the package reader and the author's tools alike.

#include <cstdint>

namespace varlo {

enum class ExtraType : int32_t {
    kNone = 0,                  // nothing more
    kSecondPicture = 1,         // the second picture replaces the first
    kText = 2,                  // the panel with the extra text shows once solved
    kTextAndSecondPicture = 3,  // both
    kTextsAtTheEnd = 4,         // every panel shows once every answer of the quiz is right
    kWordCount = 5,             // the panel shows the word-count hint
    kHiddenText = 6,            // the extra text is carried, never shown
    kWordCountThenText = 7,     // the hint, replaced by the extra text once solved
};
// A package may hold a value above it: no list, and an empty hidden panel.
inline constexpr int32_t kLastExtraType = 7;

// What block 1 holds for each question after the extraType byte.
enum class ExtraList {
    kNone,
    kOneField,   // the extraText
    kTwoFields,  // the extraText, then a field read and dropped
};

struct ExtraTypeRules {
    ExtraList list = ExtraList::kNone;
    bool panel = false;              // grid questions get a panel under their answers; rows grow by it
    bool hintFirst = false;          // the panel starts with the word-count hint
    bool wrongHidesPanel = false;    // a wrong verdict hides the question's panel (where it has one)
    bool solveShowsPanel = false;    // solving a question shows its panel
    bool solveSwapsPicture = false;  // solving a question swaps in its second picture
    bool solveWritesText = false;    // solving a question writes its extraText into the panel
    bool revealAllAtEnd = false;     // every panel shows once every verdict of the quiz is right
    bool textShown = false;          // the extraText reaches the screen one way or another
};

ExtraTypeRules extraTypeRules(int32_t extraType);

// 0 to 7.
bool isKnownExtraType(int32_t extraType);

// Which quiz kinds it suits: a text quiz has neither panel nor picture, so
// only 0; a sound or video quiz has no picture to replace.
bool extraTypeFitsKind(int32_t quizKind, int32_t extraType);

// Single rules, under the names their users know them by.
ExtraList extraListOf(int32_t extraType);
bool extraTypeHasText(int32_t extraType);           // a list: 1, 2, 3, 4, 6, 7
bool extraTypeHasSecondPicture(int32_t extraType);  // 1, 3
bool extraTypeShowsText(int32_t extraType);         // 2, 3, 4, 7
bool showsWordCountHint(int32_t extraType);         // 5, 7
// Whether a question of this kind gets an extra panel: grid kinds, above 1.
bool hasExtraPanel(int32_t quizKind, int32_t extraType);

}  // namespace varlo
