/*
 * Drives the answer boxes of a built question pane with real window messages. Enter, Alt+Enter,
 * Tab and loss of focus judge a box, F1 fills boxes, F2 saves the typed answers, and focus selects
 * a box's text and scrolls it into view. EditSpy is put in place of the edit procedure that
 * answerBoxProc forwards to. That lets each test tell which key and character messages
 * answerBoxProc passes on and which it keeps.
 */
#include "questions/answer_box_win.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/header_ids.h"
#include "checking/verdicts.h"
#include "support/player_panes_win.h"

namespace varlo {
namespace {

using testing::PlayerPanes;
using testing::TestQuestion;

// Stands between answerBoxProc and the edit control's own procedure and
// notes which key and character messages reach the edit control.
struct EditSpy {
    // Static, so that the plain callback procedure can reach the edit procedure and the record of
    // seen messages.
    static inline WNDPROC real = nullptr;
    static inline std::vector<std::pair<UINT, WPARAM>> seen;

    static LRESULT CALLBACK procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
        // Only key-up, character and system-key-down messages are recorded, but every message is
        // still passed on, so the box behaves as usual.
        if (message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN) seen.emplace_back(message, wParam);
        return CallWindowProcA(real, box, message, wParam, lParam);
    }
    static bool reached(UINT message, WPARAM wParam) {
        for (const auto& entry : seen)
            if (entry == std::make_pair(message, wParam)) return true;
        return false;
    }
};

class AnswerBox : public PlayerPanes {
protected:
    // A text quiz of four questions: Paris, Londres, Paris, Rome.
    void buildTextQuiz() {
        setQuiz(kTextQuiz, 1,
                {{"PARIS", "", "Capitale de la France ?"},
                 {"LONDRES", "", "Capitale du Royaume-Uni ?"},
                 {"PARIS", "", "Ville de la tour Eiffel ?"},
                 {"ROME", "", "Capitale de l'Italie ?"}});
        copyText(quiz_->scoreCodes[0], kTextSize, "code un");
        copyText(quiz_->scoreCodes[3], kTextSize, "code quatre");
        ASSERT_NE(buildPanes(), nullptr);
        spyOnEdit();
    }

    // Slips the spy under answerBoxProc: the pane's state names the procedure
    // the boxes pass messages on to.
    void spyOnEdit() {
        for (int number = 1; box(number); ++number) {
            // Each box must carry the pane's question state as user data and answerBoxProc as its
            // procedure; the loop stops at the first number with no box.
            ASSERT_EQ(GetWindowLongPtrA(box(number), GWLP_USERDATA), reinterpret_cast<LONG_PTR>(questions_.get()));
            ASSERT_EQ(GetWindowLongPtrA(box(number), GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&answerBoxProc));
        }
        ASSERT_NE(questions_->editProc, nullptr);
        EditSpy::real = questions_->editProc;
        // Clearing here keeps messages sent while the pane was built out of the record.
        EditSpy::seen.clear();
        questions_->editProc = &EditSpy::procedure;
    }

    // A key's whole sequence as the keyboard sends it (down, character, up),
    // posted so that it goes through the dialog manager as in the player.
    static void pressKey(HWND box, WPARAM key, char character, UINT scanCode) {
        // lParam carries a repeat count of 1 and the scan code in bits 16 to 23; key-up adds bits
        // 30 and 31, the previous-state and transition flags.
        const LPARAM down = 1 | static_cast<LPARAM>(scanCode) << 16;
        PostMessageA(box, WM_KEYDOWN, key, down);
        PostMessageA(box, WM_CHAR, static_cast<WPARAM>(character), down);
        PostMessageA(box, WM_KEYUP, key, static_cast<LPARAM>(0xC0000000u | static_cast<DWORD>(down)));
    }

    static std::pair<DWORD, DWORD> selection(HWND box) {
        DWORD start = 0, end = 0;
        SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
};

TEST_F(AnswerBox, EnterJudgesWithoutInsertingAndKeepsTheFocus) {
    buildTextQuiz();
    SetFocus(box(1));
    SetWindowTextA(box(1), "paris");
    pressKey(box(1), VK_RETURN, '\r', 0x1C);
    // Posted messages are handled only once pump runs the message loop.
    pump();

    EXPECT_EQ(verdict(1), kVerdictRight);
    EXPECT_EQ(boxText(1), "paris");
    EXPECT_EQ(GetFocus(), box(1));
    // answerBoxProc keeps both the Enter character and its key-up from the edit control, so no
    // line break is inserted, and the score label shows one right out of four.
    EXPECT_FALSE(EditSpy::reached(WM_CHAR, '\r'));
    EXPECT_FALSE(EditSpy::reached(WM_KEYUP, VK_RETURN));
    EXPECT_EQ(headerText(kScoreLabelId), " 1 / 4");
    // A direct Enter key-up must return 1.
    EXPECT_EQ(SendMessageA(box(1), WM_KEYUP, VK_RETURN, 0xC0000001), 1);
}

TEST_F(AnswerBox, AltEnterJudgesToo) {
    buildTextQuiz();
    SetWindowTextA(box(2), "londre");
    // 0x20000001 sets the Alt context bit with a repeat count of 1; "londre" against LONDRES is
    // judged one edit away.
    EXPECT_EQ(SendMessageA(box(2), WM_SYSKEYDOWN, VK_RETURN, 0x20000001), 1);
    EXPECT_EQ(verdict(2), kVerdictOneEdit);
}

TEST_F(AnswerBox, TabZeroAndCarriageReturnNeverReachTheEdit) {
    buildTextQuiz();
    SetFocus(box(2));
    SetWindowTextA(box(2), "abc");
    SendMessageA(box(2), EM_SETSEL, 3, 3);
    for (WPARAM swallowed : {WPARAM{0}, WPARAM{'\t'}, WPARAM{'\r'}}) {
        // NUL, tab and carriage return each return 0 without reaching the edit, leaving text and
        // caret as they were, while an ordinary character passes through.
        EXPECT_EQ(SendMessageA(box(2), WM_CHAR, swallowed, 1), 0) << swallowed;
        EXPECT_FALSE(EditSpy::reached(WM_CHAR, swallowed)) << swallowed;
    }
    EXPECT_EQ(boxText(2), "abc");
    SendMessageA(box(2), WM_CHAR, 'd', 1);
    EXPECT_TRUE(EditSpy::reached(WM_CHAR, 'd'));
    EXPECT_EQ(boxText(2), "abcd");
}

TEST_F(AnswerBox, TabJudgesTheBoxLeftAndSelectsTheNextWhole) {
    buildTextQuiz();
    SetWindowTextA(box(2), "Londres");
    SetFocus(box(1));
    SetWindowTextA(box(1), "rom");
    // Tab from box 1 judges "rom" wrong, moves the focus to box 2 and selects all 7 of its
    // characters.
    pressKey(box(1), VK_TAB, '\t', 0x0F);
    pump();

    EXPECT_EQ(GetFocus(), box(2));
    EXPECT_EQ(verdict(1), kVerdictWrong);
    EXPECT_EQ(boxText(1), "rom");
    EXPECT_EQ(selection(box(2)), std::make_pair(DWORD{0}, DWORD{7}));
    EXPECT_EQ(verdict(2), kVerdictNothingTyped);  // entering a box does not judge it
}

TEST_F(AnswerBox, FocusLossJudges) {
    buildTextQuiz();
    SetFocus(box(3));
    SetWindowTextA(box(3), "paris");
    EXPECT_EQ(verdict(3), kVerdictNothingTyped);
    SetFocus(box(4));
    // Only leaving box 3 judges it; typing alone does not.
    EXPECT_EQ(verdict(3), kVerdictRight);
}

TEST_F(AnswerBox, F1FillsOnlyBoxesNotShowingBravoAndGivesTheFocusBack) {
    buildTextQuiz();
    typeAndEnter(1, "paris");
    typeAndEnter(4, "rome");
    typeAndEnter(3, "lyon");
    ASSERT_EQ(verdict(1), kVerdictRight);
    ASSERT_EQ(verdict(3), kVerdictWrong);

    SetFocus(box(2));
    SetWindowTextA(box(2), "Paris");
    SendMessageA(box(2), WM_KEYUP, VK_F1, 0xC03B0001);

    EXPECT_EQ(boxText(1), "paris");  // right already: kept as typed
    EXPECT_EQ(boxText(2), "Paris");
    // Box 3, judged wrong, now holds Paris and is judged right. Box 2, which had the focus and was
    // typed in but not judged, keeps its text and is judged wrong, so three of four are right.
    EXPECT_EQ(boxText(3), "Paris");
    EXPECT_EQ(boxText(4), "rome");
    EXPECT_EQ(verdict(3), kVerdictRight);
    EXPECT_EQ(verdict(2), kVerdictWrong);
    EXPECT_EQ(GetFocus(), box(2));
    EXPECT_TRUE(EditSpy::reached(WM_KEYUP, VK_F1));
    EXPECT_EQ(headerText(kScoreLabelId), " 3 / 4");
}

TEST_F(AnswerBox, F2SavesAndTheKeyStillReachesTheEdit) {
    buildTextQuiz();
    SetWindowTextA(box(1), "paris");
    SetWindowTextA(box(3), "caf\xe9");
    SendMessageA(box(1), WM_KEYUP, VK_F2, 0xC03C0001);
    // The save file holds each box on its own CR LF line, with empty boxes as empty lines and
    // code-page bytes such as 0xE9 kept as they are. Unlike Enter, F2 still reaches the edit.
    EXPECT_EQ(testing::readWholeFile(savedAnswersPath()), "paris\r\n\r\ncaf\xe9\r\n\r\n");
    EXPECT_TRUE(EditSpy::reached(WM_KEYUP, VK_F2));

    SetWindowTextA(box(2), "Londres");
    // Alt+F2 arrives as a system key-down and saves too, now including box 2.
    SendMessageA(box(2), WM_SYSKEYDOWN, VK_F2, 0x203C0001);
    EXPECT_EQ(testing::readWholeFile(savedAnswersPath()), "paris\r\nLondres\r\ncaf\xe9\r\n\r\n");
    EXPECT_TRUE(EditSpy::reached(WM_SYSKEYDOWN, VK_F2));
}

TEST_F(AnswerBox, FocusSelectsAllAndScrollsTheBoxIntoView) {
    std::vector<TestQuestion> questions(40, TestQuestion{"REPONSE", "", "Question ?"});
    setQuiz(kTextQuiz, 1, questions);
    ASSERT_NE(buildPanes(200), nullptr);
    SetWindowTextA(box(25), "essai");

    SetFocus(box(25));
    EXPECT_EQ(selection(box(25)), std::make_pair(DWORD{0}, DWORD{5}));
    RECT place{};
    GetWindowRect(box(25), &place);
    MapWindowPoints(nullptr, pane_, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.top, 15);  // no pictures: 15 pixels of room above the box
    const int position = GetScrollPos(pane_, SB_VERT);
    // Box 25 sits at 5 + 24 * 25 = 605 in the content, and the scroll leaves 15 pixels above it.
    EXPECT_EQ(position, 5 + 24 * 25 - 15);

    SetFocus(box(26));  // already in view: the pane stays
    EXPECT_EQ(GetScrollPos(pane_, SB_VERT), position);
}

TEST_F(AnswerBox, InAGridTheBandOfTheBoxRowStaysAbove) {
    // A picture quiz whose pictures are missing: rows of height 0, so the
    // band above each row's boxes is 10 pixels.
    setQuiz(kPictureQuiz, 1, std::vector<TestQuestion>(60, TestQuestion{"REPONSE"}));
    ASSERT_NE(buildPanes(200), nullptr);
    // Question 25 is in row 8; with empty rows each 70 tall, that row starts at 5 + 8 * 70 and its
    // answers 10 lower. The scroll keeps that band and 15 more above the box.
    SetFocus(box(25));
    RECT place{};
    GetWindowRect(box(25), &place);
    MapWindowPoints(nullptr, pane_, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.top, 10 + 15);
    EXPECT_EQ(GetScrollPos(pane_, SB_VERT), 5 + 8 * 70 + 10 - 10 - 15);  // row 9's answers at 575
}

}  // namespace
}  // namespace varlo
