#pragma once
// Control ids of the header pane.

namespace varlo {

inline constexpr int kLinkLabelId = 24;
inline constexpr int kByLabelId = 25;  // "Par :"
inline constexpr int kAuthorLabelId = 26;
inline constexpr int kSaveButtonId = 27;  // "Sauver"
inline constexpr int kDescriptionLabelId = 28;
inline constexpr int kTitleLabelId = 29;
inline constexpr int kCodeBoxId = 30;
inline constexpr int kCodeLabelId = 31;  // " Code :"
inline constexpr int kScoreLabelId = 32;
inline constexpr int kHideSolvedBoxId = 33;  // "Cacher", picture quiz only
inline constexpr int kRuleUnderScoreId = 120;
inline constexpr int kRuleRightOfScoreId = 121;
inline constexpr int kRuleLeftOfLinkId = 122;

}  // namespace varlo
