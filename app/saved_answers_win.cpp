/*
 * Writes the question pane's answer boxes to the saved-answers file, whose name comes from the
 * program's path, and reads that file back. saveAnswers collects one text per asked answer and
 * builds the content through savedAnswersContent. It writes that content to a temporary file and
 * moves it over the real one; saveAnswersOrWarn adds a message box when this fails.
 * SavedAnswersReader maps the file read-only and hands its lines out one at a time through
 * SavedLineCursor, releasing the view, the mapping and the file in its destructor.
 */
#include "app/saved_answers_win.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "questions/box_numbering.h"
#include "questions/control_ids.h"

namespace varlo {
namespace {

// GetWindowTextA cuts box texts longer than 259 characters.
constexpr int kBoxTextSize = 260;
constexpr char kTemporarySuffix[] = ".new";
constexpr char kCaption[] = "Varlo";
// The warning when the file cannot be written: the file's full path, then
// what happens to the answers.
constexpr char kCannotSaveFormat[] =
    "Vos r\xe9ponses n'ont pas pu \xeatre enregistr\xe9" "es dans le fichier :\n%s\n\n"
    "Le dossier est peut-\xeatre prot\xe9g\xe9 en \xe9" "criture ou plein, ou le fichier est "
    "ouvert par un autre programme. %s";
constexpr char kEarlierAnswersKept[] =
    "Les r\xe9ponses enregistr\xe9" "es avant n'ont pas \xe9t\xe9 modifi\xe9" "es.";
constexpr char kAnswersLostOnClosing[] =
    "Les r\xe9ponses tap\xe9" "es depuis le dernier enregistrement seront perdues \xe0 la fermeture.";

// A file handle closed when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // close can be called early and again: the handle is marked invalid after the first call, and
    // closing an invalid handle counts as success.
    bool close() {
        const bool closed = !valid() || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

// Starts at MAX_PATH and doubles while the name fills the buffer (260, 520, ... 33280), stopping
// once the size reaches 32768; a failed call returns length 0 and so an empty string.
std::string moduleFileName() {
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size() - 1 || path.size() >= 32768) return {path.data(), length};
        path.resize(path.size() * 2);
    }
}

// The text of an answer box, or nullopt when the pane should hold the box
// but does not (its building stopped early).
std::optional<std::string> boxText(HWND pane, int boxNumber, int builtBoxes) {
    // Boxes are found by kAnswerBoxBase plus the 1-based box number.
    HWND box = GetDlgItem(pane, kAnswerBoxBase + boxNumber);
    if (!box) {
        if (boxNumber <= builtBoxes) return std::nullopt;
        return std::string();  // a number that never has a box
    }
    char text[kBoxTextSize] = {};
    GetWindowTextA(box, text, kBoxTextSize);
    return std::string(text);
}

// The whole of an existing file, empty when there is none.
std::string readWholeFile(const std::string& name) {
    FileHandle file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return {};
    const DWORD size = GetFileSize(file.get(), nullptr);
    if (size == INVALID_FILE_SIZE) return {};
    std::string content(size, '\0');
    DWORD read = 0;
    // A zero-size file skips ReadFile; a short read is trimmed to the bytes actually read.
    if (size > 0 && !ReadFile(file.get(), content.data(), size, &read, nullptr)) return {};
    content.resize(read);
    return content;
}

bool writeWholeFile(const std::string& name, const std::string& content) {
    FileHandle file(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    DWORD written = 0;
    // Empty content writes nothing but is still flushed; success needs a full write, a flush and a
    // clean close.
    const bool wrote = content.empty() ||
        (WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
         written == content.size());
    const bool flushed = wrote && FlushFileBuffers(file.get());
    return file.close() && flushed;
}

std::string fullPathOf(const std::string& name) {
    char full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr);
    // Falls back to the name as given when the full path fails or does not fit in MAX_PATH.
    return length > 0 && length < MAX_PATH ? std::string(full, length) : name;
}

}  // namespace

std::string savedAnswersPath() { return savedAnswersFileName(moduleFileName()); }

bool saveAnswers(const QuizState& quiz) {
    // A negative question count counts as zero, which gives no lines to save.
    const int questions = quiz.questionCount > 0 ? quiz.questionCount : 0;
    const int lines = questions * answersAsked(quiz);
    // lines is the number of boxes asked for; builtBoxes is how many the pane should have built,
    // and it decides whether a missing box is a gap or a number that never has a box.
    const int builtBoxes = questions * boxesPerQuestion(quiz);
    std::vector<std::optional<std::string>> texts;
    texts.reserve(static_cast<size_t>(lines));
    HWND pane = reinterpret_cast<HWND>(quiz.questionPane);
    bool someMissing = false;
    for (int box = 1; box <= lines; ++box) {
        texts.push_back(boxText(pane, box, builtBoxes));
        someMissing = someMissing || !texts.back();
    }

    const std::string name = savedAnswersPath();
    // The old file is read only when some box is missing, and it is handed to savedAnswersContent
    // with the collected texts.
    const std::string content = savedAnswersContent(texts, someMissing ? readWholeFile(name) : std::string());
    const std::string temporary = name + kTemporarySuffix;
    // The real file is replaced only by the move, after the temporary copy is fully written and
    // flushed; on failure the temporary is deleted.
    if (writeWholeFile(temporary, content) &&
        MoveFileExA(temporary.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    DeleteFileA(temporary.c_str());
    return false;
}

bool saveAnswersOrWarn(const QuizState& quiz, HWND owner, SaveMoment moment) {
    if (saveAnswers(quiz)) return true;
    const char* consequence = moment == SaveMoment::beforeClosing ? kAnswersLostOnClosing : kEarlierAnswersKept;
    const std::string path = fullPathOf(savedAnswersPath());
    // The buffer is sized for the format, the path and kAnswersLostOnClosing, the longer of the
    // two consequences, so snprintf does not cut the text.
    std::vector<char> text(sizeof kCannotSaveFormat + path.size() + sizeof kAnswersLostOnClosing);
    std::snprintf(text.data(), text.size(), kCannotSaveFormat, path.c_str(), consequence);
    MessageBoxA(owner, text.data(), kCaption, MB_OK | MB_ICONWARNING);
    return false;
}

SavedAnswersReader::SavedAnswersReader() {
    file_ = CreateFileA(savedAnswersPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return;
    const DWORD size = GetFileSize(file_, nullptr);
    if (size == 0 || size == INVALID_FILE_SIZE) return;  // an empty file cannot be mapped
    mapping_ = CreateFileMappingA(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping_) return;
    view_ = static_cast<const char*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
    // The cursor reads straight from the mapped view, which stays mapped until the destructor;
    // without a view, lines_ keeps its default.
    if (view_) lines_ = SavedLineCursor(std::string_view(view_, size));
}

SavedAnswersReader::~SavedAnswersReader() {
    // Resources are released in the reverse order they were taken: the view, then the mapping,
    // then the file.
    if (view_) UnmapViewOfFile(view_);
    if (mapping_) CloseHandle(mapping_);
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

std::string SavedAnswersReader::nextLine() { return lines_.nextLine(); }

}  // namespace varlo
