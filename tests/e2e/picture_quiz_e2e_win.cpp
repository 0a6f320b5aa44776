// Black-box run of the demo picture quiz under Wine: its pictures come out of
// the executable decoded and scaled to their grid, solving a question swaps in
// the second picture centred on the first, "Cacher" hides the solved pictures
// and closes the fully solved row, clearing it restores everything, and the
// wheel over the main window scrolls the pane by 50 pixels a notch.
//
// Environment (set by CTest): VARLO_E2E_PICTURE_QUIZ, the quiz executable;
// VARLO_E2E_WORK, a folder holding a writable "play" folder.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/header_ids.h"
#include "e2e/quiz_driver_win.h"
#include "images/picture_scaling.h"
#include "questions/control_ids.h"
#include "support/control_place_win.h"

namespace varlo::e2e {
namespace {

using testing::Place;

constexpr int kQuestions = 9;
constexpr PictureSize kFlag{150, 100};       // every first picture of the demo
constexpr PictureSize kNamedFlag{150, 126};  // every second picture
constexpr int kExtraBand = 65;               // the demo shows extra texts

class PictureDemo : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string executable = windowsPath(environment("VARLO_E2E_PICTURE_QUIZ"));
        const std::string work = windowsPath(environment("VARLO_E2E_WORK"));
        ASSERT_FALSE(executable.empty()) << "VARLO_E2E_PICTURE_QUIZ is not set";
        ASSERT_FALSE(work.empty()) << "VARLO_E2E_WORK is not set";
        const std::string directory = work + "\\play";
        DeleteFileA((directory + "\\" + savedAnswersName(executable)).c_str());
        quiz_ = std::make_unique<RunningQuiz>(executable, directory, kQuestions);
        ASSERT_TRUE(quiz_->ready()) << "the quiz's windows did not appear";
        main_ = quiz_->main();
        header_ = quiz_->header();
        pane_ = quiz_->pane();
    }

    void TearDown() override {
        if (!quiz_) return;
        quiz_->close();
        quiz_->exitCode();  // waits for the end; the driver ends it otherwise
        quiz_.reset();
    }

    // A control's place in the pane's client coordinates.
    Place placeOf(int id) const { return testing::placeOf(pane_, id); }
    bool shown(int id) const { return IsWindowVisible(GetDlgItem(pane_, id)) != FALSE; }

    // Types the answer and releases Enter in box j; waits for "BRAVO".
    void solve(int j, const char* answer) const { EXPECT_EQ(quiz_->typeAndJudge(j, answer, "BRAVO"), "BRAVO") << j; }

    // Clicks "Cacher" and waits until the quiz has handled the click.
    void clickHideSolved() const {
        sendAndWait(GetDlgItem(header_, kHideSolvedBoxId), BM_CLICK);
        sendAndWait(main_, WM_NULL);
    }

    std::unique_ptr<RunningQuiz> quiz_;
    HWND main_ = nullptr;
    HWND header_ = nullptr;
    HWND pane_ = nullptr;
};

TEST_F(PictureDemo, ShowsScaledPicturesSwapsSecondOnesAndHidesSolvedRows) {
    const PictureSize flag = fittedSize(kFlag, {260, 260});
    const int rowHeight = flag.height;
    std::vector<Place> builtPictures(kQuestions + 1);
    std::vector<Place> builtBoxes(kQuestions + 1);
    for (int j = 1; j <= kQuestions; ++j) {
        builtPictures[j] = placeOf(kPictureBase + j);
        builtBoxes[j] = placeOf(kAnswerBoxBase + j);
        SCOPED_TRACE(j);
        // Decoded (JPEG, GIF or BMP) and scaled to the 260 x 260 box.
        EXPECT_EQ(builtPictures[j].width, flag.width);
        EXPECT_EQ(builtPictures[j].height, flag.height);
        EXPECT_EQ(builtPictures[j].centreX(), builtBoxes[j].x + 130);
    }

    solve(1, "France");
    // The named flag, fitted into 260 x the row's height, centred on the flag.
    const PictureSize named = fittedSize(kNamedFlag, {260, rowHeight});
    const Place swapped = placeOf(kPictureBase + 1);
    EXPECT_EQ(swapped.width, named.width);
    EXPECT_EQ(swapped.height, named.height);
    EXPECT_NEAR(swapped.centreX(), builtPictures[1].centreX(), 1);
    EXPECT_NEAR(swapped.centreY(), builtPictures[1].centreY(), 1);
    EXPECT_TRUE(shown(kExtraPanelBase + 1));

    solve(2, "Italie");
    const Place swapped2 = placeOf(kPictureBase + 2);
    clickHideSolved();
    EXPECT_FALSE(shown(kPictureBase + 1));
    EXPECT_FALSE(shown(kPictureBase + 2));
    EXPECT_TRUE(shown(kPictureBase + 3));
    EXPECT_EQ(placeOf(kAnswerBoxBase + 1).y, builtBoxes[1].y - rowHeight);
    EXPECT_EQ(placeOf(kAnswerBoxBase + 4), builtBoxes[4]);

    const Place picture3 = placeOf(kPictureBase + 3);
    solve(3, "Belgique");  // solved while hidden: the first row closes
    EXPECT_FALSE(shown(kPictureBase + 3));
    const Place swapped3 = placeOf(kPictureBase + 3);  // swapped in, then hidden
    EXPECT_NEAR(swapped3.centreY(), picture3.centreY(), 1);
    const int closing = rowHeight + kExtraBand;
    for (int j = 4; j <= kQuestions; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(placeOf(kAnswerBoxBase + j).y, builtBoxes[j].y - closing);
        EXPECT_EQ(placeOf(kPictureBase + j).y, builtPictures[j].y - closing);
    }

    clickHideSolved();  // cleared: every question back in its built place
    for (int j = 1; j <= kQuestions; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(placeOf(kAnswerBoxBase + j), builtBoxes[j]);
        if (j > 3) EXPECT_EQ(placeOf(kPictureBase + j), builtPictures[j]);
        EXPECT_TRUE(shown(kPictureBase + j));
    }
    EXPECT_EQ(placeOf(kPictureBase + 1), swapped);
    EXPECT_EQ(placeOf(kPictureBase + 2), swapped2);
    EXPECT_EQ(placeOf(kPictureBase + 3), swapped3);
}

TEST_F(PictureDemo, WheelOverTheMainWindowScrollsFiftyPixelsANotch) {
    const Place before = placeOf(kAnswerBoxBase + 1);
    const auto wheel = [&](int delta) {
        PostMessageA(main_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
        sendAndWait(main_, WM_NULL);
        sendAndWait(pane_, WM_NULL);
    };
    wheel(-120);
    EXPECT_TRUE(pollUntil([&] { return placeOf(kAnswerBoxBase + 1).y == before.y - 50; }));
    wheel(-240);  // two notches at once: nothing
    wheel(120);
    EXPECT_TRUE(pollUntil([&] { return placeOf(kAnswerBoxBase + 1).y == before.y; }));
    EXPECT_EQ(placeOf(kAnswerBoxBase + 1), before);
}

}  // namespace
}  // namespace varlo::e2e
