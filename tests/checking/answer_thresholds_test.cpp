// The closeness thresholds are whole-number comparisons. These tests hold
// them to the single-precision percentages they stand for, at every pair of
// lengths a text can have, and check that evaluateAnswer follows them.
#include "checking/answer_evaluation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "checking/verdicts.h"

namespace varlo {
namespace {

constexpr int kMax = static_cast<int>(kMaxAnswerLength);

// The percentages, computed as floats against float constants.
bool coversOver80Percent(int lenT, int lenE) {
    return 100.0f * static_cast<float>(lenT) / static_cast<float>(lenE) > 80.0f;
}
bool coversOver75Percent(int lenT, int lenE) {
    return 100.0f * static_cast<float>(lenT) / static_cast<float>(lenE) > 75.0f;
}
bool closeAgainstLonger(int longer, int distance) {
    return static_cast<float>(longer - distance) * 100.0f / static_cast<float>(longer) > 80.0f;
}

TEST(Thresholds, IntegerFormsAgreeWithFloatPercentagesAtEveryLengthPair) {
    for (int lenE = 1; lenE <= kMax; ++lenE) {
        for (int lenT = 1; lenT <= kMax; ++lenT) {
            ASSERT_EQ(5 * lenT > 4 * lenE, coversOver80Percent(lenT, lenE)) << lenT << "/" << lenE;
            ASSERT_EQ(4 * lenT > 3 * lenE, coversOver75Percent(lenT, lenE)) << lenT << "/" << lenE;
        }
    }
    for (int longer = 1; longer <= kMax; ++longer)
        for (int distance = 0; distance <= longer; ++distance)
            ASSERT_EQ(longer > 5 * distance, closeAgainstLonger(longer, distance)) << longer << ", " << distance;
}

// Typed text found inside the expected answer: every expected length, with
// typed lengths around both thresholds (and the shortest), d = lenE - lenT >= 3.
TEST(Thresholds, PartOfTheExpectedAnswer) {
    for (int lenE = 4; lenE <= kMax; ++lenE) {
        const std::string expected(lenE, 'x');
        for (int lenT = 1; lenT <= lenE - 3; ++lenT) {
            const bool nearThreshold = lenT <= 2 || std::abs(5 * lenT - 4 * lenE) <= 5 ||
                                       std::abs(4 * lenT - 3 * lenE) <= 4;
            if (!nearThreshold) continue;
            const char* want = kVerdictWrong;
            if (lenE >= 10 && coversOver80Percent(lenT, lenE))
                want = kVerdictTooShort;
            else if (lenE >= 10 && coversOver75Percent(lenT, lenE))
                want = kVerdictNotFar;
            ASSERT_EQ(evaluateAnswer(expected.c_str(), std::string(lenT, 'x').c_str()), want) << lenT << "/" << lenE;
        }
    }
}

// Expected answer found inside the typed text: every length it can add.
TEST(Thresholds, ContainsTheExpectedAnswer) {
    for (int lenE : {4, 9, 10, 11, 100, 200, 236}) {
        const std::string expected(lenE, 'x');
        for (int lenT = lenE + 3; lenT <= kMax; ++lenT) {
            const float extra = static_cast<float>(lenT - lenE);
            const char* want = extra > 20.0f ? kVerdictWrong : extra > 10.0f ? kVerdictNotFar : kVerdictTooLong;
            ASSERT_EQ(evaluateAnswer(expected.c_str(), std::string(lenT, 'x').c_str()), want) << lenT << "/" << lenE;
        }
    }
}

// Neither text inside the other: d substitutions at the end of a text of the
// same length, for every length, at the distances on both sides of a fifth.
TEST(Thresholds, SomeIdeaAgainstTheLongerLength) {
    for (int longer = 4; longer <= kMax; ++longer) {
        const std::string expected(longer, 'a');
        for (int distance : {3, (longer - 1) / 5, (longer - 1) / 5 + 1}) {
            if (distance < 3 || distance > longer) continue;
            const std::string typed = std::string(longer - distance, 'a') + std::string(distance, 'b');
            const char* want = closeAgainstLonger(longer, distance) ? kVerdictSomeIdea : kVerdictWrong;
            ASSERT_EQ(evaluateAnswer(expected.c_str(), typed.c_str()), want) << longer << ", " << distance;
        }
    }
}

}  // namespace
}  // namespace varlo
