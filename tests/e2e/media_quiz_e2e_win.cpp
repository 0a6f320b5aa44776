// Black-box runs of the demo sound and video quizzes under Wine: every
// question gets its player and buttons, play writes the question's clip
// beside the quiz (or in the temporary folder when that folder is read-only)
// and the player opens it, a play on another question or any stop ends the
// clip and deletes its file, and closing the quiz leaves no file behind.
//
// Environment (set by CTest): VARLO_E2E_SOUND_QUIZ and VARLO_E2E_VIDEO_QUIZ,
// the quiz executables; VARLO_E2E_WORK, a folder holding "play" (writable)
// and "readonly" (made read-only by the fixture script).

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/quiz_driver_win.h"
#include "questions/control_ids.h"
#include "support/control_place_win.h"
#include "support/whole_files_win.h"

namespace varlo::e2e {
namespace {

using testing::Place;
using testing::readWholeFile;

constexpr int kQuestions = 4;  // both demos
const std::string kDemoQuizzes = VARLO_DEMO_QUIZZES;

bool fileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// True while another process holds the file open for reading without sharing
// it for writing: the media player reading its clip.
bool heldOpen(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
        if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// The media files ("varlo*.*") in a folder.
std::vector<std::string> mediaFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((folder + "\\varlo*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string temporaryFolder() {
    char path[MAX_PATH + 1] = {};
    GetTempPathA(sizeof path, path);
    std::string folder = path;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

class MediaDemo : public ::testing::Test {
protected:
    void SetUp() override {
        work_ = windowsPath(environment("VARLO_E2E_WORK"));
        ASSERT_FALSE(work_.empty()) << "VARLO_E2E_WORK is not set";
    }

    void TearDown() override {
        if (!quiz_) return;
        quiz_->close();
        quiz_->exitCode();
        quiz_.reset();
    }

    // Starts a demo quiz in `folder` (under the work folder); false when its
    // windows did not come.
    bool start(const char* variable, const std::string& folder) {
        const std::string executable = windowsPath(environment(variable));
        if (executable.empty()) return false;
        folder_ = folder;
        for (const std::string& name : mediaFilesIn(folder_)) DeleteFileA((folder_ + "\\" + name).c_str());
        DeleteFileA((folder_ + "\\" + savedAnswersName(executable)).c_str());
        quiz_ = std::make_unique<RunningQuiz>(executable, folder_, kQuestions);
        return quiz_->ready();
    }

    void press(int id) const {
        HWND button = GetDlgItem(quiz_->pane(), id);
        ASSERT_NE(button, nullptr) << "no button " << id;
        sendAndWait(quiz_->pane(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }

    // Presses play and waits until the player has the written file open.
    ::testing::AssertionResult plays(int question, const std::string& file, const char* demoClip) const {
        press(kPlayButtonBase + question);
        if (!pollUntil([&] { return heldOpen(file); }))
            return ::testing::AssertionFailure() << "no player opened " << file;
        const std::string written = readWholeFile(file);
        const std::string original = readWholeFile(kDemoQuizzes + demoClip);
        if (written != original || original == "<missing>")
            return ::testing::AssertionFailure() << file << " (" << written.size() << " bytes) is not " << demoClip
                                                 << " (" << original.size() << " bytes)";
        return ::testing::AssertionSuccess();
    }

    void expectEveryQuestionHasItsPlayer() const {
        for (int j = 1; j <= kQuestions; ++j) {
            EXPECT_NE(GetDlgItem(quiz_->pane(), kPlayButtonBase + j), nullptr) << "play " << j;
            EXPECT_NE(GetDlgItem(quiz_->pane(), kStopButtonBase + j), nullptr) << "stop " << j;
        }
        EXPECT_TRUE(topWindowsOf(GetProcessId(quiz_->process()), "#32770").empty()) << "a message box showed";
    }

    std::string in(const char* name) const { return folder_ + "\\" + name; }

    std::string work_;
    std::string folder_;
    std::unique_ptr<RunningQuiz> quiz_;
};

TEST_F(MediaDemo, SoundQuizPlaysEachClipStopsAndLeavesNoFile) {
    ASSERT_TRUE(start("VARLO_E2E_SOUND_QUIZ", work_ + "\\play")) << "the quiz's windows did not appear";
    expectEveryQuestionHasItsPlayer();

    EXPECT_TRUE(plays(1, in("varlo401.WAV"), "/son/question-1.wav"));
    EXPECT_TRUE(plays(2, in("varlo402.MP3"), "/son/question-2.mp3"));
    EXPECT_FALSE(fileExists(in("varlo401.WAV"))) << "the first clip's file stays";

    press(kStopButtonBase + 4);  // another question's stop: the clip that plays
    EXPECT_FALSE(fileExists(in("varlo402.MP3")));
    EXPECT_TRUE(mediaFilesIn(folder_).empty());

    EXPECT_TRUE(plays(3, in("varlo403.WAV"), "/son/question-3.wav"));
    quiz_->close();
    EXPECT_EQ(quiz_->exitCode(), 0);
    quiz_.reset();
    EXPECT_TRUE(mediaFilesIn(folder_).empty()) << "closing left " << mediaFilesIn(folder_).front();
}

TEST_F(MediaDemo, VideoQuizPlaysEachClipStopsAndLeavesNoFile) {
    ASSERT_TRUE(start("VARLO_E2E_VIDEO_QUIZ", work_ + "\\play")) << "the quiz's windows did not appear";
    expectEveryQuestionHasItsPlayer();
    const Place media = testing::placeOf(quiz_->pane(), kPictureBase + 1);
    EXPECT_EQ(media.width, 260);
    EXPECT_EQ(media.height, 200);

    EXPECT_TRUE(plays(1, in("varlo401.AVI"), "/video/video-1.avi"));
    EXPECT_TRUE(plays(4, in("varlo404.AVI"), "/video/video-4.avi"));
    EXPECT_FALSE(fileExists(in("varlo401.AVI")));
    press(kStopButtonBase + 2);
    EXPECT_TRUE(mediaFilesIn(folder_).empty());

    EXPECT_TRUE(plays(2, in("varlo402.AVI"), "/video/video-2.avi"));
    quiz_->close();
    EXPECT_EQ(quiz_->exitCode(), 0);
    quiz_.reset();
    EXPECT_TRUE(mediaFilesIn(folder_).empty());
}

// A quiz started from a folder it cannot write to (a CD, a shared drive)
// plays its clips from the temporary folder and deletes them there.
TEST_F(MediaDemo, ReadOnlyFolderPlaysFromTheTemporaryFolder) {
    const std::string readOnly = work_ + "\\readonly";
    const std::string probe = readOnly + "\\probe.txt";
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        DeleteFileA(probe.c_str());
        GTEST_SKIP() << readOnly << " accepts files here: this machine cannot make it read-only";
    }
    const std::string temporary = temporaryFolder();
    for (const char* name : {"varlo401.WAV", "varlo402.MP3"}) DeleteFileA((temporary + "\\" + name).c_str());
    ASSERT_TRUE(start("VARLO_E2E_SOUND_QUIZ", readOnly)) << "the quiz's windows did not appear";

    EXPECT_TRUE(plays(1, temporary + "\\varlo401.WAV", "/son/question-1.wav"));
    EXPECT_TRUE(topWindowsOf(GetProcessId(quiz_->process()), "#32770").empty()) << "a message box showed";
    EXPECT_TRUE(plays(2, temporary + "\\varlo402.MP3", "/son/question-2.mp3"));
    EXPECT_FALSE(fileExists(temporary + "\\varlo401.WAV"));
    quiz_->close();
    quiz_->dismissMessageBox();  // the answers could not be saved there either
    EXPECT_EQ(quiz_->exitCode(), 0);
    quiz_.reset();
    EXPECT_FALSE(fileExists(temporary + "\\varlo402.MP3"));
    EXPECT_TRUE(mediaFilesIn(readOnly).empty());
}

}  // namespace
}  // namespace varlo::e2e
