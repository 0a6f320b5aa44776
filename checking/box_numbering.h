#pragma once
// Answer boxes and their numbers, free of any window: how many boxes a
// question gets, which question and answer a box number stands for, and the
// answer it expects.

#include "content/quiz_model.h"

namespace varlo {

// How many answers the quiz asks per question: 2 only for the value 2, every
// other value counts as 1.
int answersAsked(const QuizState& quiz);
int answersAsked(int answersPerQuestion);

// How many answer boxes the pane builds per question, and therefore how
// judging, the score and the fill command number and read them: one in a text
// quiz (one box per line, whatever answersAsked says), else answersAsked.
// The saved-answers file still keeps questionCount x answersAsked lines.
int boxesPerQuestion(const QuizState& quiz);
int boxesPerQuestion(int quizKind, int answersPerQuestion);

// Answer-box number (1-based) of answer `answer` (1 or 2) of `question`.
int answerBoxNumber(int question, int answer, int boxesPerQuestion);

// The question and answer an answer-box number (1-based) stands for.
struct BoxPlace {
    int question = 0;  // 1-based
    int answer = 1;    // 1 or 2
};
BoxPlace boxPlace(int boxNumber, int boxesPerQuestion);

// The expected text of answer `answer` of `question`.
const char* expectedAnswer(const QuizQuestion& question, int answer);

}  // namespace varlo
