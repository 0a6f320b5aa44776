// Clip playback under Wine with the real media player control: one player
// per question of a sound or video quiz, the play and stop buttons, the media
// file each start writes and deletes, and the failures a player sees (no
// host, a player that cannot be made, a folder that cannot take the file).
//
// The test program carries clips 401 (WAV), 402 (MP3) and 403 (AVI) of the
// demo quizzes, stored as a quiz stores them, and no clip 404.

#include <windows.h>
#include <wmp.h>

#include <gtest/gtest.h>

#include <string>

#include "questions/media_file_win.h"
#include "questions/media_win.h"
#include "support/message_box_closer_win.h"
#include "support/player_panes_win.h"
#include "support/whole_files_win.h"

namespace varlo::testing {
namespace {

const std::string kDemoQuizzes = VARLO_DEMO_QUIZZES;

bool fileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string temporaryFolder() {
    char path[MAX_PATH + 1] = {};
    GetTempPathA(sizeof path, path);
    return path;
}

// The file holds exactly the bytes of the demo quiz's clip (compared without
// printing them).
::testing::AssertionResult holdsClip(const std::string& path, const std::string& demoClip) {
    const std::string written = readWholeFile(path);
    const std::string original = readWholeFile(kDemoQuizzes + demoClip);
    if (original == "<missing>") return ::testing::AssertionFailure() << "no clip " << demoClip;
    if (written == original) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " (" << written.size() << " bytes) is not " << demoClip << " ("
                                         << original.size() << " bytes)";
}

// The media player control's own idea of where it is in the clip.
double positionOf(IWMPPlayer* player) {
    if (!player) return -1;
    IWMPControls* controls = nullptr;
    double position = -1;
    if (SUCCEEDED(player->get_controls(&controls)) && controls) {
        controls->get_currentPosition(&position);
        controls->Release();
    }
    return position;
}

// The address the player was given, in code page 1252.
std::string urlOf(IWMPPlayer* player) {
    BSTR url = nullptr;
    if (!player || FAILED(player->get_URL(&url)) || !url) return "<none>";
    char text[MAX_PATH * 2] = {};
    WideCharToMultiByte(CP_ACP, 0, url, -1, text, sizeof text, nullptr, nullptr);
    SysFreeString(url);
    return text;
}

class MediaPane : public PlayerPanes {
protected:
    void TearDown() override {
        // As at the player's end: the windows go, then the host.
        if (parent_) DestroyWindow(parent_);
        parent_ = nullptr;
        pump();
        shutdownMediaHost(media_, *quiz_, nullptr);
        PlayerPanes::TearDown();
    }

    // A sound (or video) quiz of four questions; clip 404 does not exist.
    void buildMediaQuiz(int kind = kSoundQuiz, const char* hostLibrary = "atl.dll") {
        setQuiz(kind, 1, {{"un"}, {"deux"}, {"trois"}, {"quatre"}});
        startMediaHost(media_, *quiz_, hostLibrary);
        buildPanes();
    }

    // What the pane's players and media file are, through the pane's state.
    IWMPPlayer* questionPlayer(int questionIndex) const {
        return varlo::questionPlayer(questions_->players, questionIndex);
    }
    bool clipPlaying(int questionIndex) const { return varlo::clipPlaying(questions_->players, questionIndex); }
    std::string lastMediaFile() const { return questions_->players.lastFile.path; }
    double positionOf(int questionIndex) const { return testing::positionOf(questionPlayer(questionIndex)); }
    std::string urlOf(int questionIndex) const { return testing::urlOf(questionPlayer(questionIndex)); }

    void press(int id) {
        HWND button = item(id);
        ASSERT_NE(button, nullptr) << id;
        SendMessageA(button, BM_CLICK, 0, 0);
        pump();
    }

    // Pumps messages until the player of `questionIndex` is past its start,
    // for at most five seconds.
    bool playbackAdvances(int questionIndex) {
        for (int look = 0; look < 250; ++look) {
            pump();
            if (positionOf(questionIndex) > 0.05) return true;
            Sleep(20);
        }
        return false;
    }

    // The media file the player wrote for a question's clip, in the current
    // folder unless another is given.
    std::string mediaFile(const char* name, const std::string& folder = "") const {
        return (folder.empty() ? directory_->path() + "\\" : folder) + name;
    }
};

TEST_F(MediaPane, OnePlayerPerQuestionWithItsButtonsAndWindow) {
    buildMediaQuiz();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(questionPlayer(i), nullptr) << "question " << i + 1;
        EXPECT_NE(item(6001 + i), nullptr) << "play " << i + 1;
        EXPECT_NE(item(7001 + i), nullptr) << "stop " << i + 1;
        EXPECT_PLACE(*this, 9901 + i, i < 3 ? 46 + 290 * i : 46, i < 3 ? 5 : 65, 0, 0);
        EXPECT_FALSE(clipPlaying(i));
        for (int k = 0; k < i; ++k) EXPECT_NE(questionPlayer(i), questionPlayer(k));
    }
    EXPECT_EQ(questionPlayer(4), nullptr);
    EXPECT_EQ(lastMediaFile(), std::string());
}

TEST_F(MediaPane, PlayWritesTheUnscrambledClipAndPlaysIt) {
    buildMediaQuiz();
    press(6001);
    const std::string wav = mediaFile("varlo401.WAV");
    EXPECT_EQ(std::string(lastMediaFile()), "varlo401.WAV");
    EXPECT_EQ(urlOf(0), wav) << "the player gets the full path";
    EXPECT_TRUE(holdsClip(wav, "/son/question-1.wav"));
    EXPECT_TRUE(clipPlaying(0));
    EXPECT_TRUE(playbackAdvances(0));

    // Again: from the start, the same bytes.
    press(6001);
    EXPECT_TRUE(holdsClip(wav, "/son/question-1.wav"));
    EXPECT_TRUE(clipPlaying(0));
    EXPECT_TRUE(playbackAdvances(0));
}

TEST_F(MediaPane, PlayOnTheSecondStopsTheFirstAndDeletesItsFile) {
    buildMediaQuiz();
    press(6001);
    ASSERT_TRUE(playbackAdvances(0));
    press(6002);
    EXPECT_FALSE(fileExists(mediaFile("varlo401.WAV")));
    EXPECT_TRUE(holdsClip(mediaFile("varlo402.MP3"), "/son/question-2.mp3"));
    EXPECT_FALSE(clipPlaying(0));
    EXPECT_TRUE(clipPlaying(1));
    EXPECT_TRUE(playbackAdvances(1));
    const double stopped = positionOf(0);
    Sleep(300);
    pump();
    EXPECT_EQ(positionOf(0), stopped) << "the first clip goes on";
}

TEST_F(MediaPane, StopOnAnotherQuestionStopsTheClipThatPlays) {
    buildMediaQuiz();
    press(7003);  // nothing started yet: nothing to stop
    EXPECT_EQ(lastMediaFile(), std::string());
    press(6002);
    ASSERT_TRUE(playbackAdvances(1));
    press(7004);
    EXPECT_FALSE(clipPlaying(1));
    EXPECT_FALSE(fileExists(mediaFile("varlo402.MP3")));
    const double stopped = positionOf(1);
    Sleep(300);
    pump();
    EXPECT_EQ(positionOf(1), stopped) << "the clip goes on";
}

TEST_F(MediaPane, ClosingThePaneRemovesTheLastFile) {
    buildMediaQuiz();
    press(6002);
    ASSERT_TRUE(playbackAdvances(1));
    const std::string mp3 = mediaFile("varlo402.MP3");
    ASSERT_TRUE(fileExists(mp3));
    SendMessageA(pane_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(fileExists(mp3)) << "on WM_CLOSE";

    press(6001);
    ASSERT_TRUE(playbackAdvances(0));
    DestroyWindow(parent_);
    parent_ = nullptr;
    EXPECT_FALSE(fileExists(mediaFile("varlo401.WAV"))) << "on WM_DESTROY";
}

TEST_F(MediaPane, AMissingClipStopsTheOtherAndPlaysNothing) {
    buildMediaQuiz();
    press(6001);
    ASSERT_TRUE(playbackAdvances(0));
    MessageBoxCloser anyBox("Varlo");
    press(6004);
    EXPECT_EQ(anyBox.text(), "");
    EXPECT_FALSE(fileExists(mediaFile("varlo401.WAV")));
    EXPECT_EQ(lastMediaFile(), std::string());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(clipPlaying(i)) << i;
    press(7004);  // stops what is not playing: harmless
}

TEST_F(MediaPane, AVideoClipPlaysAndStopsLikeASound) {
    buildMediaQuiz(kVideoQuiz);
    EXPECT_PLACE(*this, 9901, 46, 5, 260, 200);
    press(6003);
    EXPECT_TRUE(holdsClip(mediaFile("varlo403.AVI"), "/video/video-1.avi"));
    EXPECT_TRUE(clipPlaying(2));
    EXPECT_TRUE(playbackAdvances(2));
    press(7001);
    EXPECT_FALSE(clipPlaying(2));
    EXPECT_FALSE(fileExists(mediaFile("varlo403.AVI")));
}

// A folder that cannot take the file (here one that does not exist; the
// end-to-end run tries a read-only one): the clip goes to the temporary
// folder, plays from there and is deleted from there.
TEST_F(MediaPane, AFolderThatCannotTakeTheFileGivesWayToTheTemporaryFolder) {
    for (int kind : {kSoundQuiz, kVideoQuiz}) {
        SCOPED_TRACE(kind);
        TearDown();
        SetUp();
        copyText(quiz_->mediaDirectory, kMediaDirectorySize, "Z:\\no\\such\\folder\\");
        buildMediaQuiz(kind);
        const int question = kind == kSoundQuiz ? 1 : 3;
        const std::string name = kind == kSoundQuiz ? "varlo401.WAV" : "varlo403.AVI";
        const char* original = kind == kSoundQuiz ? "/son/question-1.wav" : "/video/video-1.avi";
        press(6000 + question);
        const std::string temporary = mediaFile(name.c_str(), temporaryFolder());
        EXPECT_EQ(std::string(lastMediaFile()), temporary);
        EXPECT_EQ(std::string(quiz_->mediaDirectory), temporaryFolder());
        EXPECT_TRUE(holdsClip(temporary, original));
        EXPECT_TRUE(playbackAdvances(question - 1));
        DestroyWindow(parent_);
        parent_ = nullptr;
        EXPECT_FALSE(fileExists(temporary));
    }
}

TEST_F(MediaPane, AHostWithoutTheAttachEntryFailsAtTheFirstQuestion) {
    for (const char* library : {"kernel32.dll", "no-such-host.dll"}) {
        SCOPED_TRACE(library);
        TearDown();
        SetUp();
        MessageBoxCloser box("VARLO");
        buildMediaQuiz(kSoundQuiz, library);
        EXPECT_EQ(box.text(), "Erreur WindowsMediaPlater");
        EXPECT_NE(item(9901), nullptr);
        EXPECT_EQ(item(6001), nullptr);
        EXPECT_EQ(item(4001), nullptr);
        EXPECT_EQ(item(9902), nullptr);
        EXPECT_EQ(questionPlayer(0), nullptr);
    }
}

// A class object of our own for the player's class id, registered while the
// pane builds question 3, whose instances cannot be made: set-up fails there
// as it does when the system has no media player.
class RefusingFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void** out) override {
        *out = nullptr;
        return E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

RefusingFactory refusingFactory;
DWORD refusingCookie = 0;

LRESULT CALLBACK refuseFromQuestionThree(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && !refusingCookie) {
        const auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        if (reinterpret_cast<INT_PTR>(create->hMenu) == 9903 && (create->style & WS_CHILD)) {
            const CLSID player = {0x6bf52a52, 0x394a, 0x11d3, {0xb1, 0x53, 0x00, 0xc0, 0x4f, 0x79, 0xfa, 0xa6}};
            CoRegisterClassObject(player, &refusingFactory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &refusingCookie);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MediaPane, APlayerThatCannotBeMadeStopsBuildingAndKeepsTheQuestionsBefore) {
    HHOOK hook = SetWindowsHookExA(WH_CBT, refuseFromQuestionThree, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    MessageBoxCloser box("VARLO");
    buildMediaQuiz();
    UnhookWindowsHookEx(hook);
    const std::string text = box.text();
    if (refusingCookie) CoRevokeClassObject(refusingCookie);
    ASSERT_NE(refusingCookie, 0u) << "the hook did not see question 3's media window";
    refusingCookie = 0;

    EXPECT_EQ(text, "Erreur WindowsMediaPlater");
    EXPECT_NE(questionPlayer(0), nullptr);
    EXPECT_NE(questionPlayer(1), nullptr);
    EXPECT_EQ(questionPlayer(2), nullptr);
    EXPECT_NE(item(6002), nullptr);
    EXPECT_NE(item(9903), nullptr);
    EXPECT_EQ(item(6003), nullptr);
    EXPECT_EQ(item(4003), nullptr);
    EXPECT_EQ(item(9904), nullptr);

    press(6002);
    EXPECT_TRUE(playbackAdvances(1));
}

}  // namespace
}  // namespace varlo::testing
