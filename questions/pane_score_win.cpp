/*
 * Counts the solved questions from the pane's verdict labels, reports the count to the header,
 * then re-lays out the pane, so hiding follows the new verdicts.
 */
#include "questions/pane_score_win.h"

#include <string>
#include <vector>

#include "checking/box_numbering.h"
#include "checking/score_text.h"
#include "questions/control_ids.h"
#include "questions/pane_controls_win.h"
#include "questions/pane_layout_win.h"

namespace varlo {
namespace {

constexpr int kVerdictTextSize = 255;

std::vector<std::string> verdictTexts(const PaneLookup& pane, int boxCount) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(boxCount));
    for (int number = 1; number <= boxCount; ++number) {
        char text[kVerdictTextSize] = {};
        // A missing label still adds an entry, which keeps every text at its box's index.
        if (HWND label = pane.item(kVerdictLabelBase + number)) GetWindowTextA(label, text, kVerdictTextSize);
        texts.emplace_back(text);
    }
    return texts;
}

}  // namespace

void refreshScore(QuestionPaneState& state, const PaneLookup& pane) {
    const QuizState& quiz = state.quiz;
    const int boxes = boxesPerQuestion(quiz);
    // A negative question count is treated as zero, so no labels are read.
    const int questions = quiz.questionCount > 0 ? quiz.questionCount : 0;
    const int solved = countSolvedQuestions(verdictTexts(pane, questions * boxes), questions, boxes);
    // The header is optional; the relayout below runs either way.
    if (state.header) SendMessageA(state.header, kScoreChangedMessage, static_cast<WPARAM>(solved), 0);
    relayoutQuestionPane(state.quiz, pane.pane(), state.hideSolved);
}

}  // namespace varlo
