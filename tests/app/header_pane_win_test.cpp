/*
 * Tests the header pane built through PlayerPanes. It checks each created control's class, text,
 * style, place, font and creation order, and how the right-hand controls move when the pane is
 * sized. It also checks the colours answered to WM_CTLCOLORSTATIC and WM_CTLCOLORDLG, the link's
 * hand cursor and shell opening, and the "Sauver" button writing the saved-answers file. Further
 * tests cover the "Cacher" box hiding solved pictures and the release of the pane's brush and link
 * font on destruction. The build helper fills the header texts before buildHeader, and the
 * expected texts in the tables come from it.
 */
#include "app/header_pane_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/header_ids.h"
#include "support/player_panes_win.h"

namespace varlo {
namespace {

using testing::PlayerPanes;
using testing::textOf;

// The font a control should carry. kNone marks the rules, whose font is not checked. kLink is
// checked through its LOGFONT instead of by handle.
enum class Font { kNone, kGui, kLink, kTitle, kScore };

// One expected control. Its style is compared whole, so any extra or missing style bit fails the
// test.
struct ControlRow {
    int id;
    const char* className;
    const char* text;
    LONG style;
    int x, y, width, height;
    Font font;
};

// Every control as created, in creation order ("Cacher" only in a picture quiz).
std::vector<ControlRow> createdControls(bool pictureQuiz) {
    // The link block comes first. In picture quizzes the "Cacher" row falls between the author and
    // "Sauver", which changes the expected order.
    std::vector<ControlRow> rows{
        {kLinkLabelId, "Static", "www.exemple.fr", 0x50000100, 736, 5, 115, 18, Font::kLink},
        {kByLabelId, "Static", "Par :", 0x50000000, 736, 25, 27, 18, Font::kGui},
        {kAuthorLabelId, "Static", "Andr\xe9", 0x50000000, 763, 25, 85, 18, Font::kGui},
    };
    if (pictureQuiz) rows.push_back({kHideSolvedBoxId, "Button", "Cacher", 0x50000003, 666, 5, 65, 18, Font::kGui});
    rows.insert(rows.end(), {
                                {kSaveButtonId, "Button", "Sauver", 0x50000000, 666, 25, 55, 18, Font::kGui},
                                {kDescriptionLabelId, "Static", "Douze villes \xe0 trouver", 0x50000000, 110, 19, 490,
                                 27, Font::kGui},
                                {kTitleLabelId, "Static", "Les villes", 0x50000000, 110, 3, 190, 18, Font::kTitle},
                                {kCodeLabelId, "Static", " Code :", 0x50000000, 7, 29, 36, 15, Font::kGui},
                                {kScoreLabelId, "Static", " 0 / 12", 0x50000001, 10, 1, 80, 20, Font::kScore},
                                {kCodeBoxId, "Edit", "", 0x50000800, 44, 29, 53, 16, Font::kGui},
                                {kRuleUnderScoreId, "Static", "", 0x50800000, 0, 26, 100, 1, Font::kNone},
                                {kRuleRightOfScoreId, "Static", "", 0x50800000, 100, 0, 1, 50, Font::kNone},
                                {kRuleLeftOfLinkId, "Static", "", 0x50800000, 730, 0, 1, 50, Font::kNone},
                            });
    return rows;
}

class HeaderPane : public PlayerPanes {
protected:
    // Twelve questions, each answered "OUI", give the " 0 / 12" score text; width 919 is the pane
    // for a 930-wide main window.
    void build(int kind, int width = 919) {
        setQuiz(kind, 1, std::vector<testing::TestQuestion>(12, testing::TestQuestion{"OUI"}));
        copyText(quiz_->linkText, kLinkTextSize, "www.exemple.fr");
        copyText(quiz_->author, kTextSize, "Andr\xe9");
        copyText(quiz_->title, kTextSize, "Les villes");
        copyText(quiz_->description, kTextSize, "Douze villes \xe0 trouver");
        ASSERT_NE(buildHeader(width), nullptr);
    }

    HWND control(int id) const { return GetDlgItem(header_, id); }

    RECT placeOf(int id) const { return testing::rectIn(header_, control(id)); }

    void expectPlace(int id, int x, int y, int width, int height) const {
        const RECT r = placeOf(id);
        EXPECT_EQ(r.left, x) << "left of " << id;
        EXPECT_EQ(r.top, y) << "top of " << id;
        EXPECT_EQ(r.right - r.left, width) << "width of " << id;
        EXPECT_EQ(r.bottom - r.top, height) << "height of " << id;
    }

    // Sends WM_CTLCOLORSTATIC for a control as the system does when it paints.
    struct Colouring {
        HBRUSH brush;
        int backgroundMode;
        COLORREF textColour;
    };
    // The memory DC starts OPAQUE with text colour RGB(1, 2, 3), so the caller can tell whether
    // the handler changed either setting.
    Colouring colourOf(int id) const {
        HDC dc = CreateCompatibleDC(nullptr);
        SetBkMode(dc, OPAQUE);
        SetTextColor(dc, RGB(1, 2, 3));
        const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
            header_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control(id))));
        const Colouring result{brush, GetBkMode(dc), GetTextColor(dc)};
        DeleteDC(dc);
        return result;
    }

    // Reads the colour from the brush's LOGBRUSH; if GetObjectA fails, the zeroed struct gives 0.
    static COLORREF brushColour(HBRUSH brush) {
        LOGBRUSH description{};
        GetObjectA(brush, sizeof description, &description);
        return description.lbColor;
    }

    // kLink and kNone give nullptr; link rows never come here because they are checked through
    // LOGFONT.
    HFONT expectedFont(Font font) const {
        switch (font) {
            case Font::kGui: return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
            case Font::kTitle: return quiz_->titleFont;
            case Font::kScore: return quiz_->scoreFont;
            default: return nullptr;
        }
    }
};

class HeaderPaneControls : public HeaderPane, public ::testing::WithParamInterface<int> {};

TEST_P(HeaderPaneControls, AreCreatedWithTheirIdTextStylePlaceAndFont) {
    const int kind = GetParam();
    build(kind, 0);  // no resize yet: the creation places and order hold
    const std::vector<ControlRow> rows = createdControls(kind == kPictureQuiz);

    std::vector<int> order;
    // The children listed sibling by sibling must match the table's creation order.
    for (HWND child = GetWindow(header_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        order.push_back(GetDlgCtrlID(child));
    std::vector<int> expectedOrder;
    for (const ControlRow& row : rows) expectedOrder.push_back(row.id);
    EXPECT_EQ(order, expectedOrder);

    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.id);
        HWND item = control(row.id);
        ASSERT_NE(item, nullptr);
        char className[32] = {};
        GetClassNameA(item, className, sizeof className);
        EXPECT_STRCASEEQ(className, row.className);
        EXPECT_EQ(textOf(item), row.text);
        expectPlace(row.id, row.x, row.y, row.width, row.height);
        EXPECT_EQ(GetWindowLongA(item, GWL_STYLE), row.style);
        // WS_EX_NOPARENTNOTIFY is the only extended style tolerated; any other fails.
        EXPECT_EQ(GetWindowLongA(item, GWL_EXSTYLE) & ~WS_EX_NOPARENTNOTIFY, 0);
        const auto font = reinterpret_cast<HFONT>(SendMessageA(item, WM_GETFONT, 0, 0));
        // The link font is made by the pane: height -13, normal weight, underlined, empty face
        // name.
        if (row.font == Font::kLink) {
            LOGFONTA link{};
            ASSERT_EQ(GetObjectA(font, sizeof link, &link), static_cast<int>(sizeof link));
            EXPECT_EQ(link.lfHeight, -13);
            EXPECT_EQ(link.lfWeight, FW_NORMAL);
            EXPECT_TRUE(link.lfUnderline);
            EXPECT_STREQ(link.lfFaceName, "");
        } else if (row.font != Font::kNone) {
            EXPECT_EQ(font, expectedFont(row.font));
        }
    }
    if (kind != kPictureQuiz) EXPECT_EQ(control(kHideSolvedBoxId), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeaderPaneControls,
                         ::testing::Values(int{kTextQuiz}, int{kPictureQuiz}, int{kSoundQuiz}, int{kVideoQuiz}));

class HeaderPaneResize : public HeaderPane, public ::testing::WithParamInterface<int> {};

// Picture quiz, so "Cacher" moves as well.
TEST_P(HeaderPaneResize, RightHandControlsFollowTheRightEdge) {
    build(kPictureQuiz, GetParam());
    RECT client{};
    GetClientRect(header_, &client);
    const int w = client.right;
    // The client is two pixels narrower than the pane: 919 gives w = 917, putting the link at 783
    // and the title 567 wide.
    ASSERT_EQ(w, GetParam() - 2);
    // At 300, w = 298 and 298 - 350 is negative, so the width stops at 0.
    expectPlace(kTitleLabelId, 110, 3, std::max(0, w - 350), 18);
    // After a resize some values differ from the creation table: the link's top is 0 rather than
    // 5, "Par :" is 26 wide, the author 105, "Cacher" 85, and the description 28 high.
    expectPlace(kLinkLabelId, w - 134, 0, 115, 18);
    expectPlace(kByLabelId, w - 134, 25, 26, 18);
    expectPlace(kAuthorLabelId, w - 107, 25, 105, 18);
    expectPlace(kSaveButtonId, w - 204, 25, 55, 18);
    expectPlace(kDescriptionLabelId, 110, 19, std::max(0, w - 324), 28);
    expectPlace(kRuleLeftOfLinkId, w - 145, 0, 1, 50);
    // Shares the "Sauver" button's left edge, one row above it.
    expectPlace(kHideSolvedBoxId, w - 204, 0, 85, 18);
    // The left block stays where it was made.
    expectPlace(kScoreLabelId, 10, 1, 80, 20);
    expectPlace(kCodeBoxId, 44, 29, 53, 16);
    expectPlace(kCodeLabelId, 7, 29, 36, 15);
    expectPlace(kRuleUnderScoreId, 0, 26, 100, 1);
    expectPlace(kRuleRightOfScoreId, 100, 0, 1, 50);
}

// 919: a 930-wide main window; 1260: a wide one; 300: narrower than the title
// and description need, whose widths stop at 0.
INSTANTIATE_TEST_SUITE_P(Widths, HeaderPaneResize, ::testing::Values(919, 1260, 300));

TEST_F(HeaderPane, TextQuizResizesWithoutCacher) {
    build(kTextQuiz, 700);
    EXPECT_EQ(control(kHideSolvedBoxId), nullptr);
    // 700 gives a client of 698, so "Sauver" sits at 494.
    expectPlace(kSaveButtonId, 698 - 204, 25, 55, 18);
}

TEST_F(HeaderPane, LabelsTakeThePaneColourAndTheLinkItsBlue) {
    build(kPictureQuiz);
    const Colouring link = colourOf(kLinkLabelId);
    // The link's brush is the pane colour and its text is set to a deeper blue.
    EXPECT_EQ(brushColour(link.brush), RGB(128, 128, 255));
    EXPECT_EQ(link.backgroundMode, TRANSPARENT);
    EXPECT_EQ(link.textColour, RGB(50, 50, 255));
    for (int id : {kByLabelId, kAuthorLabelId, kHideSolvedBoxId, kDescriptionLabelId, kTitleLabelId, kCodeLabelId,
                   kScoreLabelId, kCodeBoxId}) {
        const Colouring label = colourOf(id);
        // Every other label and the code box get the same brush and keep the DC's text colour
        // unchanged.
        EXPECT_EQ(label.brush, link.brush) << id;
        EXPECT_EQ(label.backgroundMode, TRANSPARENT) << id;
        EXPECT_EQ(label.textColour, RGB(1, 2, 3)) << id;
    }
    for (int id : {kRuleUnderScoreId, kRuleRightOfScoreId, kRuleLeftOfLinkId}) {
        // The rules must not share the pane brush.
        EXPECT_NE(colourOf(id).brush, link.brush) << id;
    }
    const auto dialogBrush = reinterpret_cast<HBRUSH>(SendMessageA(
        header_, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(GetDC(header_)), reinterpret_cast<LPARAM>(header_)));
    // The dialog background uses the very brush the labels get.
    EXPECT_EQ(dialogBrush, link.brush);
}

TEST_F(HeaderPane, PaintsThePaneAndTheCodeBoxInThePaneColour) {
    build(kTextQuiz);
    // Forces the pane and its children to erase and repaint now, before PrintWindow captures them.
    RedrawWindow(header_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client{};
    GetClientRect(header_, &client);
    HDC screen = GetDC(header_);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    ASSERT_TRUE(PrintWindow(header_, memory, PW_CLIENTONLY));
    const COLORREF pane = RGB(128, 128, 255);
    EXPECT_EQ(GetPixel(memory, 400, 46), pane);  // below the description
    const RECT codeBox = placeOf(kCodeBoxId);
    // A point 3 pixels inside the code box's top-right corner shows that the edit box is filled
    // with the pane colour too.
    EXPECT_EQ(GetPixel(memory, codeBox.right - 3, codeBox.top + 3), pane);
    // The previous bitmap is put back before the DC and bitmap are deleted.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(header_, screen);
}

TEST_F(HeaderPane, LinkShowsTheHandCursor) {
    build(kTextQuiz);
    // The hand cursor comes from the executable's own resources and must be the link control's
    // class cursor.
    const auto hand = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_LINK_HAND));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(control(kLinkLabelId), GCLP_HCURSOR)), hand);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(hand, &info));
    // fIcon false and a hotspot of (6, 0) show that it loaded as a cursor. GetIconInfo makes
    // copies of the bitmaps, which are deleted below.
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 6u);
    EXPECT_EQ(info.yHotspot, 0u);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
}

TEST_F(HeaderPane, ClickingTheLinkOpensItWithTheShell) {
    // A link the shell opens by running it: a batch file that leaves a mark,
    // named by a file address (short enough for the 24-character link) so it
    // goes to the shell as written.
    CreateDirectoryA("C:\\vl", nullptr);
    // Removes a mark left by an earlier run, so the polling below sees only this click's output.
    DeleteFileA("C:\\vl\\ouvert.txt");
    ASSERT_TRUE(testing::writeWholeFile("C:\\vl\\l.bat", "@echo ouvert>> C:\\vl\\ouvert.txt\r\n"));
    setQuiz(kTextQuiz, 1, {{"OUI"}});
    copyText(quiz_->linkText, kLinkTextSize, "file:///C:/vl/l.bat");
    ASSERT_NE(buildHeader(), nullptr);
    // The high word is 0, the click notification, which is the one the pane acts on.
    SendMessageA(header_, WM_COMMAND, kLinkLabelId, reinterpret_cast<LPARAM>(control(kLinkLabelId)));
    std::string mark;
    // Polls every 20 ms, up to 500 times, because the shell runs the batch file on its own;
    // testing::readWholeFile reports an absent file as "<missing>".
    for (int look = 0; look < 500 && mark.empty(); ++look) {
        Sleep(20);
        mark = testing::readWholeFile("C:\\vl\\ouvert.txt");
        if (mark == "<missing>") mark.clear();
    }
    EXPECT_EQ(mark, "ouvert\r\n");
    DeleteFileA("C:\\vl\\ouvert.txt");
    DeleteFileA("C:\\vl\\l.bat");
    RemoveDirectoryA("C:\\vl");
}

TEST_F(HeaderPane, SauverWritesTheSavedAnswers) {
    build(kTextQuiz);
    ASSERT_NE(buildPanes(), nullptr);
    SetWindowTextA(box(1), "oui");
    SetWindowTextA(box(12), "non");
    SendMessageA(header_, WM_COMMAND, kSaveButtonId, reinterpret_cast<LPARAM>(control(kSaveButtonId)));
    std::string expected;
    // Twelve lines: box 1 "oui", box 12 "non", and the ten between empty, each ended by CR LF.
    for (int line = 1; line <= 12; ++line) expected += line == 1 ? "oui\r\n" : line == 12 ? "non\r\n" : "\r\n";
    EXPECT_EQ(testing::readWholeFile(savedAnswersPath()), expected);
}

TEST_F(HeaderPane, OtherNotificationsOfTheButtonsDoNothing) {
    build(kTextQuiz);
    ASSERT_NE(buildPanes(), nullptr);
    // A double-click notification on "Sauver" must not save, so the file stays absent.
    SendMessageA(header_, WM_COMMAND, MAKEWPARAM(kSaveButtonId, BN_DOUBLECLICKED),
                 reinterpret_cast<LPARAM>(control(kSaveButtonId)));
    EXPECT_EQ(testing::readWholeFile(savedAnswersPath()), "<missing>");
}

TEST_F(HeaderPane, CacherLaysTheQuestionPaneOutAgain) {
    setQuiz(kPictureQuiz, 1, {{"UN"}, {"DEUX"}, {"TROIS"}});
    ASSERT_NE(buildPanes(), nullptr);
    // Solving box 1 makes control 9901 visible before "Cacher" is clicked.
    typeAndEnter(1, "un");
    HWND picture = GetDlgItem(pane_, 9901);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(IsWindowVisible(picture));
    // BM_CLICK toggles the check box and notifies the pane as a real click would; a second click
    // shows 9901 again, while 9902 stays shown throughout.
    SendMessageA(control(kHideSolvedBoxId), BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(control(kHideSolvedBoxId), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowVisible(picture));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(pane_, 9902)));
    SendMessageA(control(kHideSolvedBoxId), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowVisible(picture));
}

TEST_F(HeaderPane, DestroyingThePaneDeletesItsBrushAndLinkFont) {
    build(kTextQuiz);
    HDC dc = GetDC(header_);
    const auto brush = reinterpret_cast<HGDIOBJ>(
        SendMessageA(header_, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(header_)));
    ReleaseDC(header_, dc);
    const auto linkFont = reinterpret_cast<HGDIOBJ>(SendMessageA(control(kLinkLabelId), WM_GETFONT, 0, 0));
    // Both objects must be live before destruction and gone afterwards, with GetObjectType
    // returning 0.
    ASSERT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    ASSERT_EQ(GetObjectType(linkFont), static_cast<DWORD>(OBJ_FONT));
    DestroyWindow(header_);
    // Cleared so the fixture no longer holds the destroyed window.
    header_ = nullptr;
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(GetObjectType(linkFont), 0u);
}

}  // namespace
}  // namespace varlo
