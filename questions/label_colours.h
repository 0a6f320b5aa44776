#pragma once
// Which colours a label of the question pane takes, from its control id and,
// for a verdict, from its text.

namespace varlo {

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
