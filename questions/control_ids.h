#pragma once
// Control ids of the question pane. Other parts of the player (saving, judging,
// the answer box, the re-layout) find the pane's controls by these numbers.
// j is a 1-based question number, b a 1-based answer-box number.

namespace varlo {

inline constexpr int kNumberLabelBase = 2000;   // 2000 + j; 2000 for every line of a text quiz
inline constexpr int kPromptLabelId = 3000;     // every prompt of a text quiz
inline constexpr int kAnswerBoxBase = 4000;     // 4000 + b
inline constexpr int kVerdictLabelBase = 5000;  // 5000 + b
inline constexpr int kPlayButtonBase = 6000;    // 6000 + j
inline constexpr int kStopButtonBase = 7000;    // 7000 + j
inline constexpr int kExtraPanelBase = 8000;    // 8000 + j
inline constexpr int kPictureBase = 9900;       // 9900 + j: picture control or media window
inline constexpr int kAnswerCaptionId = 156;    // both captions of every grid row

// Private WM_VSCROLL request codes of the question pane.
inline constexpr int kScrollDown50 = 500;
inline constexpr int kScrollUp50 = 501;

}  // namespace varlo
