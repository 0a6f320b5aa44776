/*
 * Saves the answer boxes' texts to the saved-answers file and reads that file back at start-up,
 * warning the player through message boxes. saveAnswersOrWarn is the path for visible saves: it
 * settles the shared UnreadFile state, asking once when it is kAsk and switching to the aside name
 * on "Non", then calls saveAnswersTo. saveAnswersTo gathers each box's text through PaneLookup,
 * fills unbuilt boxes' lines from the current file, writes name plus ".new" and moves that over
 * the target. SavedAnswersReader maps the file read-only while the boxes are built and sets the
 * UnreadFile value that later saves receive.
 */
#include "questions/saved_answers_win.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "checking/box_numbering.h"
#include "questions/control_ids.h"
#include "questions/pane_controls_win.h"

namespace varlo {
namespace {

// GetWindowTextA counts the terminator in this size, so at most 259 characters of a box are saved.
constexpr int kBoxTextSize = 260;
// The temporary sits next to the target under the same relative name plus this suffix, for example
// jeu.txt.new.
constexpr char kTemporarySuffix[] = ".new";
constexpr char kCaption[] = "Varlo";
// The warning when the file cannot be written: the file's full path, then
// what happens to the answers.
constexpr char kCannotSaveFormat[] = "Vos r\xe9ponses n'ont pas pu \xeatre enregistr\xe9"
                                     "es dans le fichier :\n%s\n\n"
                                     "Le dossier est peut-\xeatre prot\xe9g\xe9 en \xe9"
                                     "criture ou plein, ou le fichier est "
                                     "ouvert par un autre programme. %s";
constexpr char kEarlierAnswersKept[] = "Les r\xe9ponses enregistr\xe9"
                                       "es avant n'ont pas \xe9t\xe9 modifi\xe9"
                                       "es.";
constexpr char kAnswersLostOnClosing[] = "Les r\xe9ponses tap\xe9"
                                         "es depuis le dernier enregistrement seront perdues \xe0 la fermeture.";
// At start-up, when the saved file exists but could not be read: its full path.
constexpr char kUnreadableAtStartFormat[] =
    "Le fichier de vos r\xe9ponses existe mais n'a pas pu \xeatre lu :\n%s\n\n"
    "Il est peut-\xeatre ouvert par un autre programme. Les cases restent vides et ce fichier "
    "ne sera pas remplac\xe9 sans votre accord. Pour retrouver vos r\xe9ponses, fermez le quiz "
    "et relancez-le un peu plus tard.";
// At the first save after that: the saved file's full path, then the aside file's.
constexpr char kReplaceUnreadFormat[] =
    "Le fichier de vos r\xe9ponses n'a pas pu \xeatre lu au d\xe9marrage :\n%s\n\n"
    "Les r\xe9ponses qu'il contient n'ont pas \xe9t\xe9 reprises. Faut-il le remplacer par "
    "les r\xe9ponses tap\xe9"
    "es depuis ?\n\n"
    "Oui : il est remplac\xe9 (ses anciennes r\xe9ponses sont perdues).\n"
    "Non : il est gard\xe9 tel quel et vos r\xe9ponses sont enregistr\xe9"
    "es \xe0 part dans :\n%s";

// A file handle closed when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Reports success when nothing was open, and marks the handle invalid so the destructor does
    // not close it a second time.
    bool close() {
        const bool closed = !valid() || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

std::string moduleFileName() {
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // GetModuleFileNameA truncates to the buffer and then returns its size, so only a length
        // below size - 1 proves the path fit. Example: a 300-character path first returns 260,
        // then fits in 520 and returns 300. Doubling stops once the buffer is at least 32768.
        if (length < path.size() - 1 || path.size() >= 32768) return {path.data(), length};
        path.resize(path.size() * 2);
    }
}

// The text of an answer box, or nullopt when the pane should hold the box
// but does not (its building stopped early).
std::optional<std::string> boxText(const PaneLookup& pane, int boxNumber, int builtBoxes) {
    HWND box = pane.item(kAnswerBoxBase + boxNumber);
    if (!box) {
        // A number the pane should have built but cannot find gives nullopt, so its old line is
        // kept; numbers past builtBoxes give an empty line.
        if (boxNumber <= builtBoxes) return std::nullopt;
        return std::string();  // a number that never has a box
    }
    char text[kBoxTextSize] = {};
    GetWindowTextA(box, text, kBoxTextSize);
    return std::string(text);
}

// The whole of an existing file, empty when there is none.
std::string readWholeFile(const std::string& name) {
    // Allows only other readers, so a file that another program holds open for writing reads as
    // empty here.
    FileHandle file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return {};
    const DWORD size = GetFileSize(file.get(), nullptr);
    if (size == INVALID_FILE_SIZE) return {};
    std::string content(size, '\0');
    DWORD read = 0;
    // A zero size skips ReadFile; resizing to `read` drops whatever a short read left unfilled.
    if (size > 0 && !ReadFile(file.get(), content.data(), size, &read, nullptr)) return {};
    content.resize(read);
    return content;
}

bool writeWholeFile(const std::string& name, const std::string& content) {
    FileHandle file(
        CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    DWORD written = 0;
    // Empty content writes nothing, yet the file is still created, flushed and counted as written.
    const bool wrote = content.empty() ||
                       (WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                        written == content.size());
    const bool flushed = wrote && FlushFileBuffers(file.get());
    // A failed close also fails the save. The flush comes first, so the data is on disk before the
    // move puts it in place.
    return file.close() && flushed;
}

std::string fullPathOf(const std::string& name) {
    char full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr);
    // Falls back to the relative name when the full path fails or needs MAX_PATH or more, so the
    // message still names the file.
    return length > 0 && length < MAX_PATH ? std::string(full, length) : name;
}

// A message of ours with up to two paths put into `format`.
std::string formatted(const char* format, const std::string& first, const std::string& second = {}) {
    // Enough room, since each %s is replaced by exactly one path; snprintf truncates in any case.
    std::vector<char> text(std::strlen(format) + first.size() + second.size() + 1);
    std::snprintf(text.data(), text.size(), format, first.c_str(), second.c_str());
    return text.data();
}

// The answers into the file `name` (relative: current directory).
bool saveAnswersTo(const QuizState& quiz, HWND pane, const std::string& name) {
    // A refused package reports success, so no caller shows a warning.
    if (quiz.packageRefused) return true;
    const int questions = quiz.questionCount > 0 ? quiz.questionCount : 0;
    // Example: 12 questions asking 2 answers each give 24 lines, boxes 1 to 24.
    const int lines = questions * answersAsked(quiz);
    const int builtBoxes = questions * boxesPerQuestion(quiz);
    std::vector<std::optional<std::string>> texts;
    texts.reserve(static_cast<size_t>(lines));
    bool someMissing = false;
    const PaneLookup boxes(pane);  // the pane's own table: no search of its children per box
    for (int box = 1; box <= lines; ++box) {
        texts.push_back(boxText(boxes, box, builtBoxes));
        someMissing = someMissing || !texts.back();
    }

    // The old file is read only when some box is missing; otherwise none of its lines would be
    // used.
    const std::string content = savedAnswersContent(texts, someMissing ? readWholeFile(name) : std::string());
    const std::string temporary = name + kTemporarySuffix;
    // The target is replaced only after a complete, flushed write. On any failure it keeps its
    // earlier content. MOVEFILE_WRITE_THROUGH makes the move return only once it is on disk.
    if (writeWholeFile(temporary, content) &&
        MoveFileExA(temporary.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    // Removes a partial temporary; the result of the delete is ignored.
    DeleteFileA(temporary.c_str());
    return false;
}

}  // namespace

// Relative, so it resolves against the current directory at the time of each call.
std::string savedAnswersPath() { return savedAnswersFileName(moduleFileName()); }

bool saveAnswers(const QuizState& quiz, HWND pane) { return saveAnswersTo(quiz, pane, savedAnswersPath()); }

bool saveAnswersOrWarn(const QuizState& quiz, HWND pane, UnreadFile& unread, HWND owner, SaveMoment moment) {
    if (quiz.packageRefused) return true;
    std::string name = savedAnswersPath();
    // Asks only once: `unread` leaves kAsk here and, being a reference, stays settled for later
    // saves. MB_DEFBUTTON2 makes "Non" the default, so Enter keeps the file.
    if (unread == UnreadFile::kAsk) {
        const std::string question = formatted(kReplaceUnreadFormat, fullPathOf(name),
                                               fullPathOf(asideAnswersFileName(name)));
        const int answer = MessageBoxA(owner, question.c_str(), kCaption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
        unread = answer == IDYES ? UnreadFile::kNone : UnreadFile::kKeptAside;
    }
    // kKeptAside persists, so this save and every later one go to the aside file.
    if (unread == UnreadFile::kKeptAside) name = asideAnswersFileName(name);
    if (saveAnswersTo(quiz, pane, name)) return true;
    const char* consequence = moment == SaveMoment::kBeforeClosing ? kAnswersLostOnClosing : kEarlierAnswersKept;
    const std::string text = formatted(kCannotSaveFormat, fullPathOf(name), consequence);
    MessageBoxA(owner, text.c_str(), kCaption, MB_OK | MB_ICONWARNING);
    return false;
}

bool warnIfSavedAnswersUnreadable(const QuizState& quiz, UnreadFile unread, HWND owner) {
    if (quiz.packageRefused || unread != UnreadFile::kAsk) return false;
    const std::string text = formatted(kUnreadableAtStartFormat, fullPathOf(savedAnswersPath()));
    MessageBoxA(owner, text.c_str(), kCaption, MB_OK | MB_ICONWARNING);
    return true;
}

// `unread` becomes kAsk once an existing non-empty file is open, and returns to kNone only after
// the view exists. For example, a failed mapping leaves kAsk and empty lines.
SavedAnswersReader::SavedAnswersReader(UnreadFile& unread) {
    // Only a file that is not there at all means "no saved answers"; any
    // other failure leaves a file whose answers must not be written over.
    unread = UnreadFile::kNone;
    file_ = CreateFileA(savedAnswersPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Only a missing file or folder means no answers; errors such as sharing or access
        // failures mark the file unread.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) unread = UnreadFile::kAsk;
        return;
    }
    DWORD sizeHigh = 0;
    const DWORD size = GetFileSize(file_, &sizeHigh);
    // lines_ stays default-built over empty bytes, so every nextLine is empty.
    if (size == 0 && sizeHigh == 0) return;  // an empty file cannot be mapped
    unread = UnreadFile::kAsk;
    // An unknown size or a file of 4 GiB or more is also treated as unread.
    if (size == INVALID_FILE_SIZE || sizeHigh != 0) return;
    mapping_ = CreateFileMappingA(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping_) return;
    view_ = static_cast<const char*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
    if (!view_) return;
    lines_ = SavedLineCursor(std::string_view(view_, size));
    unread = UnreadFile::kNone;
}

SavedAnswersReader::~SavedAnswersReader() {
    // Released in the reverse order of acquisition: the view, then the mapping, then the file.
    if (view_) UnmapViewOfFile(view_);
    if (mapping_) CloseHandle(mapping_);
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

std::string SavedAnswersReader::nextLine() { return lines_.nextLine(); }

}  // namespace varlo
