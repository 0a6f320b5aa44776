/*
 * Keeps the record's doubly linked question list: appendQuestion links nodes after lastQuestion,
 * questionByNumber walks from firstQuestion, and freeQuestions deletes them all and clears both
 * ends, which the destructor relies on. Texts enter the fixed buffers through copyText, cut to
 * fit.
 */
#include "content/quiz_model.h"

#include <cstring>

namespace varlo {

QuizState::QuizState() {
    copyText(title, kTextSize, "nom du varlo");
    copyText(author, kTextSize, " createur");
    questionCount = 2;
    backgroundRed = 90;
    backgroundGreen = 95;
    backgroundBlue = 150;
    answersPerQuestion = 1;
}

QuizState::~QuizState() { freeQuestions(*this); }

// With size 5 and "abcdefg", this copies "abcd" and the terminator; a null text stores an empty
// string, and a size of 0 or less writes nothing.
void copyText(char* destination, int size, const char* text) {
    if (size <= 0) return;
    size_t length = text ? std::strlen(text) : 0;
    if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
    if (length) std::memcpy(destination, text, length);
    destination[length] = '\0';
}

QuizQuestion& appendQuestion(QuizState& quiz, const char* firstAnswer, const char* secondAnswer, const char* prompt) {
    auto* question = new QuizQuestion;
    copyText(question->firstAnswer, kTextSize, firstAnswer);
    copyText(question->secondAnswer, kTextSize, secondAnswer);
    copyText(question->prompt, kTextSize, prompt);
    question->previous = quiz.lastQuestion;
    if (quiz.lastQuestion)
        quiz.lastQuestion->next = question;
    else
        quiz.firstQuestion = question;
    quiz.lastQuestion = question;
    return *question;
}

// With three questions, number 7 stops at the third and number 0 gives the first.
QuizQuestion* questionByNumber(const QuizState& quiz, int number) {
    QuizQuestion* question = quiz.firstQuestion;
    for (int i = 1; question && i < number && question->next; ++i) question = question->next;
    return question;
}

void freeQuestions(QuizState& quiz) {
    QuizQuestion* question = quiz.firstQuestion;
    while (question) {
        // Taken before the delete, since the node is gone afterwards.
        QuizQuestion* next = question->next;
        delete question;
        question = next;
    }
    quiz.firstQuestion = nullptr;
    quiz.lastQuestion = nullptr;
}

}  // namespace varlo
