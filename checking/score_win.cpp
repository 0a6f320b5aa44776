/*
 * Recomputes the score from the question pane's verdict labels and writes it into the header pane.
 * refreshScore reads every label in box order, counts the solved questions, and sets the score and
 * code texts. It then re-lays out the question pane.
 */
#include "checking/score_win.h"

#include <string>
#include <vector>

#include "app/header_ids.h"
#include "checking/score_text.h"
#include "questions/box_numbering.h"
#include "questions/control_ids.h"
#include "questions/pane_controls_win.h"
#include "questions/pane_layout_win.h"

namespace varlo {
namespace {

constexpr int kVerdictTextSize = 255;

std::vector<std::string> verdictTexts(HWND paneWindow, int boxCount) {
    const PaneLookup pane(paneWindow);
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(boxCount));
    for (int number = 1; number <= boxCount; ++number) {
        char text[kVerdictTextSize] = {};
        // A missing label leaves the zeroed buffer, so it still adds an empty entry and keeps
        // later texts at their box positions.
        if (HWND label = pane.item(kVerdictLabelBase + number)) GetWindowTextA(label, text, kVerdictTextSize);
        texts.emplace_back(text);
    }
    return texts;
}

}  // namespace

void refreshScore(QuizState& quiz, HWND pane) {
    const int boxes = boxesPerQuestion(quiz);
    const int questions = quiz.questionCount > 0 ? quiz.questionCount : 0;
    const int solved = countSolvedQuestions(verdictTexts(pane, questions * boxes), questions, boxes);

    HWND header = reinterpret_cast<HWND>(quiz.headerPane);
    SetDlgItemTextA(header, kScoreLabelId, scoreText(solved, quiz.questionCount).c_str());
    // The code line is copied into a string because the returned view may lack a terminating zero.
    SetDlgItemTextA(header, kCodeBoxId, std::string(scoreCodeText(quiz, solved)).c_str());
    relayoutQuestionPane(quiz);
}

}  // namespace varlo
