/*
 * Builds the question pane's controls from the quiz. A text quiz gets one line per question;
 * picture, sound and video quizzes get grids of three per row. Every control goes through
 * createControl, which records it in the pane's PaneControls table, so judging through PaneLookup
 * finds the boxes and labels made so far. Answer boxes take their text from successive lines of
 * the saved answers, so boxes must be created in the saved file's line order. The builder carries
 * the current line top, the row and its picture height from one question to the next, and writes
 * the content size and row heights into the quiz.
 */
#include "questions/pane_builder_win.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "checking/box_numbering.h"
#include "content/extra_type.h"
#include "images/picture_loader_win.h"
#include "questions/answer_box_win.h"
#include "questions/control_ids.h"
#include "questions/control_places.h"
#include "questions/pane_controls_win.h"
#include "questions/pane_judging_win.h"
#include "questions/saved_answers_win.h"
#include "questions/word_count_hint.h"
#include "win32/gdi_object_win.h"

namespace varlo {
namespace {

// Control styles.
constexpr DWORD kNumberStyle = WS_CHILD | WS_VISIBLE | SS_RIGHT;
constexpr DWORD kFramedLabelStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTERIMAGE | SS_CENTER;
constexpr DWORD kTextBoxStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER | 0x200;
constexpr DWORD kGridBoxStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER;
constexpr DWORD kPictureStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTERIMAGE | SS_BITMAP;
constexpr DWORD kMediaStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;
constexpr DWORD kExtraPanelStyle = WS_CHILD | WS_VISIBLE | SS_CENTER;
constexpr DWORD kCaptionStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kMediaButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_ICON | BS_DEFPUSHBUTTON;

// Each answer box accepts at most this many characters, set through EM_LIMITTEXT.
constexpr int kAnswerLimit = 85;
constexpr char kNumberFormat[] = "%d.";
constexpr char kNoVerdict[] = "?";
constexpr char kHiddenSecondAnswer[] = "-";
constexpr char kPictureType[] = "IMG";
// Picture resource ids are this base plus the question number, so question 1's picture is 401.
constexpr int kFirstPictureId = 400;

// Makes one control of the pane and records it in the pane's table.
HWND createControl(PaneControls& table, HWND pane, const char* className, const char* text, DWORD style,
                   const PaneRect& r, int id) {
    // The id is passed as the child window id. A failed creation returns null, which table.add
    // ignores.
    HWND control = CreateWindowExA(WS_EX_LEFT, className, text, style, r.x, r.y, r.width, r.height, pane,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                   nullptr);
    table.add(id, control);
    return control;
}

void setFont(HWND control, HGDIOBJ font, BOOL redraw) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

void setGuiFont(HWND control) { setFont(control, GetStockObject(DEFAULT_GUI_FONT), TRUE); }

HWND createNumberLabel(PaneControls& table, HWND pane, int question, const PaneRect& r, int id) {
    char number[16] = {};
    // With "%d." question 7 becomes "7."; 16 bytes hold any int.
    std::snprintf(number, sizeof number, kNumberFormat, question);
    return createControl(table, pane, "Static", number, kNumberStyle, r, id);
}

HWND createAnswerBox(PaneControls& table, HWND pane, SavedAnswersReader& saved, DWORD style, const PaneRect& r, int id,
                     HFONT font) {
    // Each box consumes the next saved line, whether or not the box is later hidden.
    const std::string line = saved.nextLine();
    HWND box = createControl(table, pane, "Edit", line.c_str(), style, r, id);
    setFont(box, font, FALSE);
    SendMessageA(box, EM_LIMITTEXT, kAnswerLimit, 0);
    return box;
}

// The three pictures of one grid row, loaded when its first question is built
// and handed to the picture controls as the row's questions are built. Any
// picture no control took (a short last row) is deleted with the row.
class RowPictures {
public:
    // Loads pictures firstId .. firstId + 2; returns the row height.
    int load(int firstId) {
        // The row is as high as its tallest picture. A picture that fails to load keeps height 0
        // and width kPictureBoxSize, so a row with no picture at all is 0 high.
        int rowHeight = 0;
        for (int c = 0; c < kGridColumns; ++c) {
            Slot& slot = slots_[c];
            const LoadedPicture loaded = loadResourcePicture(GetModuleHandleA(nullptr), firstId + c, kPictureType,
                                                             kPictureBoxSize, kPictureBoxSize);
            tellPictureFailure(loaded);
            // Resetting the slot deletes any picture of the previous row that no control took.
            slot = Slot{};
            slot.bitmap.reset(loaded.bitmap);
            BITMAP info{};
            if (slot.bitmap && GetObjectA(slot.bitmap.get(), sizeof info, &info)) {
                slot.width = info.bmWidth;
                slot.height = info.bmHeight;
            }
            // For example, heights 200, 260 and 0 give a row height of 260.
            rowHeight = std::max(rowHeight, slot.height);
        }
        return rowHeight;
    }
    int width(int column) const { return slots_[column].width; }
    int height(int column) const { return slots_[column].height; }
    // Hands the column's picture over; the caller's control owns it from now.
    HBITMAP take(int column) { return slots_[column].bitmap.release(); }

private:
    struct Slot {
        BitmapHolder bitmap;
        int width = kPictureBoxSize;
        int height = 0;
    };
    std::array<Slot, kGridColumns> slots_{};
};

// Builds every control of the pane from the quiz, once.
class PaneBuilder {
public:
    PaneBuilder(QuestionPaneState& state, HWND pane, PaneControls& table)
        : state_(state), quiz_(state.quiz), pane_(pane), table_(table), lookup_(pane), saved_(state.savedFile) {}

    void build() {
        // A negative count builds nothing, and a larger one is capped at kMaxQuestions.
        const int count = std::clamp(quiz_.questionCount, 0, kMaxQuestions);
        for (int j = 1; j <= count; ++j) {
            if (quiz_.quizKind == kTextQuiz) {
                buildTextQuestion(j);
            } else if (quiz_.quizKind >= kPictureQuiz && quiz_.quizKind <= kVideoQuiz) {
                if (!buildGridQuestion(j)) break;  // no player: stop at this question
            }
        }
        // The margin is added once, on top of the width set by the last question built.
        quiz_.contentWidth += contentWidthMargin(answersAsked(quiz_));
    }

    // Whether judging the restored answers changed any verdict.
    bool verdictsChanged() const { return verdictsChanged_; }

private:
    // Each box is judged as it is made; the score and the layout follow once,
    // after the last.
    void judge(int boxId) { verdictsChanged_ |= judgeAnswerBox(state_, lookup_, boxId, ScoreRefresh::kHeld); }

    // A quiz that counts more questions than its list holds (nothing loaded)
    // shows empty questions rather than none.
    const QuizQuestion& question(int j) {
        // A single shared empty question serves every missing number.
        static const QuizQuestion empty;
        const QuizQuestion* found = questionByNumber(quiz_, j);
        return found ? *found : empty;
    }

    void buildTextQuestion(int j) {
        const TextLineLayout line = textLineLayout(lineTop_);
        // The number label uses kNumberLabelBase without j, and every prompt uses kPromptLabelId.
        // The table therefore finds only the first line's labels by these ids.
        createNumberLabel(table_, pane_, j, line.number, kNumberLabelBase);
        HWND prompt = createControl(table_, pane_, "Static", question(j).prompt, kFramedLabelStyle, line.prompt,
                                    kPromptLabelId);
        setFont(prompt, quiz_.promptFont, FALSE);
        const int boxId = kAnswerBoxBase + j;
        HWND box = createAnswerBox(table_, pane_, saved_, kTextBoxStyle, line.box, boxId, quiz_.promptFont);
        createControl(table_, pane_, "Static", kNoVerdict, kFramedLabelStyle, line.verdict, kVerdictLabelBase + j);
        judge(boxId);
        subclassAnswerBox(box, state_);
        lineTop_ += kTextLineStep;
        // The content height is the top of the next line: after three lines it is 5 + 3 x 25 = 80.
        quiz_.contentWidth = kTextContentWidth;
        quiz_.contentHeight = lineTop_;
    }

    // False when the question's player could not be set up.
    bool buildGridQuestion(int j) {
        const int kind = quiz_.quizKind;
        const int answers = answersAsked(quiz_);
        const int column = gridColumn(j);
        // The first question of each row loads the row's three pictures. Question 4, for example,
        // loads resources 404 to 406.
        if (kind == kPictureQuiz && column == 0) {
            rowHeight_ = pictures_.load(kFirstPictureId + j);
            // Row heights are stored only for the first kMaxRows rows, but row_ goes on counting.
            if (row_ < kMaxRows) quiz_.rowHeights[row_] = rowHeight_;
            ++row_;
        }
        // rowHeight_ stays at the value loaded by the row's first question for columns 1 and 2.
        const GridQuestionLayout g = gridQuestionLayout(j, kind, answers, lineTop_, rowHeight_);

        HWND picture = nullptr;
        if (kind == kPictureQuiz) {
            picture = createControl(
                table_, pane_, "Static", nullptr, kPictureStyle,
                pictureRect(g.left, lineTop_, rowHeight_, pictures_.width(column), pictures_.height(column)),
                kPictureBase + j);
        } else {
            HWND media = createControl(table_, pane_, "Static", nullptr, kMediaStyle, g.media, kPictureBase + j);
            // The player slot index is j - 1. When set-up fails, this question's buttons and boxes
            // are never made and the build stops here.
            if (!setUpPlayer(state_.players, state_.mediaHost, media, j - 1)) return false;
        }

        // Only the first column gets captions, both under kAnswerCaptionId, so the table's
        // captions list holds two per row in order.
        if (answers == 2 && column == 0) {
            setGuiFont(createControl(table_, pane_, "Static", quiz_.firstAnswerCaption, kCaptionStyle, g.firstCaption,
                                     kAnswerCaptionId));
            setGuiFont(createControl(table_, pane_, "Static", quiz_.secondAnswerCaption, kCaptionStyle, g.secondCaption,
                                     kAnswerCaptionId));
        }
        createNumberLabel(table_, pane_, j, g.number, kNumberLabelBase + j);
        if (hasExtraPanel(kind, quiz_.extraType)) buildExtraPanel(j, g.extraPanel);

        if (answers == 2)
            buildTwoAnswers(j, g);
        else
            buildOneAnswer(j, g);

        // The picture is set only when the control has none yet. take hands the bitmap over, and a
        // null one is simply not set.
        if (picture && !SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)) {
            HBITMAP bitmap = pictures_.take(column);
            if (bitmap) SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
        }
        if (kind != kPictureQuiz) buildMediaButtons(j, g);

        const int next = nextRowTop(g.answerTop, quiz_.extraType);
        // lineTop_ advances only after the third column, so all three questions share one row top.
        // Column 0 sets the content height so that a short last row still counts.
        if (column == kGridColumns - 1) lineTop_ = next;
        if (column == 0) {
            quiz_.contentWidth = kGridContentWidth;
            quiz_.contentHeight = next;
        }
        return true;
    }

    void buildExtraPanel(int j, const PaneRect& r) {
        HWND panel = createControl(table_, pane_, "Static", question(j).extraText, kExtraPanelStyle, r,
                                   kExtraPanelBase + j);
        setGuiFont(panel);
        // The panel is first made with the question's extra text. That text is replaced by the
        // word-count hint and shown, or else the panel is hidden.
        if (showsWordCountHint(quiz_.extraType)) {
            SetWindowTextA(panel, wordCountHint(question(j).firstAnswer).c_str());
            ShowWindow(panel, SW_SHOWNORMAL);
        } else {
            ShowWindow(panel, SW_HIDE);
        }
    }

    void buildOneAnswer(int j, const GridQuestionLayout& g) {
        const int boxId = kAnswerBoxBase + j;
        HWND box = createAnswerBox(table_, pane_, saved_, kGridBoxStyle, g.box[0], boxId, quiz_.promptFont);
        HWND verdict = createControl(table_, pane_, "Static", kNoVerdict, kFramedLabelStyle, g.verdict[0],
                                     kVerdictLabelBase + j);
        subclassAnswerBox(box, state_);
        judge(boxId);
        SetFocus(verdict);
    }

    void buildTwoAnswers(int j, const GridQuestionLayout& g) {
        for (int k = 1; k <= 2; ++k) {
            // Boxes are numbered two per question here, matching the ids that judging and the
            // score read.
            const int number = answerBoxNumber(j, k, 2);
            HWND box = createAnswerBox(table_, pane_, saved_, kGridBoxStyle, g.box[k - 1], kAnswerBoxBase + number,
                                       quiz_.promptFont);
            HWND verdict = createControl(table_, pane_, "Static", kNoVerdict, kFramedLabelStyle, g.verdict[k - 1],
                                         kVerdictLabelBase + number);
            setGuiFont(verdict);
            // A second expected answer of "-" hides the second box and its verdict. The box gets
            // "-" as its text and is judged all the same.
            if (k == 2 && std::strcmp(question(j).secondAnswer, kHiddenSecondAnswer) == 0) {
                SetWindowTextA(box, kHiddenSecondAnswer);
                ShowWindow(box, SW_HIDE);
                ShowWindow(verdict, SW_HIDE);
            }
            subclassAnswerBox(box, state_);
            judge(kAnswerBoxBase + number);
        }
    }

    void buildMediaButtons(int j, const GridQuestionLayout& g) {
        HWND play = createControl(table_, pane_, "Button", nullptr, kMediaButtonStyle, g.play, kPlayButtonBase + j);
        // The icons belong to the pane state; the buttons only display them.
        SendMessageA(play, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(state_.playIcon));
        HWND stop = createControl(table_, pane_, "Button", nullptr, kMediaButtonStyle, g.stop, kStopButtonBase + j);
        SendMessageA(stop, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(state_.stopIcon));
    }

    QuestionPaneState& state_;
    QuizState& quiz_;
    HWND pane_;
    PaneControls& table_;
    const PaneLookup lookup_;   // the same table, as judging reads it
    SavedAnswersReader saved_;  // open for the whole build
    RowPictures pictures_;
    int lineTop_ = kTextFirstLineTop;
    int row_ = 0;
    int rowHeight_ = 0;
    bool verdictsChanged_ = false;
};

}  // namespace

// The table passed in must be the one attached to the pane. The returned flag tells the caller
// whether the score and layout need their single refresh.
bool buildQuestionPane(QuestionPaneState& state, HWND pane, PaneControls& table) {
    PaneBuilder builder(state, pane, table);
    builder.build();
    return builder.verdictsChanged();
}

}  // namespace varlo
