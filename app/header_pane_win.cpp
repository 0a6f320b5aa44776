/*
 * Builds and runs the header pane dialog. WM_INITDIALOG takes a HeaderPaneState from its
 * parameter, stores it in DWLP_USER and creates every control from a table that gives each one a
 * fixed place and font. WM_SIZE then moves the controls listed in kPlaceRules: some keep a
 * distance from the right edge and some stretch with the pane. Clicks on the link, "Sauver" and
 * "Cacher" go to the shell, the answer saver and the question pane, and the question pane's
 * kScoreChangedMessage rewrites the score and code texts. One brush colours the dialog and its
 * statics; it and the link font are released at WM_NCDESTROY, when DWLP_USER is cleared.
 */
#include "app/header_pane_win.h"

#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/header_ids.h"
#include "app/link_target.h"
#include "checking/score_text.h"
#include "questions/pane_layout_win.h"
#include "resources/resource_ids.h"

namespace varlo {
namespace {

constexpr COLORREF kPaneColour = 0x00FF8080;
constexpr COLORREF kLinkColour = 0x00FF3232;
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLinkStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
constexpr DWORD kCheckBoxStyle = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;
constexpr DWORD kPushButtonStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kScoreStyle = WS_CHILD | WS_VISIBLE | SS_CENTER;
constexpr DWORD kCodeBoxStyle = WS_CHILD | WS_VISIBLE | ES_READONLY;
constexpr DWORD kRuleStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;
constexpr UINT kMoveFlags = SWP_NOOWNERZORDER | SWP_NOACTIVATE;
// Ids whose background is the pane's: the labels, "Cacher" and the code box.
constexpr int kFirstPaneColouredId = 20;
// The header's ids 24 to 33 fall in this range, so the link has to be caught first by its own
// case; the three rules (120 to 122) fall outside and get the default colouring.
constexpr int kLastPaneColouredId = 33;

// This is null before WM_INITDIALOG has stored a state, when no state was given, and after
// WM_NCDESTROY clears it.
HeaderPaneState* stateOf(HWND pane) { return reinterpret_cast<HeaderPaneState*>(GetWindowLongPtrA(pane, DWLP_USER)); }

enum class FontChoice { kNone, kGui, kTitle, kScore };

// One row of the creation table: the class, the text, the style, the place in pane pixels and
// which font the control gets.
struct HeaderControl {
    int id;
    const char* className;
    std::string text;
    DWORD style;
    int x, y, width, height;
    FontChoice font;
};

// The control id travels in the HMENU argument, as child windows require, so GetDlgItem and
// WM_COMMAND find the control by id. WM_SETFONT does not hand the font over, so the quiz has to
// keep its title and score fonts alive while the controls use them.
HWND createControl(HWND pane, const HeaderControl& wanted, const QuizState& quiz) {
    HWND control = CreateWindowExA(
        0, wanted.className, wanted.text.c_str(), wanted.style, wanted.x, wanted.y, wanted.width, wanted.height, pane,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(wanted.id)), GetModuleHandleA(nullptr), nullptr);
    switch (wanted.font) {
        case FontChoice::kGui:
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
            break;
        case FontChoice::kTitle:
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(quiz.titleFont), FALSE);
            break;
        case FontChoice::kScore:
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(quiz.scoreFont), FALSE);
            break;
        case FontChoice::kNone: break;
    }
    return control;
}

// The link's own underlined font, three quarters of the label's height, and
// the hand cursor for the static class (only the link takes mouse input).
FontHolder dressLinkLabel(HWND link) {
    RECT client{};
    GetClientRect(link, &client);
    LOGFONTA description{};
    // A negative lfHeight asks for a character height; for an 18-pixel label this gives -(54 / 4)
    // = -13.
    description.lfHeight = -(3 * (client.bottom - client.top) / 4);
    description.lfWeight = FW_NORMAL;
    description.lfUnderline = TRUE;
    FontHolder font(CreateFontIndirectA(&description));
    SendMessageA(link, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    // If the cursor resource fails to load, the class cursor is left as it was.
    if (HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_LINK_HAND))) {
        SetClassLongPtrA(link, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(hand));
    }
    return font;
}

BOOL onInitDialog(HWND pane, LPARAM parameter) {
    auto* state = reinterpret_cast<HeaderPaneState*>(parameter);
    // Without a state, DWLP_USER stays unset, so every later message except WM_SIZE falls through
    // headerPaneProc as unhandled.
    if (!state) return TRUE;  // no state: an empty pane
    SetWindowLongPtrA(pane, DWLP_USER, parameter);
    const QuizState& quiz = state->quiz;
    HWND link = createControl(
        pane, {kLinkLabelId, "Static", quiz.linkText, kLinkStyle, 736, 5, 115, 18, FontChoice::kNone}, quiz);
    // The font is kept in the state so it outlives this call; the label only holds its handle.
    state->linkFont = dressLinkLabel(link);

    std::vector<HeaderControl> controls{
        {kByLabelId, "Static", "Par :", kLabelStyle, 736, 25, 27, 18, FontChoice::kGui},
        {kAuthorLabelId, "Static", quiz.author, kLabelStyle, 763, 25, 85, 18, FontChoice::kGui},
    };
    // Only a picture quiz gets the "Cacher" box; in other quizzes GetDlgItem finds no such
    // control, and onSize skips it.
    if (quiz.quizKind == kPictureQuiz) {
        controls.push_back({kHideSolvedBoxId, "button", "Cacher", kCheckBoxStyle, 666, 5, 65, 18, FontChoice::kGui});
    }
    // The rest are added in a fixed order; the score starts at zero solved out of questionCount.
    controls.insert(
        controls.end(),
        {
            {kSaveButtonId, "button", "Sauver", kPushButtonStyle, 666, 25, 55, 18, FontChoice::kGui},
            {kDescriptionLabelId, "Static", quiz.description, kLabelStyle, 110, 19, 490, 27, FontChoice::kGui},
            {kTitleLabelId, "Static", quiz.title, kLabelStyle, 110, 3, 190, 18, FontChoice::kTitle},
            {kCodeLabelId, "Static", " Code :", kLabelStyle, 7, 29, 36, 15, FontChoice::kGui},
            {kScoreLabelId, "Static", scoreText(0, quiz.questionCount), kScoreStyle, 10, 1, 80, 20, FontChoice::kScore},
            {kCodeBoxId, "edit", "", kCodeBoxStyle, 44, 29, 53, 16, FontChoice::kGui},
            {kRuleUnderScoreId, "Static", "", kRuleStyle, 0, 26, 100, 1, FontChoice::kNone},
            {kRuleRightOfScoreId, "Static", "", kRuleStyle, 100, 0, 1, 50, FontChoice::kNone},
            {kRuleLeftOfLinkId, "Static", "", kRuleStyle, 730, 0, 1, 50, FontChoice::kNone},
        });
    // The handles are not kept, because controls are found again by id.
    for (const HeaderControl& wanted : controls) createControl(pane, wanted, quiz);

    // The brush is made after the controls; WM_CTLCOLORSTATIC and WM_CTLCOLORDLG both hand out
    // this one brush.
    state->brush.reset(CreateSolidBrush(kPaneColour));
    // Returning TRUE lets the dialog manager set the default focus.
    return TRUE;
}

// Where a control goes for a pane W pixels wide: x is W - x when it follows
// the right edge, the width W - width when it follows the pane's width.
struct PlaceRule {
    int id;
    int x;
    bool xFromRight;
    int y;
    int width;
    bool widthFromPane;
    int height;
    // When set, the control is repainted after the move without erasing its background.
    bool invalidate;
};

// clang-format off
constexpr PlaceRule kPlaceRules[] = {
    {kTitleLabelId, 110, false, 3, 350, true, 18, false},
    {kLinkLabelId, 134, true, 0, 115, false, 18, false},
    {kByLabelId, 134, true, 25, 26, false, 18, false},
    {kAuthorLabelId, 107, true, 25, 105, false, 18, true},
    {kSaveButtonId, 204, true, 25, 55, false, 18, true},
    {kDescriptionLabelId, 110, false, 19, 324, true, 28, true},
    {kRuleLeftOfLinkId, 145, true, 0, 1, false, 50, true},
    {kHideSolvedBoxId, 204, true, 0, 85, false, 18, true},
};
// clang-format on

void onSize(HWND pane) {
    RECT client{};
    GetClientRect(pane, &client);
    const int paneWidth = client.right - client.left;
    // For a pane 900 wide, the title stays at x 110 with width 900 - 350 = 550, the link goes to x
    // 900 - 134 = 766, and the description gets width 900 - 324 = 576.
    for (const PlaceRule& rule : kPlaceRules) {
        HWND control = GetDlgItem(pane, rule.id);
        if (!control) continue;  // "Cacher" exists in a picture quiz only
        const int x = rule.xFromRight ? paneWidth - rule.x : rule.x;
        // A pane narrower than the fixed parts gives a width of 0, never less.
        const int width = rule.widthFromPane ? std::max(0, paneWidth - rule.width) : rule.width;
        SetWindowPos(control, nullptr, x, rule.y, width, rule.height, kMoveFlags);
        if (rule.invalidate) InvalidateRect(control, nullptr, FALSE);
    }
}

// "Cacher" hands its state to the question pane, which lays itself out again.
void onHideSolvedClicked(const HeaderPaneState& state, HWND pane) {
    QuestionPaneState* questions = state.questions;
    if (!questions) return;
    // The flag is kept in the question pane's state as well as passed to the relayout.
    questions->hideSolved = IsDlgButtonChecked(pane, kHideSolvedBoxId) == BST_CHECKED;
    relayoutQuestionPane(questions->quiz, questions->window, questions->hideSolved);
}

void onCommand(HeaderPaneState& state, HWND pane, WPARAM wParam) {
    // wParam is compared whole, and its high word is the notification code, so only clicks match
    // the ids: STN_CLICKED from the SS_NOTIFY link and BN_CLICKED, both zero.
    switch (wParam) {
        case kLinkLabelId:
            // An empty target, which comes from an empty or all-space link, opens nothing.
            if (const std::string target = linkTarget(state.quiz.linkText); !target.empty())
                ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            break;
        case kSaveButtonId:
            // The warning is owned by the top-level window, not by the pane.
            if (state.questions) saveAnswersOrWarn(*state.questions, GetAncestor(pane, GA_ROOT));
            break;
        case kHideSolvedBoxId: onHideSolvedClicked(state, pane); break;
        default: break;
    }
}

// solved comes from the message's wParam; both texts are rebuilt from it and from the quiz's
// questionCount.
void onScoreChanged(const HeaderPaneState& state, HWND pane, int solved) {
    SetDlgItemTextA(pane, kScoreLabelId, scoreText(solved, state.quiz.questionCount).c_str());
    // The result is copied into a std::string so that SetDlgItemTextA gets a terminated text.
    SetDlgItemTextA(pane, kCodeBoxId, std::string(scoreCodeText(state.quiz, solved)).c_str());
}

// The control's id, not its handle, picks the colours; the link gets its own text colour over the
// pane brush.
INT_PTR onCtlColorStatic(const HeaderPaneState& state, HDC dc, HWND control) {
    const auto id = static_cast<int>(GetWindowLongPtrA(control, GWL_ID));
    if (id == kLinkLabelId) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kLinkColour);
        return reinterpret_cast<INT_PTR>(state.brush.get());
    }
    if (id >= kFirstPaneColouredId && id <= kLastPaneColouredId) {
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(state.brush.get());
    }
    // FALSE leaves every other static, such as the three rules, to the dialog manager's default
    // colouring.
    return FALSE;
}

// The brush and the link font go once the controls using them are gone.
void onNcDestroy(HeaderPaneState& state, HWND pane) {
    state.brush.reset();
    state.linkFont.reset();
    // This is cleared last so that any later message finds no state; the state object belongs to
    // whoever passed it in and is not freed here.
    SetWindowLongPtrA(pane, DWLP_USER, 0);
}

}  // namespace

// WM_INITDIALOG and WM_SIZE are handled before the state lookup: the first is what stores the
// state, and the layout needs none. Every other message reaches a handler only while a state is
// stored.
INT_PTR CALLBACK headerPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return onInitDialog(pane, lParam);
    if (message == WM_SIZE) {
        onSize(pane);
        return 0;
    }
    HeaderPaneState* state = stateOf(pane);
    if (!state) return FALSE;
    switch (message) {
        case WM_COMMAND: onCommand(*state, pane, wParam); return 0;
        case kScoreChangedMessage: onScoreChanged(*state, pane, static_cast<int>(wParam)); return TRUE;
        case WM_CTLCOLORSTATIC:
            return onCtlColorStatic(*state, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        // The same brush paints the pane's own background.
        case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(state->brush.get());
        case WM_NCDESTROY: onNcDestroy(*state, pane); return 0;
        default: return FALSE;
    }
}

}  // namespace varlo
