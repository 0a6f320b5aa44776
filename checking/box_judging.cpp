/*
 * Judges one answer box without touching any window. judgeBox compares the box's typed text with
 * its expected answer. When the verdict differs from the previous one, it reports which effects
 * the quiz's extraType rules call for, and the caller applies them. revealAllIsDue tells the
 * caller whether the reveal-all check still has to run.
 */
#include "checking/box_judging.h"

#include <cstring>

#include "checking/answer_evaluation.h"
#include "checking/box_numbering.h"
#include "checking/verdicts.h"
#include "content/extra_type.h"

namespace varlo {
namespace {

const char* typedIn(const std::vector<std::string>& typed, int answer) {
    const auto index = static_cast<size_t>(answer - 1);
    // A box number outside 1 .. typed.size() reads as empty typed text instead of indexing out of
    // range.
    return answer >= 1 && index < typed.size() ? typed[index].c_str() : "";
}

// Every box of the question holds its expected answer, as the verdict's own
// normalisation compares them.
bool wholeQuestionRight(const QuizQuestion& question, const std::vector<std::string>& typed) {
    // Box k is checked against answer k, so with one box only the first answer counts.
    for (size_t k = 1; k <= typed.size(); ++k) {
        if (!sameNormalisedAnswer(expectedAnswer(question, static_cast<int>(k)), typed[k - 1].c_str())) return false;
    }
    return true;
}

}  // namespace

BoxJudgement judgeBox(int32_t extraType, const QuizQuestion* question, int answer,
                      const std::vector<std::string>& typed, std::string_view previousVerdict) {
    static const QuizQuestion noQuestion;
    BoxJudgement judgement;
    judgement.verdict = evaluateAnswer(expectedAnswer(question ? *question : noQuestion, answer),
                                       typedIn(typed, answer));
    judgement.changed = previousVerdict != judgement.verdict;
    // An unchanged verdict returns here with every effect flag false, so the caller has nothing to
    // apply.
    if (!judgement.changed) return judgement;

    const ExtraTypeRules rules = extraTypeRules(extraType);
    if (std::strcmp(judgement.verdict, kVerdictRight) != 0) {
        judgement.hidesPanel = rules.wrongHidesPanel;
        judgement.endsRevealAll = true;
    } else if (question && wholeQuestionRight(*question, typed)) {
        judgement.questionSolved = true;
        judgement.showsPanel = rules.solveShowsPanel;
        judgement.swapsPicture = rules.solveSwapsPicture;
        judgement.writesExtraText = rules.solveWritesText;
    }
    return judgement;
}

bool revealAllIsDue(const QuizState& quiz) {
    return extraTypeRules(quiz.extraType).revealAllAtEnd && quiz.allRevealed == 0;
}

}  // namespace varlo
