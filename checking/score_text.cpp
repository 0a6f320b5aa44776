/*
 * Turns verdict label texts into the header's score display: the solved count, the score string
 * and its code line.
 */
#include "checking/score_text.h"

#include <cstdio>
#include <cstring>

#include "checking/verdicts.h"

namespace varlo {

int countSolvedQuestions(const std::vector<std::string>& verdicts, int questionCount, int boxesPerQuestion) {
    int solved = 0;
    for (int question = 0; question < questionCount; ++question) {
        bool allRight = true;
        for (int answer = 0; answer < boxesPerQuestion && allRight; ++answer) {
            const std::size_t index = static_cast<std::size_t>(question * boxesPerQuestion + answer);
            // With 2 boxes, verdicts right, wrong, right, right count 1; an index past the list
            // fails its question.
            allRight = index < verdicts.size() && verdicts[index] == kVerdictRight;
        }
        // A box count of zero or less solves nothing, though the inner loop leaves allRight true.
        if (allRight && boxesPerQuestion > 0) ++solved;
    }
    return solved;
}

std::string scoreText(int solved, int questionCount) {
    char text[32];
    std::snprintf(text, sizeof text, " %d / %d", solved, questionCount);
    return text;
}

std::string_view scoreCodeText(const QuizState& quiz, int solved) {
    if (solved < 1) return kNoCodeText;
    if (solved > kScoreCodeLines) return {};
    const char* line = quiz.scoreCodes[solved - 1];
    const void* end = std::memchr(line, 0, kTextSize);
    // A line filling all kTextSize bytes has no zero, so the view stops at kTextSize; it points
    // into the quiz record.
    const auto length = end ? static_cast<const char*>(end) - line : kTextSize;
    return {line, static_cast<std::size_t>(length)};
}

}  // namespace varlo
