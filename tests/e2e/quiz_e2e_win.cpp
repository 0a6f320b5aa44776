// Black-box runs of a built quiz executable: the driver starts it in a
// folder of its own, finds its controls by id across processes, types and
// judges answers, reads verdicts and score, closes it, checks the saved file
// byte for byte and starts it again to find everything restored.
//
// Environment (set by CTest): VARLO_E2E_QUIZ, the quiz executable;
// VARLO_E2E_WORK, a folder holding "play" (writable) and "readonly" (made
// read-only by the fixture script). Optional VARLO_E2E_SCREENSHOT: a .bmp
// path that receives a picture of the restored, partly solved quiz.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/header_ids.h"
#include "questions/control_ids.h"

namespace varlo {
namespace {

constexpr DWORD kMessageTimeout = 5000;  // ms for one cross-process message
constexpr int kPollStep = 20;            // ms between two looks
constexpr int kPollLimit = 500;          // looks before giving up (10 s)
constexpr int kQuestions = 12;

// A path from the Unix side as Wine's Z: drive sees it.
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

std::string readFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string content(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    if (!content.empty()) ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
    CloseHandle(file);
    content.resize(read);
    return content;
}

std::string textOf(HWND window) {
    char text[1024] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        kMessageTimeout, &length);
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

// Top-level windows of one process with a given class.
struct WindowSearch {
    DWORD process;
    const char* className;
    std::vector<HWND> found;
};

BOOL CALLBACK collectWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (owner == search->process && lstrcmpiA(name, search->className) == 0 && IsWindowVisible(window))
        search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> topWindowsOf(DWORD process, const char* className) {
    WindowSearch search{process, className, {}};
    EnumWindows(&collectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct MessageBoxSeen {
    std::string caption;
    std::string text;
};

// One running quiz executable.
class RunningQuiz {
public:
    RunningQuiz(const std::string& executable, const std::string& directory) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string commandLine = "\"" + executable + "\"";
        started_ = CreateProcessA(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  directory.c_str(), &startup, &process_);
        if (!started_) return;
        ready_ = pollUntil([this] { return findWindows(); });
    }
    ~RunningQuiz() {
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    RunningQuiz(const RunningQuiz&) = delete;
    RunningQuiz& operator=(const RunningQuiz&) = delete;

    bool ready() const { return ready_; }
    HWND main() const { return main_; }
    HWND header() const { return header_; }
    HWND box(int number) const { return GetDlgItem(questions_, kAnswerBoxBase + number); }
    std::string boxText(int number) const { return textOf(box(number)); }
    std::string verdict(int number) const { return textOf(GetDlgItem(questions_, kVerdictLabelBase + number)); }
    std::string headerText(int id) const { return textOf(GetDlgItem(header_, id)); }

    // Types a text and releases Enter in the box; waits for the verdict.
    std::string typeAndJudge(int number, const char* text, const char* expectedVerdict) const {
        SendMessageTimeoutA(box(number), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                            kMessageTimeout, nullptr);
        PostMessageA(box(number), WM_KEYUP, VK_RETURN, 0xC0000001);
        pollUntil([&] { return verdict(number) == expectedVerdict; });
        return verdict(number);
    }

    // The next message box the quiz shows, read and dismissed with OK; returns
    // once it is gone, so the next call cannot see it again.
    MessageBoxSeen dismissMessageBox() const {
        MessageBoxSeen seen;
        HWND dialog = nullptr;
        pollUntil([&] {
            const std::vector<HWND> dialogs = topWindowsOf(process_.dwProcessId, "#32770");
            if (dialogs.empty()) return false;
            dialog = dialogs.front();
            return true;
        });
        if (!dialog) return seen;
        seen = {textOf(dialog), textOf(GetDlgItem(dialog, 0xFFFF))};
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        pollUntil([&] { return !IsWindow(dialog); });
        return seen;
    }

    void close() const { PostMessageA(main_, WM_CLOSE, 0, 0); }

    // Waits for the process to end; its exit code, or -1 when it did not.
    long exitCode() const {
        if (WaitForSingleObject(process_.hProcess, kPollStep * kPollLimit) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return static_cast<long>(code);
    }

    // The main window's pixels as a 24-bit BMP, read from the screen.
    bool screenshot(const std::string& path) const;

private:
    // Ready when the main window, both panes and the last verdict label exist.
    bool findWindows() {
        const std::vector<HWND> mains = topWindowsOf(process_.dwProcessId, "Varlo");
        if (mains.empty()) return false;
        main_ = mains.front();
        for (HWND child = FindWindowExA(main_, nullptr, "#32770", nullptr); child;
             child = FindWindowExA(main_, child, "#32770", nullptr)) {
            if (GetDlgItem(child, kScoreLabelId)) header_ = child;
            if (GetDlgItem(child, kAnswerBoxBase + 1)) questions_ = child;
        }
        return header_ && questions_ && GetDlgItem(questions_, kVerdictLabelBase + kQuestions) &&
               IsWindowVisible(questions_);
    }

    PROCESS_INFORMATION process_{};
    bool started_ = false;
    bool ready_ = false;
    HWND main_ = nullptr;
    HWND header_ = nullptr;
    HWND questions_ = nullptr;
};

bool RunningQuiz::screenshot(const std::string& path) const {
    // Let the quiz paint everything before the screen is read.
    RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    WaitForInputIdle(process_.hProcess, kMessageTimeout);
    SendMessageTimeoutA(main_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeout, nullptr);
    RECT r{};
    GetWindowRect(main_, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD imageSize = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) + imageSize,
                          0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    info.bmiHeader.biSizeImage = imageSize;
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    const bool ok = out != INVALID_HANDLE_VALUE && WriteFile(out, &file, sizeof file, &written, nullptr) &&
                    WriteFile(out, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr) &&
                    WriteFile(out, bits, imageSize, &written, nullptr);
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

class TextQuiz : public ::testing::Test {
protected:
    void SetUp() override {
        executable_ = windowsPath(environment("VARLO_E2E_QUIZ"));
        work_ = windowsPath(environment("VARLO_E2E_WORK"));
        ASSERT_FALSE(executable_.empty()) << "VARLO_E2E_QUIZ is not set";
        ASSERT_FALSE(work_.empty()) << "VARLO_E2E_WORK is not set";
        std::string name = executable_.substr(executable_.find_last_of('\\') + 1);
        savedName_ = name.substr(0, name.size() - 3) + "txt";
    }

    std::string executable_;
    std::string work_;
    std::string savedName_;
};

// The answers typed in the first run, and what each gives.
struct Typed {
    int box;
    const char* text;
    const char* verdict;
};
const Typed kTyped[] = {
    {1, "canberra", "BRAVO"},
    {2, "rh\xf4ne", "BRAVO"},             // code page 1252 upper-cased: RH\xd4NE
    {3, "  Victor Hugo ", "BRAVO"},       // spaces trimmed
    {4, "mont blan", "Quasiment"},
    {5, "1798", "Anagramme"},
    {12, "Seine", "FAUX"},
};

TEST_F(TextQuiz, PlaysClosesAndComesBackRestored) {
    const std::string directory = work_ + "\\play";
    const std::string savedPath = directory + "\\" + savedName_;
    DeleteFileA(savedPath.c_str());
    std::string expectedFile;
    {
        RunningQuiz quiz(executable_, directory);
        ASSERT_TRUE(quiz.ready()) << "no quiz window from " << executable_;
        EXPECT_EQ(quiz.headerText(kScoreLabelId), " 0 / 12");
        EXPECT_EQ(quiz.headerText(kCodeBoxId), "");
        for (const Typed& typed : kTyped) EXPECT_EQ(quiz.typeAndJudge(typed.box, typed.text, typed.verdict), typed.verdict);
        EXPECT_EQ(quiz.verdict(6), "?");
        EXPECT_EQ(quiz.headerText(kScoreLabelId), " 3 / 12");
        EXPECT_EQ(quiz.headerText(kCodeBoxId), "Trois : le compte est bon.");
        for (int box = 1; box <= kQuestions; ++box) expectedFile += quiz.boxText(box) + "\r\n";
        quiz.close();
        EXPECT_EQ(quiz.exitCode(), 0);
    }
    EXPECT_EQ(expectedFile,
              "canberra\r\nrh\xf4ne\r\n  Victor Hugo \r\nmont blan\r\n1798\r\n\r\n\r\n\r\n\r\n\r\n\r\nSeine\r\n");
    EXPECT_EQ(readFile(savedPath), expectedFile);
    EXPECT_EQ(readFile(savedPath + ".new"), "<missing>");

    RunningQuiz again(executable_, directory);
    ASSERT_TRUE(again.ready());
    for (const Typed& typed : kTyped) {
        EXPECT_EQ(again.boxText(typed.box), typed.text) << typed.box;
        EXPECT_EQ(again.verdict(typed.box), typed.verdict) << typed.box;
    }
    EXPECT_EQ(again.headerText(kScoreLabelId), " 3 / 12");
    EXPECT_EQ(again.headerText(kCodeBoxId), "Trois : le compte est bon.");
    const std::string picture = environment("VARLO_E2E_SCREENSHOT");
    if (!picture.empty()) EXPECT_TRUE(again.screenshot(windowsPath(picture)));
    again.close();
    EXPECT_EQ(again.exitCode(), 0);
    EXPECT_EQ(readFile(savedPath), expectedFile);
}

TEST_F(TextQuiz, F2AndSauverSaveWithoutClosing) {
    const std::string directory = work_ + "\\play";
    const std::string savedPath = directory + "\\" + savedName_;
    DeleteFileA(savedPath.c_str());
    RunningQuiz quiz(executable_, directory);
    ASSERT_TRUE(quiz.ready());
    SendMessageTimeoutA(quiz.box(7), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Jupiter"), SMTO_ABORTIFHUNG,
                        kMessageTimeout, nullptr);
    PostMessageA(quiz.box(7), WM_KEYUP, VK_F2, 0xC03C0001);
    const std::string afterF2 = "\r\n\r\n\r\n\r\n\r\n\r\nJupiter\r\n\r\n\r\n\r\n\r\n\r\n";
    EXPECT_TRUE(pollUntil([&] { return readFile(savedPath) == afterF2; })) << readFile(savedPath);

    SendMessageTimeoutA(quiz.box(8), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("L\xe9onard de Vinci"),
                        SMTO_ABORTIFHUNG, kMessageTimeout, nullptr);
    PostMessageA(GetDlgItem(quiz.header(), kSaveButtonId), BM_CLICK, 0, 0);
    const std::string afterSauver = "\r\n\r\n\r\n\r\n\r\n\r\nJupiter\r\nL\xe9onard de Vinci\r\n\r\n\r\n\r\n\r\n";
    EXPECT_TRUE(pollUntil([&] { return readFile(savedPath) == afterSauver; })) << readFile(savedPath);
    EXPECT_TRUE(IsWindow(quiz.main()));
    quiz.close();
    EXPECT_EQ(quiz.exitCode(), 0);
}

TEST_F(TextQuiz, ReadOnlyFolderMakesThePlayerSaySo) {
    const std::string directory = work_ + "\\readonly";
    const std::string probe = directory + "\\probe.txt";
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        DeleteFileA(probe.c_str());
        GTEST_SKIP() << directory << " accepts files here: this machine cannot make it read-only";
    }
    RunningQuiz quiz(executable_, directory);
    ASSERT_TRUE(quiz.ready());
    EXPECT_EQ(quiz.typeAndJudge(1, "Canberra", "BRAVO"), "BRAVO");

    PostMessageA(GetDlgItem(quiz.header(), kSaveButtonId), BM_CLICK, 0, 0);
    const MessageBoxSeen onSauver = quiz.dismissMessageBox();
    EXPECT_EQ(onSauver.caption, "Varlo");
    EXPECT_NE(onSauver.text.find("n'ont pas pu \xeatre enregistr\xe9" "es"), std::string::npos) << onSauver.text;
    EXPECT_NE(onSauver.text.find(savedName_), std::string::npos) << onSauver.text;

    PostMessageA(quiz.box(1), WM_KEYUP, VK_F2, 0xC03C0001);
    const MessageBoxSeen onF2 = quiz.dismissMessageBox();
    EXPECT_EQ(onF2.text, onSauver.text);

    quiz.close();
    const MessageBoxSeen onClose = quiz.dismissMessageBox();
    EXPECT_EQ(onClose.caption, "Varlo");
    EXPECT_NE(onClose.text.find("perdues \xe0 la fermeture"), std::string::npos) << onClose.text;
    EXPECT_EQ(quiz.exitCode(), 0);
    EXPECT_EQ(readFile(directory + "\\" + savedName_), "<missing>");
}

}  // namespace
}  // namespace varlo
