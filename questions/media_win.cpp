/*
 * Plays the clips of sound and video quizzes through one media player control per question.
 * startMediaHost loads the hosting library, finds its attach entry and starts COM. setUpPlayer
 * then needs that host to put a player into a question's slot. startClip and stopClip share two
 * pieces of state, MediaPlayers::current and lastFile: every start stops all players and deletes
 * the previous file before it writes and plays the new clip. The pane's players must be released
 * before shutdownMediaHost ends COM and unloads the library.
 */
#include "questions/media_win.h"

#include <algorithm>
#include <array>

#include "content/media_clip.h"

namespace varlo {
namespace {

constexpr char kNoPlayerText[] = "Erreur WindowsMediaPlater";
constexpr char kNoPlayerCaption[] = "VARLO";
constexpr char kNoControlsOfItsOwn[] = "none";

// Only sound and video quizzes load the library or start COM, so in every other quiz kind the
// start and the shutdown both do nothing.
bool playsClips(const QuizState& quiz) { return quiz.quizKind == kSoundQuiz || quiz.quizKind == kVideoQuiz; }

// Slots are 0-based, so a 1-based question number must be lowered by one first: question 1 maps to
// slot 0. Any index outside 0..kMediaSlots-1 yields null.
MediaSlot* slotAt(MediaPlayers& players, int questionIndex) {
    if (questionIndex < 0 || questionIndex >= kMediaSlots) return nullptr;
    return &players.slots[static_cast<size_t>(questionIndex)];
}

const MediaSlot* slotAt(const MediaPlayers& players, int questionIndex) {
    // The cast only lets the const overload share the bounds check; nothing is written through it.
    return slotAt(const_cast<MediaPlayers&>(players), questionIndex);
}

void stopPlayers(MediaPlayers& players, int count) {
    for (int i = 0; i < count; ++i) {
        MediaSlot& slot = players.slots[static_cast<size_t>(i)];
        // A slot without a player is skipped. One with a player but no controls still has its
        // playing flag cleared.
        if (!slot.player) continue;
        slot.playing = false;
        if (slot.controls) slot.controls->stop();
    }
}

bool refusePlayer(HWND mediaWindow, MediaSlot* slot) {
    // Drops any half-made player so the slot reports none, and returns false so that callers can
    // return its result directly.
    if (slot) slot->player.reset();
    MessageBoxA(GetParent(mediaWindow), kNoPlayerText, kNoPlayerCaption, MB_OK);
    return false;
}

}  // namespace

void startMediaHost(MediaHost& host, const QuizState& quiz, const char* hostLibrary) {
    // A host that is already loaded is left as it is, so a second call loads nothing again.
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
    // Only a successful CoInitialize is recorded, so shutdown calls CoUninitialize only to balance
    // it.
    host.comStarted = SUCCEEDED(CoInitialize(nullptr));
}

void shutdownMediaHost(MediaHost& host, const QuizState& quiz, HWND mainWindow) {
    if (!playsClips(quiz)) return;
    // The question pane goes with the main window: its players are released
    // there, before COM ends.
    if (mainWindow) DestroyWindow(mainWindow);
    if (host.comStarted) CoUninitialize();
    if (host.library) FreeLibrary(host.library);
    // Clearing the host lets a later startMediaHost load the library again.
    host = MediaHost{};
}

bool setUpPlayer(MediaPlayers& players, const MediaHost* host, HWND mediaWindow, int questionIndex) {
    MediaSlot* slot = slotAt(players, questionIndex);
    // An out-of-range index gives a null slot, but the message is still shown.
    if (!slot || !host || !host->attach) return refusePlayer(mediaWindow, slot);
    *slot = MediaSlot{};
    slot->host = mediaWindow;
    const HRESULT created = CoCreateInstance(kClsidWindowsMediaPlayer, nullptr, kPlayerClassContext, kIidWmpPlayer,
                                             slot->player.putVoid());
    if (created != S_OK || !slot->player) return refusePlayer(mediaWindow, slot);

    // With auto-start on, setting the URL starts playback by itself, outside
    // the order play relies on (and under Wine a failed auto-start makes the
    // next play crash): only play starts a clip.
    ComPointer<IWMPSettings> settings;
    if (SUCCEEDED(slot->player->get_settings(settings.put())) && settings) settings->put_autoStart(VARIANT_FALSE);

    host->attach(slot->player.get(), mediaWindow, nullptr);
    // The controls may stay null. startClip and stopClip check for that before they play or stop.
    slot->player->get_controls(slot->controls.put());
    const WideText mode(kNoControlsOfItsOwn);
    slot->player->put_uiMode(mode.get());
    return true;
}

void startClip(MediaPlayers& players, QuizState& quiz, int question) {
    // Question 0, or one beyond kMediaSlots, does nothing at all, not even stopping the other
    // players.
    MediaSlot* started = slotAt(players, question - 1);
    if (!started) return;
    // The clamp keeps the count inside the slot array. A negative questionCount stops no player.
    stopPlayers(players, std::clamp(quiz.questionCount, 0, kMediaSlots));
    // The file is deleted only after the players are stopped, so that no player still has it open.
    deleteMediaFile(players.lastFile);
    // current is set before extraction, so a stop button acts on this question even when no clip
    // gets written.
    players.current = question;
    if (!extractClip(quiz, players.lastFile, kFirstClipId + question, quiz.quizKind - 1)) return;
    if (!started->player) return;
    // The player gets the file's full path: how it would resolve a relative
    // one against the current folder is its own business.
    const char* written = players.lastFile.path;
    char fullPath[MAX_PATH] = {};
    // GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small. In
    // either case the path as written is used instead.
    const DWORD length = GetFullPathNameA(written, MAX_PATH, fullPath, nullptr);
    const WideText url(length > 0 && length < MAX_PATH ? fullPath : written);
    started->player->put_URL(url.get());
    if (started->controls) started->controls->play();
    // The flag is set even when there are no controls to play with.
    started->playing = true;
}

void stopClip(MediaPlayers& players) {
    // 0 means nothing has started since the players were made or released.
    if (players.current == 0) return;
    // current was only ever set after a successful slotAt, so this index is in range.
    MediaSlot& slot = players.slots[static_cast<size_t>(players.current - 1)];
    slot.playing = false;
    // Without controls the file is not deleted here. endPlayback or releasePlayers deletes it
    // later.
    if (!slot.controls) return;
    slot.controls->stop();
    deleteMediaFile(players.lastFile);
}

void endPlayback(MediaPlayers& players) {
    // Every slot is stopped, not only the first questionCount.
    stopPlayers(players, kMediaSlots);
    deleteMediaFile(players.lastFile);
}

void releasePlayers(MediaPlayers& players) {
    // Assigning an empty slot releases the player and controls pointers, so none of them still
    // holds the file when it is deleted below.
    for (MediaSlot& slot : players.slots) slot = MediaSlot{};
    players.current = 0;
    deleteMediaFile(players.lastFile);
}

IWMPPlayer* questionPlayer(const MediaPlayers& players, int questionIndex) {
    const MediaSlot* slot = slotAt(players, questionIndex);
    return slot ? slot->player.get() : nullptr;
}

bool clipPlaying(const MediaPlayers& players, int questionIndex) {
    const MediaSlot* slot = slotAt(players, questionIndex);
    return slot && slot->playing;
}

}  // namespace varlo
