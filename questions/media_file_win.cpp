#include "questions/media_file_win.h"

#include <windows.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "content/media_clip.h"

namespace varlo {
namespace {

constexpr char kClipType[] = "IMG";
constexpr char kMessageCaption[] = "Varlo";
constexpr char kSoundNotLoaded[] = "Impossible de charger le fichier audio.";
constexpr char kVideoNotLoaded[] = "Impossible de charger le fichier vid\xe9o.";
constexpr char kSoundNotWritten[] = "Impossible d'\xe9"
                                    "crire le fichier audio.";
constexpr char kVideoNotWritten[] = "Impossible d'\xe9"
                                    "crire le fichier vid\xe9o.";

void tellPlayer(int kind, const char* sound, const char* video) {
    MessageBoxA(nullptr, kind == kVideoClip ? video : sound, kMessageCaption, MB_OK);
}

// Writes all of `clip` to a new file `path` (an old one of that name is
// replaced). On any failure after the file was made, it is removed again, so
// no partial clip is left behind.
bool writeWholeFile(const std::string& path, std::span<const uint8_t> clip) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(clip.size());
    bool whole = WriteFile(file, clip.data(), size, &written, nullptr) && written == size;
    whole = CloseHandle(file) && whole;
    if (!whole) DeleteFileA(path.c_str());
    return whole;
}

// Writes the clip into `directory`; on success it is the last media file.
bool writeMediaFile(MediaFile& last, const char* directory, int resourceId, std::span<const uint8_t> clip) {
    const std::string name = mediaFileName(directory, resourceId, clipFileExtension(clip));
    if (name.empty() || !writeWholeFile(name, clip)) return false;
    std::memcpy(last.path, name.c_str(), name.size() + 1);
    return true;
}

// The user's temporary folder with its trailing separator, or empty.
std::string temporaryFolder() {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof path, path);
    if (length == 0 || length >= sizeof path) return {};
    return path;
}

}  // namespace

bool extractClip(QuizState& quiz, MediaFile& last, int resourceId, int kind) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resourceId), kClipType);
    if (!found) return false;
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) {
        tellPlayer(kind, kSoundNotLoaded, kVideoNotLoaded);
        return false;
    }
    const auto* stored = static_cast<const uint8_t*>(LockResource(loaded));
    if (!stored) return false;
    // A copy: the stored clip stays as it is for the next extraction.
    std::vector<uint8_t> clip(stored, stored + size);
    FreeResource(loaded);
    unscrambleClip(clip);

    last.path[0] = '\0';
    if (writeMediaFile(last, quiz.mediaDirectory, resourceId, clip)) return true;
    // A folder that cannot take the file (read-only, full): the user's
    // temporary folder takes this clip and the ones after it.
    const std::string temporary = temporaryFolder();
    if (!temporary.empty() && temporary != quiz.mediaDirectory &&
        writeMediaFile(last, temporary.c_str(), resourceId, clip)) {
        copyText(quiz.mediaDirectory, kMediaDirectorySize, temporary.c_str());
        return true;
    }
    tellPlayer(kind, kSoundNotWritten, kVideoNotWritten);
    return false;
}

void deleteMediaFile(MediaFile& last) {
    if (last.path[0] == '\0') return;
    if (DeleteFileA(last.path) || GetLastError() == ERROR_FILE_NOT_FOUND) last.path[0] = '\0';
}

}  // namespace varlo
