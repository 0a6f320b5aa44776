// At start-up the player types the saved answers back into every answer box
// and judges each one: 190 evaluations for a full two-answer quiz of 95
// questions, plus the whole-question check for each right answer. All of it
// has to fit well inside one frame (16 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "checking/answer_evaluation.h"
#include "checking/verdicts.h"
#include "content/quiz_model.h"

namespace {

using varlo::kMaxQuestions;
using varlo::kTextSize;

constexpr int kAnswersPerQuestion = 2;
constexpr std::size_t kBoxLimit = 85;  // what an answer box accepts

// Answers a French quiz asks for: people, places, works, some short.
constexpr const char* kAnswers[] = {
    "Charles de Gaulle",
    "Tour Eiffel",
    "Antoine de Saint-Exup\xe9ry",
    "Victor Hugo",
    "Mississippi",
    "Londres",
    "Napol\xe9on Bonaparte",
    "\xc9"
    "douard Manet",
    "Oui",
    "Le Petit Prince",
    "Les Mis\xe9rables",
    "Jeanne d'Arc",
    "Mont Saint-Michel",
    "Gustave Flaubert",
    "Pi",
    "La Joconde",
    "Marie Curie",
    "Arc de Triomphe",
    "Claude Debussy",
    "Bordeaux",
    "Jules Verne",
    "Vingt mille lieues sous les mers",
    "Louis XIV",
    "Cath\xe9"
    "drale Notre-Dame",
    "Fran\xe7oise Sagan",
    "Le Rouge et le Noir",
    "\xc9mile Zola",
    "Loire",
    "Ast\xe9rix le Gaulois",
    "Jacques Cousteau",
    "Ch\xe2teau de Versailles",
    "Edith Piaf",
    "Moli\xe8re",
    "Strasbourg",
};
constexpr std::size_t kAnswerCount = sizeof kAnswers / sizeof kAnswers[0];

// What a player leaves in a box: the right answer in other case and spacing,
// a slip of the finger, swapped letters, part of it, too much, something
// else, or nothing.
std::string typedVariant(const std::string& answer, int kind) {
    std::string typed = answer;
    switch (kind % 9) {
        case 0: return answer;
        case 1:
            for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return std::string("  ").append(typed).append(" ");
        case 2:
            if (typed.size() > 2) typed[typed.size() / 2] = 'x';
            return typed;
        case 3:
            if (typed.size() > 3) std::swap(typed[1], typed[2]);
            return typed;
        case 4: return typed.substr(typed.size() / 5);
        case 5: return std::string("c'est ").append(typed).append(" je crois");
        case 6:
            return "aucune id\xe9"
                   "e mais je tente quand m\xeame ma chance";
        case 7: return "";
        default: return typed.substr(0, typed.size() > 3 ? typed.size() - 3 : typed.size());
    }
}

struct Box {
    char typed[kTextSize] = {};
};

struct Quiz {
    std::vector<varlo::QuizQuestion> questions = std::vector<varlo::QuizQuestion>(kMaxQuestions);
    std::vector<Box> boxes = std::vector<Box>(kMaxQuestions * kAnswersPerQuestion);

    const char* expected(int box) const {
        const varlo::QuizQuestion& q = questions[box / kAnswersPerQuestion];
        return box % kAnswersPerQuestion == 0 ? q.firstAnswer : q.secondAnswer;
    }
};

void put(char (&buffer)[kTextSize], const std::string& text, std::size_t limit) {
    const std::size_t n = std::min(text.size(), limit);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

Quiz realisticQuiz() {
    Quiz quiz;
    for (int n = 0; n < kMaxQuestions; ++n) {
        put(quiz.questions[n].firstAnswer, kAnswers[(2 * n) % kAnswerCount], varlo::kTextSize - 1);
        put(quiz.questions[n].secondAnswer, kAnswers[(2 * n + 7) % kAnswerCount], varlo::kTextSize - 1);
    }
    for (int b = 0; b < kMaxQuestions * kAnswersPerQuestion; ++b)
        put(quiz.boxes[b].typed, typedVariant(quiz.expected(b), b * 5 + b / 9), kBoxLimit);
    return quiz;
}

// The costliest quiz: every expected answer 259 bytes, every box full, and
// each pair different enough to reach the end of the tests.
Quiz worstCaseQuiz(std::size_t typedLength) {
    Quiz quiz;
    std::string expected(varlo::kMaxAnswerLength, 'a');
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<char>('a' + (i * 7) % 26);
    std::string typed = expected.substr(0, typedLength);
    for (std::size_t i = 0; i < typed.size(); i += 3) typed[i] = 'z';
    for (int n = 0; n < kMaxQuestions; ++n) {
        put(quiz.questions[n].firstAnswer, expected, varlo::kTextSize - 1);
        put(quiz.questions[n].secondAnswer, expected, varlo::kTextSize - 1);
    }
    for (Box& box : quiz.boxes) put(box.typed, typed, varlo::kTextSize - 1);
    return quiz;
}

// Judges every box; a right box also runs the whole-question check.
int judgeEveryBox(const Quiz& quiz) {
    int solved = 0;
    for (int b = 0; b < kMaxQuestions * kAnswersPerQuestion; ++b) {
        const char* verdict = varlo::evaluateAnswer(quiz.expected(b), quiz.boxes[b].typed);
        benchmark::DoNotOptimize(verdict);
        if (verdict != varlo::kVerdictRight) continue;
        const int first = b - b % kAnswersPerQuestion;
        bool all = true;
        for (int k = 0; k < kAnswersPerQuestion; ++k)
            all = all && varlo::sameNormalisedAnswer(quiz.expected(first + k), quiz.boxes[first + k].typed);
        solved += all;
    }
    return solved;
}

void runQuiz(benchmark::State& state, const Quiz& quiz) {
    for (auto _ : state) benchmark::DoNotOptimize(judgeEveryBox(quiz));
    // The mix of verdicts judged, to show what was measured.
    int right = 0, wrong = 0, empty = 0;
    for (int b = 0; b < kMaxQuestions * kAnswersPerQuestion; ++b) {
        const char* verdict = varlo::evaluateAnswer(quiz.expected(b), quiz.boxes[b].typed);
        right += verdict == varlo::kVerdictRight;
        wrong += verdict == varlo::kVerdictWrong;
        empty += verdict == varlo::kVerdictNothingTyped;
    }
    state.counters["right"] = right;
    state.counters["close"] = kMaxQuestions * kAnswersPerQuestion - right - wrong - empty;
    state.counters["wrong"] = wrong;
    state.counters["empty"] = empty;
    state.counters["solved"] = judgeEveryBox(quiz);
    state.counters["per_box"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kMaxQuestions * kAnswersPerQuestion,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void JudgeRealisticQuiz(benchmark::State& state) { runQuiz(state, realisticQuiz()); }
void JudgeWorstCaseQuizFullBoxes(benchmark::State& state) { runQuiz(state, worstCaseQuiz(kBoxLimit)); }
void JudgeWorstCaseQuiz259Bytes(benchmark::State& state) { runQuiz(state, worstCaseQuiz(varlo::kMaxAnswerLength)); }

BENCHMARK(JudgeRealisticQuiz)->Unit(benchmark::kMicrosecond);
BENCHMARK(JudgeWorstCaseQuizFullBoxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(JudgeWorstCaseQuiz259Bytes)->Unit(benchmark::kMicrosecond);

}  // namespace
