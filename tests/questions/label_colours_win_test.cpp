/*
 * Sends WM_CTLCOLORSTATIC and WM_CTLCOLORDLG to a built question pane and checks the returned
 * brush and the colours left in the device context. It then paints a verdict label and reads a
 * pixel. SetUp builds a two-question, one-answer text quiz and takes the pane's DC. TearDown
 * releases that DC before the base tear-down destroys the windows.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "checking/verdicts.h"
#include "support/player_panes_win.h"

namespace varlo::testing {
namespace {

class PaneLabelColours : public PlayerPanes {
protected:
    void SetUp() override {
        PlayerPanes::SetUp();
        setQuiz(kTextQuiz, 1, {{"Paris", "", "Capitale ?"}, {"Rome", "", "Et l'Italie ?"}});
        ASSERT_NE(buildPanes(), nullptr);
        // One DC is kept for the whole test, so each check reads what the last handled message
        // left in it.
        dc_ = GetDC(pane_);
    }
    void TearDown() override {
        ReleaseDC(pane_, dc_);
        PlayerPanes::TearDown();
    }

    HBRUSH colourOf(HWND control) {
        // A marker background is set first, so a handler that leaves the background alone would be
        // caught.
        SetBkColor(dc_, RGB(1, 2, 3));
        // The pane's dialog procedure returns the brush for the control as the message result.
        return reinterpret_cast<HBRUSH>(
            SendMessageA(pane_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc_), reinterpret_cast<LPARAM>(control)));
    }

    // Reads a brush's solid colour back from its LOGBRUSH.
    static COLORREF brushColour(HBRUSH brush) {
        LOGBRUSH info{};
        GetObjectA(brush, sizeof info, &info);
        return info.lbColor;
    }

    HDC dc_ = nullptr;
};

TEST_F(PaneLabelColours, EachVerdictTextHasItsBrush) {
    struct Case {
        const char* text;
        COLORREF colour;  // CLR_INVALID: the dialog's default static colours
    };
    const Case cases[] = {
        {kVerdictRight, RGB(0, 255, 0)},       {kVerdictWrong, RGB(255, 0, 0)},
        {kVerdictAnagram, RGB(255, 100, 0)},   {kVerdictOneEdit, RGB(255, 203, 38)},
        {kVerdictTwoEdits, RGB(255, 203, 38)}, {kVerdictNotFar, RGB(255, 203, 38)},
        {kVerdictTooLong, RGB(255, 203, 38)},  {kVerdictSomeIdea, RGB(255, 203, 38)},
        {kVerdictNothingTyped, CLR_INVALID},
    };
    // Label 5002 is the verdict label of question 2's box in this one-answer quiz.
    HWND label = item(5002);
    for (const Case& c : cases) {
        SetWindowTextA(label, c.text);
        HBRUSH brush = colourOf(label);
        // Nothing typed takes the system button-face colour for both the brush and the text
        // background.
        if (c.colour == CLR_INVALID) {
            EXPECT_EQ(brushColour(brush), GetSysColor(COLOR_BTNFACE)) << c.text;
            EXPECT_EQ(GetBkColor(dc_), GetSysColor(COLOR_BTNFACE)) << c.text;
            continue;
        }
        ASSERT_NE(brush, nullptr) << c.text;
        EXPECT_EQ(brushColour(brush), c.colour) << c.text;
        // The text cell takes the brush's colour, so the label reads as one block.
        EXPECT_EQ(GetBkColor(dc_), c.colour) << c.text;
    }
    // Red, orange and hint labels get the shared brushes held in the quiz state, compared by
    // handle.
    SetWindowTextA(label, kVerdictWrong);
    EXPECT_EQ(colourOf(label), reinterpret_cast<HBRUSH>(quiz_->wrongBrush));
    SetWindowTextA(label, kVerdictAnagram);
    EXPECT_EQ(colourOf(label), reinterpret_cast<HBRUSH>(quiz_->anagramBrush));
    SetWindowTextA(label, kVerdictTooShort);
    EXPECT_EQ(colourOf(label), reinterpret_cast<HBRUSH>(quiz_->hintBrush));
}

TEST_F(PaneLabelColours, PromptsNumbersAndDialog) {
    // Prompt labels get the shared prompt brush with a light yellow text background.
    EXPECT_EQ(colourOf(item(3000)), reinterpret_cast<HBRUSH>(quiz_->promptBrush));
    EXPECT_EQ(GetBkColor(dc_), RGB(255, 255, 192));

    // Number labels sit on the pane's background, black on this light one.
    SetTextColor(dc_, RGB(9, 9, 9));
    EXPECT_EQ(colourOf(item(2000)), reinterpret_cast<HBRUSH>(quiz_->backgroundBrush));
    EXPECT_EQ(GetBkMode(dc_), TRANSPARENT);
    EXPECT_EQ(GetTextColor(dc_), RGB(0, 0, 0));
    // Text colour follows red and green only: red 10 and green 69 turn it white even with blue at
    // 250.
    quiz_->backgroundRed = 10;
    quiz_->backgroundGreen = 69;
    quiz_->backgroundBlue = 250;
    colourOf(item(2000));
    EXPECT_EQ(GetTextColor(dc_), RGB(255, 255, 255));

    // The dialog's own background uses the same shared brush as the number labels.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(
                  SendMessageA(pane_, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc_), reinterpret_cast<LPARAM>(pane_))),
              reinterpret_cast<HBRUSH>(quiz_->backgroundBrush));
}

TEST_F(PaneLabelColours, PaintedVerdictShowsItsColour) {
    SetWindowTextA(item(4001), "Londres");
    // Goes through real judging, so the label holds the text the pane itself writes.
    judgeAnswerBox(pane_, 4001);
    ASSERT_EQ(textOf(5001), kVerdictWrong);
    UpdateWindow(parent_);
    // A synchronous repaint with erase makes the pixel read next reflect the label's brush.
    RedrawWindow(item(5001), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    HDC screen = GetDC(item(5001));
    // A pixel inside the border, away from the centred text.
    EXPECT_EQ(GetPixel(screen, 3, 3), RGB(255, 0, 0));
    ReleaseDC(item(5001), screen);
}

}  // namespace
}  // namespace varlo::testing
