#include "questions/media_win.h"

#include <algorithm>
#include <array>

#include "images/gdi_holders_win.h"
#include "questions/media_clip.h"
#include "questions/media_file_win.h"
#include "questions/media_player_com_win.h"

namespace varlo {
namespace {

constexpr char kNoPlayerText[] = "Erreur WindowsMediaPlater";
constexpr char kNoPlayerCaption[] = "VARLO";
constexpr char kNoControlsOfItsOwn[] = "none";

struct MediaSlot {
    HWND host = nullptr;
    ComPointer<IWMPPlayer> player;
    ComPointer<IWMPControls> controls;
    bool playing = false;
};

struct MediaHost {
    HMODULE library = nullptr;
    AtlAxAttachControlEntry attach = nullptr;
    bool comStarted = false;
};

MediaHost host;
std::array<MediaSlot, kMediaSlots> mediaSlots;
int currentMediaIndex = 0;  // the question last started; 0 before the first start

bool playsClips(const QuizState& quiz) { return quiz.quizKind == kSoundQuiz || quiz.quizKind == kVideoQuiz; }

MediaSlot* slotAt(int questionIndex) {
    if (questionIndex < 0 || questionIndex >= kMediaSlots) return nullptr;
    return &mediaSlots[static_cast<size_t>(questionIndex)];
}

void stopPlayers(int count) {
    for (int i = 0; i < count; ++i) {
        MediaSlot& slot = mediaSlots[static_cast<size_t>(i)];
        if (!slot.player) continue;
        slot.playing = false;
        if (slot.controls) slot.controls->stop();
    }
}

void releasePlayers() {
    for (MediaSlot& slot : mediaSlots) slot = MediaSlot{};
    currentMediaIndex = 0;
}

bool refusePlayer(HWND mediaWindow, MediaSlot* slot) {
    if (slot) slot->player.reset();
    MessageBoxA(GetParent(mediaWindow), kNoPlayerText, kNoPlayerCaption, MB_OK);
    return false;
}

}  // namespace

void startMediaHost(const QuizState& quiz) { startMediaHost(quiz, kHostLibrary); }

void startMediaHost(const QuizState& quiz, const char* hostLibrary) {
    if (!playsClips(quiz) || host.library) return;
    host.library = LoadLibraryA(hostLibrary);
    if (!host.library) return;  // COM stays closed: every player set-up fails
    host.attach = reinterpret_cast<AtlAxAttachControlEntry>(
        reinterpret_cast<void*>(GetProcAddress(host.library, kAttachEntry)));
    if (!host.attach) {  // a library without the entry cannot host a player
        FreeLibrary(host.library);
        host.library = nullptr;
        return;
    }
    host.comStarted = SUCCEEDED(CoInitialize(nullptr));
}

void shutdownMediaHost(const QuizState& quiz, HWND mainWindow) {
    if (!playsClips(quiz)) return;
    if (mainWindow) DestroyWindow(mainWindow);
    // Every interface goes before COM ends; then the file the players had
    // open can go too.
    releasePlayers();
    deleteLastMediaFile();
    if (host.comStarted) CoUninitialize();
    if (host.library) FreeLibrary(host.library);
    host = MediaHost{};
}

bool setUpPlayer(HWND mediaWindow, int questionIndex) {
    MediaSlot* slot = slotAt(questionIndex);
    if (!slot || !host.attach) return refusePlayer(mediaWindow, slot);
    *slot = MediaSlot{};
    slot->host = mediaWindow;
    const HRESULT created = CoCreateInstance(kClsidWindowsMediaPlayer, nullptr, kPlayerClassContext,
                                             kIidWmpPlayer, slot->player.putVoid());
    if (created != S_OK || !slot->player) return refusePlayer(mediaWindow, slot);

    // With auto-start on, setting the URL starts playback by itself, outside
    // the order play relies on (and under Wine a failed auto-start makes the
    // next play crash): only play starts a clip.
    ComPointer<IWMPSettings> settings;
    if (SUCCEEDED(slot->player->get_settings(settings.put())) && settings)
        settings->put_autoStart(VARIANT_FALSE);

    host.attach(slot->player.get(), mediaWindow, nullptr);
    slot->player->get_controls(slot->controls.put());
    const WideText mode(kNoControlsOfItsOwn);
    slot->player->put_uiMode(mode.get());
    return true;
}

void startClip(QuizState& quiz, int question) {
    MediaSlot* started = slotAt(question - 1);
    if (!started) return;
    stopPlayers(std::clamp(quiz.questionCount, 0, kMediaSlots));
    deleteLastMediaFile();
    currentMediaIndex = question;
    if (!extractClip(quiz, kFirstClipId + question, quiz.quizKind - 1)) return;
    if (!started->player) return;
    // The player gets the file's full path: how it would resolve a relative
    // one against the current folder is its own business.
    char fullPath[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(lastMediaFile(), MAX_PATH, fullPath, nullptr);
    const WideText url(length > 0 && length < MAX_PATH ? fullPath : lastMediaFile());
    started->player->put_URL(url.get());
    if (started->controls) started->controls->play();
    started->playing = true;
}

void stopClip() {
    if (currentMediaIndex == 0) return;
    MediaSlot& slot = mediaSlots[static_cast<size_t>(currentMediaIndex - 1)];
    slot.playing = false;
    if (!slot.controls) return;
    slot.controls->stop();
    deleteLastMediaFile();
}

void endPlayback() {
    stopPlayers(kMediaSlots);
    deleteLastMediaFile();
}

IWMPPlayer* questionPlayer(int questionIndex) {
    const MediaSlot* slot = slotAt(questionIndex);
    return slot ? slot->player.get() : nullptr;
}

bool clipPlaying(int questionIndex) {
    const MediaSlot* slot = slotAt(questionIndex);
    return slot && slot->playing;
}

}  // namespace varlo
