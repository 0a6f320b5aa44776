#pragma once
// Which colours a label of the question pane takes, from its control id and,
// for a verdict, from its text.

namespace varlo {

enum class LabelFamily {
    kPlain,    // number labels, answer captions, extra panels: pane background
    kVerdict,  // coloured by their text
    kPrompt,   // text-quiz prompts: pale yellow
    kOther,    // pictures and media windows: default colours
};
LabelFamily labelFamily(int controlId, int questionCount, int answersAsked);

enum class VerdictColour { kDefault, kRight, kWrong, kAnagram, kHint };
VerdictColour verdictColour(const char* verdictText);

// Plain labels draw black text on a light background, white on a dark one.
bool blackLabelText(int backgroundRed, int backgroundGreen);

}  // namespace varlo
