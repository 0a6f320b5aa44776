#pragma once
// Drives a built quiz executable from another process: starts it in a folder
// of its own, waits for its windows, finds its controls by id, types and
// judges answers, reads texts and message boxes, and closes it.

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/header_ids.h"
#include "questions/control_ids.h"

namespace varlo::e2e {

inline constexpr DWORD kMessageTimeout = 5000;  // ms for one cross-process message
inline constexpr int kPollStep = 20;            // ms between two looks
inline constexpr int kPollLimit = 500;          // looks before giving up (10 s)

// A path from the Unix side as Wine's Z: drive sees it.
inline std::string windowsPath(std::string path) {
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

inline std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The saved-answers file's name for a quiz executable: its name with "txt"
// in place of "exe".
inline std::string savedAnswersName(const std::string& executable) {
    const std::string name = executable.substr(executable.find_last_of('\\') + 1);
    return name.substr(0, name.size() - 3) + "txt";
}

// A window's text, read with a message that cannot hang the driver.
inline std::string textOf(HWND window) {
    char text[1024] = {};
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        kMessageTimeout, nullptr);
    return text;
}

// Sends a message and waits for it to be handled, or for the timeout.
inline void sendAndWait(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kMessageTimeout, nullptr);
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

inline BOOL CALLBACK collectWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (owner == search->process && lstrcmpiA(name, search->className) == 0 && IsWindowVisible(window))
        search->found.push_back(window);
    return TRUE;
}

inline std::vector<HWND> topWindowsOf(DWORD process, const char* className) {
    WindowSearch search{process, className, {}};
    EnumWindows(&collectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct MessageBoxSeen {
    std::string caption;
    std::string text;
};

// One running quiz executable of `questions` questions (0 for a quiz whose
// package is refused: its panes come up empty).
class RunningQuiz {
public:
    // With `waitForWindows` false the constructor returns once the process
    // is started: a message box before the windows (a refused package) has
    // to be dismissed first, then waitForWindows() called.
    RunningQuiz(const std::string& executable, const std::string& directory, int questions, bool waitForWindows = true)
        : questionCount_(questions) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string commandLine = "\"" + executable + "\"";
        started_ = CreateProcessA(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  directory.c_str(), &startup, &process_);
        if (started_ && waitForWindows) this->waitForWindows();
    }
    ~RunningQuiz() {
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    RunningQuiz(const RunningQuiz&) = delete;
    RunningQuiz& operator=(const RunningQuiz&) = delete;

    bool waitForWindows() {
        ready_ = started_ && pollUntil([this] { return findWindows(); });
        return ready_;
    }
    bool ready() const { return ready_; }
    HANDLE process() const { return process_.hProcess; }
    HWND main() const { return main_; }
    HWND header() const { return header_; }
    HWND pane() const { return questions_; }
    HWND box(int number) const { return GetDlgItem(questions_, kAnswerBoxBase + number); }
    std::string boxText(int number) const { return textOf(box(number)); }
    std::string verdict(int number) const { return textOf(GetDlgItem(questions_, kVerdictLabelBase + number)); }
    std::string headerText(int id) const { return textOf(GetDlgItem(header_, id)); }

    // Types a text and releases Enter in the box; waits for the verdict.
    std::string typeAndJudge(int number, const char* text, const char* expectedVerdict) const {
        sendAndWait(box(number), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        PostMessageA(box(number), WM_KEYUP, VK_RETURN, 0xC0000001);
        pollUntil([&] { return verdict(number) == expectedVerdict; });
        return verdict(number);
    }

    // The next message box the quiz shows, read and dismissed with `button`
    // (IDOK, or IDYES / IDNO for a question); returns once it is gone, so the
    // next call cannot see it again.
    MessageBoxSeen dismissMessageBox(int button = IDOK) const {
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
        PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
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

private:
    // Ready when the main window, both panes and the last verdict label exist
    // and the question pane shows.
    bool findWindows() {
        const std::vector<HWND> mains = topWindowsOf(process_.dwProcessId, "Varlo");
        if (mains.empty()) return false;
        main_ = mains.front();
        for (HWND child = FindWindowExA(main_, nullptr, "#32770", nullptr); child;
             child = FindWindowExA(main_, child, "#32770", nullptr)) {
            if (GetDlgItem(child, kScoreLabelId))
                header_ = child;
            else
                questions_ = child;
        }
        return header_ && questions_ &&
               (questionCount_ == 0 || GetDlgItem(questions_, kVerdictLabelBase + questionCount_)) &&
               IsWindowVisible(questions_);
    }

    int questionCount_;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
    bool ready_ = false;
    HWND main_ = nullptr;
    HWND header_ = nullptr;
    HWND questions_ = nullptr;
};

}  // namespace varlo::e2e
