/*
 * Picks label colour families by control id, and verdict colours by text.
 */
#include "questions/label_colours.h"

#include <cstring>

#include "checking/verdicts.h"
#include "questions/control_ids.h"

namespace varlo {

LabelFamily labelFamily(int id, int questionCount, int answers) {
    const int boxes = questionCount * answers;
    // With 10 questions and two answers, boxes is 20: ids 5001-5020 are verdicts, 8001-8020 plain,
    // and 5021 kOther; the plain ranges are checked first.
    if ((id > kNumberLabelBase - 1 && id <= kNumberLabelBase + 240 + boxes) || id == kAnswerCaptionId ||
        (id > kExtraPanelBase && id <= kExtraPanelBase + boxes))
        return LabelFamily::kPlain;
    if (id > kVerdictLabelBase && id <= kVerdictLabelBase + boxes) return LabelFamily::kVerdict;
    if (id == kPromptLabelId) return LabelFamily::kPrompt;
    return LabelFamily::kOther;
}

VerdictColour verdictColour(const char* text) {
    // Null and the nothing-typed verdict keep default colours; any other unmatched text, such as a
    // hint, is kHint.
    if (!text) return VerdictColour::kDefault;
    if (std::strcmp(text, kVerdictAnagram) == 0) return VerdictColour::kAnagram;
    if (std::strcmp(text, kVerdictRight) == 0) return VerdictColour::kRight;
    if (std::strcmp(text, kVerdictWrong) == 0) return VerdictColour::kWrong;
    if (std::strcmp(text, kVerdictNothingTyped) == 0) return VerdictColour::kDefault;
    return VerdictColour::kHint;
}

// Blue is not consulted, so a background of (30, 30, 255) still gets white text.
bool blackLabelText(int backgroundRed, int backgroundGreen) { return backgroundRed > 69 || backgroundGreen > 69; }

}  // namespace varlo
