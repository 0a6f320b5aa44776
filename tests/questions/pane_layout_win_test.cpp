/*
 * Drives the question pane's scrolling and hide-solved relayout through a bare pane whose
 * procedure forwards only size, scroll and wheel messages to the layout functions. The PaneLayout
 * fixture owns one QuizState, a parent window and the pane. It gives each test helpers to resize
 * the client area, send scroll codes and read where a child sits in client coordinates.
 * PaneScrolling fixes a 960 x 1000 content holding one marker control and checks that every scroll
 * moves the bar and the children together. PaneRelayout builds two rows of picture questions by
 * hand, marks some solved and checks where relayoutQuestionPane moves and hides each part.
 */
#include "questions/pane_layout_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "questions/control_ids.h"
#include "questions/hide_pass.h"
#include "resources/resource_ids.h"

namespace varlo {
namespace {

// A pane made from the question pane's own template whose procedure hands its
// size, scroll and wheel messages to the layout, as the real pane does. Its
// quiz comes in WM_INITDIALOG's parameter.
INT_PTR CALLBACK layoutOnlyPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the quiz pointer, so a WM_SIZE handled before that must
    // not reach onPaneSize.
    auto* quiz = reinterpret_cast<QuizState*>(GetWindowLongPtrA(pane, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: SetWindowLongPtrA(pane, DWLP_USER, lParam); return TRUE;
        case WM_SIZE:
            if (quiz) onPaneSize(*quiz, pane);
            return 0;
        case WM_HSCROLL: onPaneHScroll(pane, wParam); return 0;
        case WM_VSCROLL: onPaneVScroll(pane, wParam); return 0;
        case WM_MOUSEWHEEL: onPaneMouseWheel(pane, wParam); return 0;
        default: return FALSE;
    }
}

constexpr int kClientWidth = 600;
constexpr int kClientHeight = 400;

class PaneLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // The pane is created as this window's child, so destroying it in TearDown also destroys
        // the pane and every control added to it.
        parent_ = CreateWindowExA(0, "Static", "layout test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 930, 700, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        // The quiz's address travels as the creation parameter that layoutOnlyPaneProc stores;
        // quiz_ is a member, so it outlives the pane.
        pane_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_QUESTION_PANE), parent_,
                                   layoutOnlyPaneProc, reinterpret_cast<LPARAM>(&quiz_));
        ASSERT_NE(pane_, nullptr);
        // Every test starts from a 600 x 400 client area, the view size from which the expected
        // scroll ranges are derived.
        resizeClient(kClientWidth, kClientHeight);
        ShowWindow(pane_, SW_SHOWNORMAL);
    }

    void TearDown() override {
        DestroyWindow(parent_);
        // Drains the messages left queued by the destruction before the next test creates its
        // windows.
        pump();
    }

    // Sizes the pane so that its client area is width x height.
    void resizeClient(int width, int height) {
        RECT outer{};
        RECT client{};
        GetWindowRect(pane_, &outer);
        GetClientRect(pane_, &client);
        // The border, the caption and any scroll bar make the window larger than its client.
        // Measuring the difference at call time lets the new size land the client on width x
        // height; for example, an outer width of 620 over a 600 client adds 20.
        const int extraWidth = (outer.right - outer.left) - client.right;
        const int extraHeight = (outer.bottom - outer.top) - client.bottom;
        // Always places the pane at (10, 50) of the parent; only the size matters to the tests.
        SetWindowPos(pane_, nullptr, 10, 50, width + extraWidth, height + extraHeight, SWP_NOZORDER);
    }

    void pump() const {
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }

    HWND addControl(const char* className, int id, int x, int y, int width, int height) {
        // The control id goes through the HMENU argument, as child windows take it, so GetDlgItem
        // and GetDlgCtrlID find the control.
        return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, x, y, width, height, pane_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    }

    // A control's top-left corner in the pane's client coordinates.
    POINT placeOf(HWND control) const {
        RECT frame{};
        GetWindowRect(control, &frame);
        POINT corner{frame.left, frame.top};
        // Converting to the pane's client coordinates includes the scroll offset: content scrolled
        // by p shows at its built place minus p.
        ScreenToClient(pane_, &corner);
        return corner;
    }
    POINT placeOf(int id) const { return placeOf(GetDlgItem(pane_, id)); }
    // Reads the WS_VISIBLE bit rather than calling IsWindowVisible, so the answer does not depend
    // on the parent being visible.
    bool shown(int id) const { return (GetWindowLongA(GetDlgItem(pane_, id), GWL_STYLE) & WS_VISIBLE) != 0; }

    int position(int bar) const { return GetScrollPos(pane_, bar); }
    // The code goes in wParam's low word with a zero thumb position.
    void vscroll(int code) { SendMessageA(pane_, WM_VSCROLL, static_cast<WPARAM>(code), 0); }
    void hscroll(int code) { SendMessageA(pane_, WM_HSCROLL, static_cast<WPARAM>(code), 0); }
    void wheel(int delta) {
        // The delta sits in wParam's high word, where WM_MOUSEWHEEL carries it; the WORD cast
        // keeps -120 as its 16-bit pattern.
        SendMessageA(pane_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
        pump();
    }

    QuizState quiz_;
    HWND parent_ = nullptr;
    HWND pane_ = nullptr;
};

class PaneScrolling : public PaneLayout {
protected:
    void SetUp() override {
        PaneLayout::SetUp();
        // The content is 360 wider and 600 taller than the 600 x 400 view, so both bars have room
        // to move.
        quiz_.contentWidth = 960;
        quiz_.contentHeight = 1000;
        marker_ = addControl("Static", 42, 700, 900, 20, 20);
        // Must come after the content size is set, because the ranges checked below come from
        // these two numbers and the client size.
        setScrollRanges(quiz_, pane_);
    }
    // The marker was built at (700, 900) of the content; it must be seen there
    // minus the scroll positions whatever happened.
    void expectContentAligned() const {
        const POINT at = placeOf(marker_);
        EXPECT_EQ(at.x, 700 - position(SB_HORZ));
        EXPECT_EQ(at.y, 900 - position(SB_VERT));
    }
    HWND marker_ = nullptr;
};

TEST_F(PaneScrolling, RangesLetTheLastPixelOfContentReachTheEdge) {
    // nMax is content - 2 and nPage is view - 1, so the largest position, nMax - nPage + 1, is 998
    // - 399 + 1 = 600 = 1000 - 400.
    SCROLLINFO info{sizeof info, SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(pane_, SB_VERT, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 998);
    EXPECT_EQ(info.nPage, 399u);
    ASSERT_TRUE(GetScrollInfo(pane_, SB_HORZ, &info));
    EXPECT_EQ(info.nMax, 958);
    EXPECT_EQ(info.nPage, 599u);
}

TEST_F(PaneScrolling, ArrowsMove310AndStopAtTheBottom) {
    vscroll(SB_LINEDOWN);
    // One line down is 310 pixels on the vertical bar.
    EXPECT_EQ(position(SB_VERT), 310);
    expectContentAligned();
    vscroll(SB_LINEDOWN);
    EXPECT_EQ(position(SB_VERT), 600);  // not 620
    expectContentAligned();
    vscroll(SB_LINEUP);
    EXPECT_EQ(position(SB_VERT), 290);
    vscroll(SB_BOTTOM);
    EXPECT_EQ(position(SB_VERT), 600);
    vscroll(SB_PAGEUP);
    // A page is nPage, 399, so 600 - 399 = 201.
    EXPECT_EQ(position(SB_VERT), 201);
    vscroll(SB_TOP);
    EXPECT_EQ(position(SB_VERT), 0);
    expectContentAligned();
    vscroll(kScrollDown50);
    EXPECT_EQ(position(SB_VERT), 50);
    vscroll(kScrollUp50);
    vscroll(kScrollUp50);
    // The second step up from 0 asks for -50 and is held at 0.
    EXPECT_EQ(position(SB_VERT), 0);
    expectContentAligned();
}

TEST_F(PaneScrolling, HorizontalBarMovesByPixelAndPage) {
    hscroll(SB_LINERIGHT);
    EXPECT_EQ(position(SB_HORZ), 1);
    // 1 + 599 asks for 600, which is held at 360.
    hscroll(SB_PAGERIGHT);
    EXPECT_EQ(position(SB_HORZ), 360);  // 960 - 600: the last full page
    expectContentAligned();
    hscroll(SB_LINELEFT);
    EXPECT_EQ(position(SB_HORZ), 359);
    hscroll(SB_TOP);  // not a horizontal code
    EXPECT_EQ(position(SB_HORZ), 359);
    hscroll(SB_PAGELEFT);
    // 359 - 599 falls below zero and stops at 0.
    EXPECT_EQ(position(SB_HORZ), 0);
    expectContentAligned();
}

TEST_F(PaneScrolling, WheelScrollsFiftyAPerNotchAndIgnoresOtherDeltas) {
    // -120 is one notch toward the user and scrolls down 50.
    wheel(-120);
    EXPECT_EQ(position(SB_VERT), 50);
    wheel(-120);
    EXPECT_EQ(position(SB_VERT), 100);
    wheel(120);
    EXPECT_EQ(position(SB_VERT), 50);
    // Two notches, half a notch and a quarter notch, in either direction, leave the position where
    // it was.
    for (int delta : {240, -240, 60, -30}) {
        wheel(delta);
        EXPECT_EQ(position(SB_VERT), 50) << delta;
    }
    expectContentAligned();
}

TEST_F(PaneScrolling, GrowingThePanePastTheContentScrollsBackToTheOrigin) {
    vscroll(SB_BOTTOM);
    hscroll(SB_PAGERIGHT);
    ASSERT_EQ(position(SB_VERT), 600);
    resizeClient(kClientWidth, 700);  // the last 300 pixels now show without scrolling so far
    // The page becomes 699, so the largest position is 998 - 699 + 1 = 300, and the 600 is pulled
    // back to it.
    EXPECT_EQ(position(SB_VERT), 300);
    expectContentAligned();
    // The 960 x 1000 content now fits inside 1000 x 1100, so both positions return to 0.
    resizeClient(1000, 1100);
    EXPECT_EQ(position(SB_VERT), 0);
    EXPECT_EQ(position(SB_HORZ), 0);
    expectContentAligned();
    vscroll(SB_LINEDOWN);  // the bar is disabled: nothing to scroll
    EXPECT_EQ(position(SB_VERT), 0);
    expectContentAligned();
}

TEST_F(PaneScrolling, CollapsedPaneKeepsItsPlaceForWhenItComesBack) {
    vscroll(SB_LINEDOWN);
    hscroll(SB_LINERIGHT);
    // A zero view does not count as content that fits, so the pane keeps 310 and 1 for when its
    // size returns.
    SetWindowPos(pane_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);  // as when the window is minimised
    resizeClient(kClientWidth, kClientHeight);
    EXPECT_EQ(position(SB_VERT), 310);
    EXPECT_EQ(position(SB_HORZ), 1);
    expectContentAligned();
}

// Six picture questions in two rows, placed as the pane builds a one-answer
// picture quiz with extra panels: row heights 200 and 150.
class PaneRelayout : public PaneLayout, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PaneLayout::SetUp();
        // Picture quizzes with extraType above 1 add kExtraPanelBand below each row's answers; the
        // suite runs with 0 and 2 to cover both.
        quiz_.quizKind = kPictureQuiz;
        quiz_.extraType = GetParam();
        quiz_.answersPerQuestion = 2;
        quiz_.questionCount = 6;
        for (int j = 1; j <= 6; ++j) appendQuestion(quiz_, "a", "b", "");
        quiz_.rowHeights[0] = 200;
        quiz_.rowHeights[1] = 150;
        const int band = extraBand();
        // With no band, row 0 has pictures at 5 and answers at 215, and row 1 has pictures at 275
        // and answers at 435. The content ends at 495, and each band adds to both rows.
        int y = 5;
        for (int row = 0; row < 2; ++row) {
            const int answerTop = y + quiz_.rowHeights[row] + 10;
            addControl("Static", kAnswerCaptionId, 4, answerTop + 2, 95, 20);
            addControl("Static", kAnswerCaptionId, 3, answerTop + 22, 95, 20);
            for (int c = 0; c < 3; ++c) {
                const int j = row * 3 + c + 1;
                // The columns sit at 106, 396 and 686, 290 apart.
                const int x0 = 290 * c + 106;
                // Records the unmoved tops of question j's picture and answers, from which
                // expectQuestion measures its offsets.
                built_[j] = {y, answerTop};
                addControl("Static", kPictureBase + j, x0, y, 260, quiz_.rowHeights[row]);
                addControl("Static", kNumberLabelBase + j, x0 - 28, answerTop + 2, 27, 17);
                for (int k = 0; k < 2; ++k) {
                    // Answer k of question j has id base + 2j - 1 + k, so question 3 uses 5 and 6;
                    // its two boxes are 19 apart.
                    addControl("Edit", kAnswerBoxBase + 2 * j - 1 + k, x0, answerTop + 19 * k, 201, 20);
                    addControl("Static", kVerdictLabelBase + 2 * j - 1 + k, x0 + 200, answerTop + 19 * k, 60, 20);
                }
                if (quiz_.extraType > 1) addControl("Static", kExtraPanelBase + j, x0, answerTop + 46, 260, 65);
            }
            // The next row starts 60 below this row's answers, plus the panel band.
            y = answerTop + 60 + band;
        }
        quiz_.contentWidth = 950;
        quiz_.contentHeight = y;
        contentHeight_ = y;
        setScrollRanges(quiz_, pane_);
    }

    int extraBand() const { return quiz_.extraType > 1 ? kExtraPanelBand : 0; }
    // Solved as judging leaves a question: marked, and both verdicts "BRAVO".
    void solve(std::initializer_list<int> questions) {
        for (int j : questions) {
            // Sets both of the question's verdict labels, whose ids follow the same 2j - 1 + k
            // rule as its boxes.
            questionByNumber(quiz_, j)->solved = 1;
            for (int k = 0; k < 2; ++k) SetDlgItemTextA(pane_, kVerdictLabelBase + 2 * j - 1 + k, "BRAVO");
        }
    }
    // The header's "Cacher" box, as the header hands it to the pane.
    void setHideSolved(bool hide) {
        hideSolved_ = hide;
        // The flag is stored so that later direct relayout calls can pass the same value.
        relayoutQuestionPane(quiz_, pane_, hideSolved_);
    }
    int captionTop(int index) const {
        std::vector<int> tops;
        // Every row's two captions share one id, so they are gathered by walking the children and
        // sorted by top. Indexes 0 and 1 are row 0's captions, and 2 and 3 are row 1's.
        for (HWND c = GetWindow(pane_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (GetDlgCtrlID(c) == kAnswerCaptionId) tops.push_back(placeOf(c).y);
        }
        std::sort(tops.begin(), tops.end());
        return tops.at(static_cast<size_t>(index));
    }

    // Every part of question j is `answersUp` above its built place, its
    // picture `pictureUp` above, and its picture and panel shown or not.
    void expectQuestion(int j, int answersUp, int pictureUp, bool pictureShown) const {
        SCOPED_TRACE(j);
        const int scroll = position(SB_VERT);
        // The expected client position is the built place, less how far the layout moved the
        // control, less the vertical scroll.
        const int answerTop = built_[j].answerTop - answersUp - scroll;
        EXPECT_EQ(placeOf(kAnswerBoxBase + 2 * j - 1).y, answerTop);
        EXPECT_EQ(placeOf(kAnswerBoxBase + 2 * j).y, answerTop + 19);
        EXPECT_EQ(placeOf(kVerdictLabelBase + 2 * j - 1).y, answerTop);
        EXPECT_EQ(placeOf(kVerdictLabelBase + 2 * j).y, answerTop + 19);
        EXPECT_EQ(placeOf(kNumberLabelBase + j).y, answerTop + 2);
        EXPECT_EQ(placeOf(kPictureBase + j).y, built_[j].pictureTop - pictureUp - scroll);
        EXPECT_EQ(shown(kPictureBase + j), pictureShown);
        if (quiz_.extraType > 1) {
            EXPECT_EQ(placeOf(kExtraPanelBase + j).y, answerTop + 46);
            EXPECT_EQ(shown(kExtraPanelBase + j), pictureShown);
        }
    }

    struct Built {
        int pictureTop = 0;
        int answerTop = 0;
    };
    // Indexed by question number 1 to 6; slot 0 is unused.
    Built built_[7];
    int contentHeight_ = 0;
    bool hideSolved_ = false;
};

TEST_P(PaneRelayout, HidingSolvedRowClosesItAndClearingRestoresIt) {
    // A fully solved row closes by its picture height plus its panel band.
    const int closing = 200 + extraBand();
    solve({1, 2, 3});
    setHideSolved(true);
    // Row 0's answers rise into the space of their pictures, which stay in place but are hidden.
    for (int j : {1, 2, 3}) expectQuestion(j, 200, 0, false);
    // Row 1 moves up whole by what row 0 lost.
    for (int j : {4, 5, 6}) expectQuestion(j, closing, closing, true);
    EXPECT_EQ(captionTop(0), built_[1].answerTop - 200 + 2);
    EXPECT_EQ(captionTop(2), built_[4].answerTop - closing + 2);
    EXPECT_EQ(quiz_.contentHeight, contentHeight_ - closing);
    SCROLLINFO info{sizeof info, SIF_RANGE};
    GetScrollInfo(pane_, SB_VERT, &info);
    // The vertical range follows the shorter content, with nMax still content - 2.
    EXPECT_EQ(info.nMax, contentHeight_ - closing - 2);

    // Clearing the flag returns every control to its built place and shows every picture and
    // panel.
    setHideSolved(false);
    for (int j = 1; j <= 6; ++j) expectQuestion(j, 0, 0, true);
    EXPECT_EQ(captionTop(0), built_[1].answerTop + 2);
    // captionTop(3) is row 1's second caption, which sits 22 below its answer top.
    EXPECT_EQ(captionTop(3), built_[4].answerTop + 22);
    EXPECT_EQ(quiz_.contentHeight, contentHeight_);
}

TEST_P(PaneRelayout, QuestionSolvedWhileHidingLosesOnlyItsOwnPicture) {
    const int closing = 200 + extraBand();
    solve({1, 2, 3});
    setHideSolved(true);
    solve({5});
    relayoutQuestionPane(quiz_, pane_, hideSolved_);  // as the score update does after judging
    // Question 5's answers rise a further 150, its own row's picture height, and its picture is
    // hidden. Its neighbours keep their pictures, so the content shrinks only by row 0's closing.
    expectQuestion(5, closing + 150, closing, false);
    expectQuestion(4, closing, closing, true);
    expectQuestion(6, closing, closing, true);
    EXPECT_EQ(quiz_.contentHeight, contentHeight_ - closing);

    setHideSolved(false);
    for (int j = 1; j <= 6; ++j) expectQuestion(j, 0, 0, true);
}

TEST_P(PaneRelayout, ScrolledToTheBottomTheContentStaysAlignedWhenRowsClose) {
    // A 300-high view is shorter than the content for both parameters, so SB_BOTTOM leaves a
    // positive position.
    resizeClient(kClientWidth, 300);
    vscroll(SB_BOTTOM);
    ASSERT_GT(position(SB_VERT), 0);
    solve({1, 2, 3});
    setHideSolved(true);
    // The shorter content pulls the position back; every control follows.
    EXPECT_EQ(position(SB_VERT), std::max(quiz_.contentHeight - 300, 0));
    for (int j : {4, 5, 6}) expectQuestion(j, 200 + extraBand(), 200 + extraBand(), true);
    setHideSolved(false);
    for (int j = 1; j <= 6; ++j) expectQuestion(j, 0, 0, true);
}

// Names the instances extraType0 and extraType2.
INSTANTIATE_TEST_SUITE_P(ExtraTypes, PaneRelayout, ::testing::Values(0, 2),
                         [](const auto& info) { return "extraType" + std::to_string(info.param); });

TEST_F(PaneLayout, PanelKeptBackIsNotShownByTheRestore) {
    // extraType 4 keeps every panel hidden until all answers are found: a
    // solved question hidden and restored must not show its panel early.
    quiz_.quizKind = kPictureQuiz;
    quiz_.extraType = 4;
    quiz_.questionCount = 1;
    quiz_.rowHeights[0] = 100;
    // The question is already solved at the first relayout, so hiding applies to it at once.
    appendQuestion(quiz_, "a", "", "").solved = 1;
    addControl("Static", kPictureBase + 1, 46, 5, 260, 100);
    HWND panel = addControl("Static", kExtraPanelBase + 1, 46, 161, 260, 65);
    // The panel starts hidden, as this extraType keeps it until every answer is found.
    ShowWindow(panel, SW_HIDE);
    relayoutQuestionPane(quiz_, pane_, true);
    EXPECT_FALSE(shown(kPictureBase + 1));
    relayoutQuestionPane(quiz_, pane_, false);
    EXPECT_TRUE(shown(kPictureBase + 1));
    // Restoring shows the picture but leaves hidden a panel that was hidden before hiding began.
    EXPECT_FALSE(shown(kExtraPanelBase + 1));
}

TEST_F(PaneLayout, WithNothingHiddenOnlyTheScrollBarsAreRefreshed) {
    quiz_.contentWidth = 400;
    quiz_.contentHeight = 2000;
    // With nothing hidden, the content size is left alone and only the bars are set: 2000 - 2 and
    // 400 - 1.
    relayoutQuestionPane(quiz_, pane_, false);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE};
    GetScrollInfo(pane_, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 1998);
    EXPECT_EQ(info.nPage, 399u);
    EXPECT_EQ(quiz_.contentHeight, 2000);
}

}  // namespace
}  // namespace varlo
