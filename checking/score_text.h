#pragma once
// What the header shows for a score, worked out from the verdict labels'
// texts without any window: the number of solved questions, the score text
// and the code line that goes with it.

#include <string>
#include <string_view>
#include <vector>

#include "content/quiz_model.h"

namespace varlo {

// The code box's text when no question is solved.
inline constexpr char kNoCodeText[] = "      ";

// Questions whose every verdict reads "BRAVO". `verdicts` holds the labels'
// texts in box order, `boxesPerQuestion` of them for each question; a
// question with a label missing from the end does not count.
int countSolvedQuestions(const std::vector<std::string>& verdicts, int questionCount, int boxesPerQuestion);

// " %d / %d": the solved count, then the question count.
std::string scoreText(int solved, int questionCount);

// Line `solved` (1-based) of the quiz's score codes, or six spaces for none.
// A count beyond the stored lines gives an empty text.
std::string_view scoreCodeText(const QuizState& quiz, int solved);

}  // namespace varlo
