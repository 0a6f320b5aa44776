#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/header_ids.h"
#include "checking/verdicts.h"
#include "questions/control_ids.h"
#include "support/message_box_closer_win.h"
#include "support/player_panes_win.h"

namespace varlo::testing {
namespace {

using QuestionPane = PlayerPanes;

LONG styleOf(HWND control) { return GetWindowLongA(control, GWL_STYLE); }

TEST_F(QuestionPane, TextQuizHasOneLinePerQuestion) {
    // Two answers asked, yet one box per line, numbered by the question.
    setQuiz(kTextQuiz, 2,
            {{"Paris", "x", "Capitale de la France ?"},
             {"Rome", "y", "Capitale de l'Italie ?"},
             {"Berne", "z", "Capitale de la Suisse ?"}});
    ASSERT_NE(buildPanes(), nullptr);

    EXPECT_EQ(countChildren(2000), 3);
    EXPECT_EQ(countChildren(3000), 3);
    EXPECT_EQ(countChildren(2001), 0);
    for (int j = 1; j <= 3; ++j) {
        const int top = 5 + 25 * (j - 1);
        EXPECT_PLACE(*this, 4000 + j, 610, top, 170, 20);
        EXPECT_PLACE(*this, 5000 + j, 790, top, 100, 20);
        EXPECT_EQ(textOf(5000 + j), "?");
        // The edit control draws its own border in place of WS_BORDER.
        EXPECT_EQ(styleOf(item(4000 + j)) & ~WS_BORDER, 0x50010281);
        EXPECT_EQ(styleOf(item(5000 + j)), 0x50800201);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(item(4000 + j), WM_GETFONT, 0, 0)), quiz_->promptFont);
        EXPECT_EQ(SendMessageA(item(4000 + j), EM_GETLIMITTEXT, 0, 0), 85);
    }
    EXPECT_EQ(item(4004), nullptr);
    EXPECT_EQ(item(5004), nullptr);

    // The first line's number and prompt: the first controls with ids 2000 and 3000.
    EXPECT_PLACE(*this, 2000, 26, 7, 19, 17);
    EXPECT_PLACE(*this, 3000, 50, 5, 550, 20);
    EXPECT_EQ(textOf(2000), "1.");
    EXPECT_EQ(textOf(3000), "Capitale de la France ?");
    EXPECT_EQ(styleOf(item(2000)), 0x50000002);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(item(3000), WM_GETFONT, 0, 0)), quiz_->promptFont);

    EXPECT_EQ(quiz_->contentWidth, 960);
    EXPECT_EQ(quiz_->contentHeight, 80);
    EXPECT_NE(quiz_->promptFont, nullptr);
}

TEST_F(QuestionPane, NoQuestionsGiveAnEmptyContent) {
    struct Case {
        int kind;
        int answers;
        int width;
    };
    for (const Case c : {Case{kTextQuiz, 1, 20}, Case{kPictureQuiz, 2, 80}, Case{9, 1, 20}}) {
        quiz_->contentHeight = 123;
        setQuiz(c.kind, c.answers, {});
        ASSERT_NE(buildPanes(), nullptr);
        EXPECT_EQ(GetWindow(pane_, GW_CHILD), nullptr);
        EXPECT_EQ(quiz_->contentWidth, c.width);
        EXPECT_EQ(quiz_->contentHeight, 0);
        DestroyWindow(pane_);
    }
}

TEST_F(QuestionPane, UnknownKindBuildsNothingForItsQuestions) {
    setQuiz(5, 1, {{"Paris"}, {"Rome"}});
    ASSERT_NE(buildPanes(), nullptr);
    EXPECT_EQ(GetWindow(pane_, GW_CHILD), nullptr);
    EXPECT_EQ(quiz_->contentWidth, 20);
    EXPECT_EQ(quiz_->contentHeight, 0);
}

// This program carries pictures 401 to 403, the tallest 260 high, and none
// for the second row (404 to 406): a missing picture counts as 260 x 0.
TEST_F(QuestionPane, PictureGridOfFourQuestionsWithOneAnswer) {
    setQuiz(kPictureQuiz, 1, {{"un"}, {"deux"}, {"trois"}, {"quatre"}});
    ASSERT_NE(buildPanes(), nullptr);
    ASSERT_EQ(quiz_->rowHeights[0], 260);
    EXPECT_EQ(quiz_->rowHeights[1], 0);

    const int lefts[] = {46, 336, 626, 46};
    const int firstRow = 5 + 260 + 10;
    const int answerTops[] = {firstRow, firstRow, firstRow, firstRow + 60 + 10};
    for (int j = 1; j <= 4; ++j) {
        const int x = lefts[j - 1];
        const int t = answerTops[j - 1];
        EXPECT_EQ(styleOf(item(9900 + j)), 0x5080020E);
        EXPECT_PLACE(*this, 2000 + j, x - 28, t + 2, 27, 17);
        EXPECT_EQ(textOf(2000 + j), std::to_string(j) + ".");
        EXPECT_PLACE(*this, 4000 + j, x, t, 260, 20);
        // The edit control draws its own border in place of WS_BORDER.
        EXPECT_EQ(styleOf(item(4000 + j)) & ~WS_BORDER, 0x50010081);
        EXPECT_PLACE(*this, 5000 + j, x, t + 19, 260, 20);
        EXPECT_EQ(item(8000 + j), nullptr);
    }
    EXPECT_PLACE(*this, 9904, 46, firstRow + 60, 260, 0);
    EXPECT_EQ(SendMessageA(item(9904), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    EXPECT_EQ(item(156), nullptr);
    EXPECT_EQ(quiz_->contentWidth, 910);
    EXPECT_EQ(quiz_->contentHeight, answerTops[3] + 60);
    // Once built, the dialog gives the first answer box the keyboard focus.
    EXPECT_EQ(GetFocus(), item(4001));
}

TEST_F(QuestionPane, PictureGridWithTwoAnswersAndAHiddenSecond) {
    copyText(quiz_->firstAnswerCaption, kTextSize, "Titre");
    copyText(quiz_->secondAnswerCaption, kTextSize, "Auteur");
    setQuiz(kPictureQuiz, 2, {{"un", "a"}, {"deux", "-"}, {"trois", "c"}, {"quatre", "d"}}, 2);
    ASSERT_NE(buildPanes(), nullptr);

    // Question 2: boxes 4003 and 4004 at x0 396 below a row of pictures 260
    // high; its second box is hidden, holds "-" and is already judged right.
    const int t = 5 + 260 + 10;
    EXPECT_PLACE(*this, 4003, 396, t, 201, 20);
    EXPECT_PLACE(*this, 5003, 596, t, 60, 20);
    EXPECT_PLACE(*this, 4004, 396, t + 19, 201, 20);
    EXPECT_PLACE(*this, 5004, 596, t + 19, 60, 20);
    EXPECT_PLACE(*this, 9902, 396 + 32, 5, 195, 260);
    EXPECT_EQ(textOf(4004), "-");
    EXPECT_FALSE(IsWindowVisible(item(4004)));
    EXPECT_FALSE(IsWindowVisible(item(5004)));
    EXPECT_EQ(textOf(5004), kVerdictRight);
    EXPECT_TRUE(IsWindowVisible(item(4003)));
    EXPECT_EQ(textOf(5003), "?");

    // Question 4's row starts 140 below the first row's answers (extra
    // panels), and its answers 10 lower again (no pictures in that row).
    const int t2 = t + 140 + 10;
    EXPECT_PLACE(*this, 4007, 106, t2, 201, 20);
    EXPECT_PLACE(*this, 4008, 106, t2 + 19, 201, 20);
    EXPECT_PLACE(*this, 2004, 78, t2 + 2, 27, 17);
    EXPECT_PLACE(*this, 8004, 106, t2 + 46, 260, 65);
    EXPECT_PLACE(*this, 8001, 106, t + 46, 260, 65);
    EXPECT_FALSE(IsWindowVisible(item(8004)));

    // Captions once a row, both with id 156; the verdicts of two answers use
    // the stock GUI font.
    EXPECT_EQ(countChildren(156), 4);
    EXPECT_PLACE(*this, 156, 4, t + 2, 95, 20);
    EXPECT_EQ(textOf(156), "Titre");
    HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(item(5001), WM_GETFONT, 0, 0)), gui);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(item(8001), WM_GETFONT, 0, 0)), gui);

    EXPECT_EQ(quiz_->contentWidth, 970);
    EXPECT_EQ(quiz_->contentHeight, t2 + 140);
}

TEST_F(QuestionPane, WordCountHintsShowFromTheStart) {
    setQuiz(kPictureQuiz, 1, {{"tour eiffel", "", "", "La tour"}, {"aujourd'hui"}, {""}, {"a!-b"}}, 5);
    ASSERT_NE(buildPanes(), nullptr);
    const char* hints[] = {"en 2 mots", "en 2 mots", "en 1 mot", "en 1 mot"};
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(textOf(8000 + j), hints[j - 1]);
        EXPECT_TRUE(IsWindowVisible(item(8000 + j)));
        EXPECT_EQ(styleOf(item(8000 + j)), 0x50000001);
    }
}

TEST_F(QuestionPane, SavedLinesBecomeTheBoxesTextsAndAreJudgedAtOnce) {
    const std::string longLine(100, 'x');
    writeSavedAnswers("paris\r\nRom\r\n" + longLine + "\r\n");
    setQuiz(kTextQuiz, 1, {{"Paris"}, {"Rome"}, {"Oslo"}, {"Lima"}});
    ASSERT_NE(buildPanes(), nullptr);
    EXPECT_EQ(textOf(4001), "paris");
    EXPECT_EQ(textOf(5001), kVerdictRight);
    EXPECT_EQ(textOf(4002), "Rom");
    EXPECT_EQ(textOf(5002), kVerdictOneEdit);
    EXPECT_EQ(textOf(4003), std::string(85, 'x'));
    EXPECT_EQ(textOf(5003), kVerdictWrong);
    EXPECT_EQ(textOf(4004), "");
    EXPECT_EQ(textOf(5004), "?");
    EXPECT_EQ(questionByNumber(*quiz_, 1)->solved, 1);
    EXPECT_EQ(questionByNumber(*quiz_, 2)->solved, 0);
    EXPECT_EQ(textOf(GetDlgItem(header_, 32)), " 1 / 4");
}

TEST_F(QuestionPane, SoundAndVideoStopAtTheFirstQuestionWithoutAPlayer) {
    for (int kind : {kSoundQuiz, kVideoQuiz}) {
        setQuiz(kind, 1, {{"un"}, {"deux"}});
        std::string message;
        {
            MessageBoxCloser closer("VARLO");
            ASSERT_NE(buildPanes(), nullptr);
            message = closer.text();
        }
        // No media host was started here, so no player can be made.
        EXPECT_EQ(message, "Erreur WindowsMediaPlater");
        // Only the first question's media window exists.
        ASSERT_NE(item(9901), nullptr);
        EXPECT_EQ(styleOf(item(9901)), 0x50800000);
        if (kind == kVideoQuiz)
            EXPECT_PLACE(*this, 9901, 46, 5, 260, 200);
        else
            EXPECT_PLACE(*this, 9901, 46, 5, 0, 0);
        EXPECT_EQ(item(4001), nullptr);
        EXPECT_EQ(item(6001), nullptr);
        EXPECT_EQ(item(9902), nullptr);
        EXPECT_EQ(quiz_->contentWidth, 20);
        EXPECT_EQ(quiz_->contentHeight, 0);
        DestroyWindow(pane_);
        freeQuestions(*quiz_);
    }
}

// Each pane reaches its quiz, its header and its players through the state it
// was handed, and nothing else: a second quiz's panes in the same process
// judge, score, save and colour on their own.
TEST_F(QuestionPane, TwoQuizzesSideBySideKeepToTheirOwnState) {
    setQuiz(kTextQuiz, 1, {{"Paris"}, {"Rome"}});
    ASSERT_NE(buildPanes(), nullptr);

    QuizState other;
    SharedGdiObjects otherObjects(other);
    other.quizKind = kTextQuiz;
    other.questionCount = 3;
    for (const char* answer : {"Oslo", "Lima", "Quito"}) appendQuestion(other, answer, "", "");
    QuestionPaneState otherQuestions(other);
    HeaderPaneState otherHeaderState(other, &otherQuestions);
    // Whatever happens below, the second pair of panes goes before its states.
    struct Panes {
        HWND header = nullptr;
        HWND questions = nullptr;
        ~Panes() {
            if (IsWindow(questions)) DestroyWindow(questions);
            if (IsWindow(header)) DestroyWindow(header);
        }
    } made;
    HINSTANCE module = GetModuleHandleA(nullptr);
    HWND otherHeader = made.header = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_HEADER_PANE), parent_,
                                                        headerPaneProc, reinterpret_cast<LPARAM>(&otherHeaderState));
    otherQuestions.header = otherHeader;
    HWND otherPane = made.questions = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_QUESTION_PANE), parent_,
                                                         questionPaneProc, reinterpret_cast<LPARAM>(&otherQuestions));
    ASSERT_NE(otherPane, nullptr);
    EXPECT_EQ(questionPaneState(pane_), questions_.get());
    EXPECT_EQ(questionPaneState(otherPane), &otherQuestions);
    EXPECT_EQ(questionPaneState(header_), nullptr);  // not a question pane

    SetDlgItemTextA(otherPane, 4001, "oslo");
    EXPECT_TRUE(judgeAnswerBox(otherPane, 4001));
    EXPECT_EQ(textOf(GetDlgItem(otherPane, 5001)), kVerdictRight);
    EXPECT_EQ(textOf(GetDlgItem(otherHeader, kScoreLabelId)), " 1 / 3");
    EXPECT_EQ(questionByNumber(other, 1)->solved, 1);
    // The first quiz saw none of it.
    EXPECT_EQ(verdict(1), "?");
    EXPECT_EQ(headerText(kScoreLabelId), " 0 / 2");
    EXPECT_EQ(questionByNumber(*quiz_, 1)->solved, 0);

    type(4002, "rome");
    EXPECT_EQ(headerText(kScoreLabelId), " 1 / 2");
    EXPECT_EQ(textOf(GetDlgItem(otherHeader, kScoreLabelId)), " 1 / 3");

    // Each colours its verdicts with its own brush.
    HDC dc = GetDC(pane_);
    const auto brushFor = [dc](HWND pane, int id) {
        return SendMessageA(pane, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                            reinterpret_cast<LPARAM>(GetDlgItem(pane, id)));
    };
    EXPECT_EQ(brushFor(pane_, 5002), reinterpret_cast<LRESULT>(questions_->bravoBrush.get()));
    EXPECT_EQ(brushFor(otherPane, 5001), reinterpret_cast<LRESULT>(otherQuestions.bravoBrush.get()));
    EXPECT_NE(questions_->bravoBrush.get(), otherQuestions.bravoBrush.get());
    ReleaseDC(pane_, dc);

    DestroyWindow(otherPane);
    DestroyWindow(otherHeader);
    EXPECT_EQ(otherQuestions.window, nullptr);
    EXPECT_FALSE(otherQuestions.bravoBrush);
    EXPECT_EQ(questions_->window, pane_);  // the first pane goes on
    type(4001, "paris");
    EXPECT_EQ(headerText(kScoreLabelId), " 2 / 2");
}

}  // namespace
}  // namespace varlo::testing
