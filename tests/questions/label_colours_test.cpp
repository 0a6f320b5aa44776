/*
 * Tests the pure helpers behind pane label colours. They cover which family a control id falls in
 * for given question and answer counts, which colour a verdict text takes, and when label text is
 * black on the background.
 */
#include "questions/label_colours.h"

#include <gtest/gtest.h>

#include <string>

#include "checking/verdicts.h"

namespace varlo {
namespace {

TEST(LabelColours, FamiliesByControlId) {
    struct Case {
        int id;
        int questions;
        int answers;
        LabelFamily family;
    };
    // Families follow id ranges that grow with the question and answer counts. With four
    // one-answer questions, 8001 to 8004 are plain and 5001 to 5004 are verdicts. 5008 becomes a
    // verdict once each question has two answers, and with zero questions 5001 falls back to
    // other.
    const Case cases[] = {
        {1999, 4, 1, LabelFamily::kOther},   {2000, 4, 1, LabelFamily::kPlain}, {2004, 4, 1, LabelFamily::kPlain},
        {2244, 4, 1, LabelFamily::kPlain},   {2245, 4, 1, LabelFamily::kOther}, {156, 4, 2, LabelFamily::kPlain},
        {8000, 4, 1, LabelFamily::kOther},   {8001, 4, 1, LabelFamily::kPlain}, {8004, 4, 1, LabelFamily::kPlain},
        {8005, 4, 1, LabelFamily::kOther},   {5000, 4, 1, LabelFamily::kOther}, {5001, 4, 1, LabelFamily::kVerdict},
        {5004, 4, 1, LabelFamily::kVerdict}, {5005, 4, 1, LabelFamily::kOther}, {5008, 4, 2, LabelFamily::kVerdict},
        {3000, 4, 1, LabelFamily::kPrompt},  {9901, 4, 1, LabelFamily::kOther}, {5001, 0, 1, LabelFamily::kOther},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labelFamily(c.id, c.questions, c.answers), c.family) << c.id;
    }
}

TEST(LabelColours, VerdictTextsPickTheirColour) {
    struct Case {
        const char* text;
        VerdictColour colour;
    };
    const Case cases[] = {
        {kVerdictRight, VerdictColour::kRight},
        {kVerdictWrong, VerdictColour::kWrong},
        {kVerdictAnagram, VerdictColour::kAnagram},
        {kVerdictNothingTyped, VerdictColour::kDefault},
        {kVerdictOneEdit, VerdictColour::kHint},
        {kVerdictTwoEdits, VerdictColour::kHint},
        {kVerdictTooShort, VerdictColour::kHint},
        {kVerdictTooLong, VerdictColour::kHint},
        {kVerdictNotFar, VerdictColour::kHint},
        {kVerdictSomeIdea, VerdictColour::kHint},
        {"bravo", VerdictColour::kHint},
        {"BRAVO ", VerdictColour::kHint},
    };
    // Any text not among the named verdicts, such as "bravo", takes the hint colour; nothing-typed
    // is the one verdict that keeps the default.
    for (const Case& c : cases) EXPECT_EQ(verdictColour(c.text), c.colour) << c.text;
}

TEST(LabelColours, TextIsBlackOnALightRedOrGreenBackground) {
    // Only red and green are passed: 70 in either one is enough for black text, 69 in both is not.
    EXPECT_TRUE(blackLabelText(90, 95));
    EXPECT_TRUE(blackLabelText(70, 0));
    EXPECT_TRUE(blackLabelText(0, 70));
    EXPECT_FALSE(blackLabelText(69, 69));  // blue is not looked at
}

}  // namespace
}  // namespace varlo
