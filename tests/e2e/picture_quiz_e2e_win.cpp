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

#include <cstdlib>
#include <string>
#include <vector>

#include "app/header_ids.h"
#include "images/picture_scaling.h"
#include "questions/control_ids.h"

namespace varlo {
namespace {

constexpr DWORD kMessageTimeout = 5000;
constexpr int kPollStep = 20;
constexpr int kPollLimit = 500;
constexpr int kQuestions = 9;
constexpr PictureSize kFlag{150, 100};      // every first picture of the demo
constexpr PictureSize kNamedFlag{150, 126};  // every second picture
constexpr int kExtraBand = 65;               // the demo shows extra texts

std::string windowsPath(std::string path) {
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string textOf(HWND window) {
    char text[512] = {};
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        kMessageTimeout, nullptr);
    return text;
}

template <typename Found>
bool pollUntil(Found found) {
    for (int look = 0; look < kPollLimit; ++look) {
        if (found()) return true;
        Sleep(kPollStep);
    }
    return false;
}

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK findMainWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (owner != search->process || lstrcmpiA(name, "Varlo") != 0 || !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

struct Place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
    friend bool operator==(const Place&, const Place&) = default;
};

std::ostream& operator<<(std::ostream& out, const Place& p) {
    return out << "(" << p.x << ", " << p.y << ") " << p.width << "x" << p.height;
}

class PictureDemo : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string executable = windowsPath(environment("VARLO_E2E_PICTURE_QUIZ"));
        const std::string work = windowsPath(environment("VARLO_E2E_WORK"));
        ASSERT_FALSE(executable.empty()) << "VARLO_E2E_PICTURE_QUIZ is not set";
        ASSERT_FALSE(work.empty()) << "VARLO_E2E_WORK is not set";
        const std::string directory = work + "\\play";
        const std::string name = executable.substr(executable.find_last_of('\\') + 1);
        DeleteFileA((directory + "\\" + name.substr(0, name.size() - 3) + "txt").c_str());

        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string commandLine = "\"" + executable + "\"";
        ASSERT_TRUE(CreateProcessA(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   directory.c_str(), &startup, &process_));
        started_ = true;
        ASSERT_TRUE(pollUntil([this] { return findWindows(); })) << "the quiz's windows did not appear";
    }

    void TearDown() override {
        if (!started_) return;
        PostMessageA(main_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, kPollStep * kPollLimit) != WAIT_OBJECT_0) {
            TerminateProcess(process_.hProcess, 1);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    bool findWindows() {
        Search search{process_.dwProcessId, nullptr};
        EnumWindows(&findMainWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr) return false;
        main_ = search.found;
        for (HWND child = FindWindowExA(main_, nullptr, "#32770", nullptr); child;
             child = FindWindowExA(main_, child, "#32770", nullptr)) {
            if (GetDlgItem(child, kScoreLabelId)) header_ = child;
            if (GetDlgItem(child, kAnswerBoxBase + 1)) pane_ = child;
        }
        return header_ && pane_ && GetDlgItem(pane_, kVerdictLabelBase + kQuestions) && IsWindowVisible(pane_);
    }

    // A control's place in the pane's client coordinates.
    Place placeOf(int id) const {
        RECT frame{};
        GetWindowRect(GetDlgItem(pane_, id), &frame);
        POINT corner{frame.left, frame.top};
        ScreenToClient(pane_, &corner);
        return {corner.x, corner.y, frame.right - frame.left, frame.bottom - frame.top};
    }
    bool shown(int id) const { return IsWindowVisible(GetDlgItem(pane_, id)) != FALSE; }

    // Types the answer and releases Enter in box j; waits for "BRAVO".
    void solve(int j, const char* answer) const {
        HWND box = GetDlgItem(pane_, kAnswerBoxBase + j);
        SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer), SMTO_ABORTIFHUNG,
                            kMessageTimeout, nullptr);
        PostMessageA(box, WM_KEYUP, VK_RETURN, 0xC0000001);
        HWND label = GetDlgItem(pane_, kVerdictLabelBase + j);
        EXPECT_TRUE(pollUntil([&] { return textOf(label) == "BRAVO"; })) << j << ": " << textOf(label);
    }

    // Clicks "Cacher" and waits until the quiz has handled the click.
    void clickHideSolved() const {
        SendMessageTimeoutA(GetDlgItem(header_, kHideSolvedBoxId), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG,
                            kMessageTimeout, nullptr);
        SendMessageTimeoutA(main_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeout, nullptr);
    }

    PROCESS_INFORMATION process_{};
    bool started_ = false;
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
        SendMessageTimeoutA(main_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeout, nullptr);
        SendMessageTimeoutA(pane_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeout, nullptr);
    };
    wheel(-120);
    EXPECT_TRUE(pollUntil([&] { return placeOf(kAnswerBoxBase + 1).y == before.y - 50; }));
    wheel(-240);  // two notches at once: nothing
    wheel(120);
    EXPECT_TRUE(pollUntil([&] { return placeOf(kAnswerBoxBase + 1).y == before.y; }));
    EXPECT_EQ(placeOf(kAnswerBoxBase + 1), before);
}

}  // namespace
}  // namespace varlo
