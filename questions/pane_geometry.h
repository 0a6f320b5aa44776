#pragma once
// The question pane's arithmetic, free of any window: how many boxes a question
// gets, which question and answer a box id stands for, where the grid puts each
// question, how tall a row is, the word-count hint and the colour a label takes.

#include <string>

#include "content/quiz_model.h"

namespace varlo {

// How many answers the quiz asks per question: 2 only for the value 2, every
// other value counts as 1.
int answersAsked(const QuizState& quiz);

// How many answer boxes the pane builds per question, and therefore how
// judging, the score and the fill command number and read them: one in a text
// quiz (one box per line, whatever answersAsked says), else answersAsked.
// The saved-answers file still keeps questionCount x answersAsked lines.
int boxesPerQuestion(const QuizState& quiz);
int boxesPerQuestion(int quizKind, int answersPerQuestion);

}  // namespace varlo
