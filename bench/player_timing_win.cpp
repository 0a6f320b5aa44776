// Times the player on the large benchmark quiz (bench/large-quiz), from the
// outside, as a player would meet it: the quiz executable is started and
// driven through its windows with synchronous messages, and each action is
// timed together with the repaint it causes. Prints the median of several
// runs of each measure, and its ratio to the start-up of an empty Win32
// window (the floor: what any program pays to show a window here).
//
//   bench_player_timing.exe [quiz.exe] [runs] [actions]
//
// A benchmark, not a test: it asserts nothing. Run it under Wine with
// bench/run-player-bench.sh.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr char kEmptyWindowFlag[] = "--empty-window";
constexpr char kEmptyWindowClass[] = "VarloBenchEmpty";
constexpr char kPlayerClass[] = "Varlo";
constexpr int kQuestions = 95;
constexpr int kBoxes = 2 * kQuestions;
// Control ids of the player's panes.
constexpr int kAnswerBoxBase = 4000;
constexpr int kHideSolvedBox = 33;
constexpr WPARAM kScrollDown50 = 500;
constexpr WPARAM kScrollUp50 = 501;
constexpr DWORD kWaitLimitMs = 120000;

// ---- The floor: an empty window in a process of its own ----------------------

LRESULT CALLBACK emptyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

int runEmptyWindow() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = emptyWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kEmptyWindowClass;
    RegisterClassExA(&windowClass);
    HWND window = CreateWindowExA(0, kEmptyWindowClass, "vide", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 930,
                                  600, nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}

// ---- Clock and statistics -------------------------------------------------------

double nowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// ---- A started program and its windows ------------------------------------------

struct Started {
    PROCESS_INFORMATION process{};
    HWND main = nullptr;
    double startUpMs = 0.0;
};

struct WindowSearch {
    DWORD processId;
    const char* className;
    HWND found;
};

BOOL CALLBACK findVisibleWindow(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<WindowSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (owner == search.processId && std::strcmp(name, search.className) == 0 && IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// Starts `commandLine` in `directory` and waits until its window of
// `className` is visible; the time from the start to that moment.
Started start(const std::string& commandLine, const std::string& directory, const char* className) {
    Started started;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string line = commandLine;
    const double begin = nowMs();
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, directory.c_str(), &startup,
                        &started.process)) {
        std::fprintf(stderr, "cannot start %s (error %lu)\n", commandLine.c_str(), GetLastError());
        std::exit(1);
    }
    WindowSearch search{started.process.dwProcessId, className, nullptr};
    while (!search.found) {
        EnumWindows(findVisibleWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) break;
        if (nowMs() - begin > kWaitLimitMs) {
            std::fprintf(stderr, "no window from %s\n", commandLine.c_str());
            std::exit(1);
        }
        Sleep(1);
    }
    started.startUpMs = nowMs() - begin;
    started.main = search.found;
    return started;
}

void stop(Started& started) {
    PostMessageA(started.main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(started.process.hProcess, kWaitLimitMs) != WAIT_OBJECT_0) {
        TerminateProcess(started.process.hProcess, 1);
    }
    CloseHandle(started.process.hThread);
    CloseHandle(started.process.hProcess);
    started = Started{};
}

// The player's panes: the header (with "Cacher") and the question pane (with
// the answer boxes), told apart by their children.
struct Panes {
    HWND header = nullptr;
    HWND questions = nullptr;
};

Panes panesOf(HWND main) {
    Panes panes;
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgItem(child, kHideSolvedBox)) panes.header = child;
        if (GetDlgItem(child, kAnswerBoxBase + 1)) panes.questions = child;
    }
    return panes;
}

// Paints what is waiting to be painted, and returns once it is painted.
void repaint(HWND main) { RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

// Times one action with its repaint.
double timed(HWND main, const std::function<void()>& action) {
    repaint(main);
    const double begin = nowMs();
    action();
    repaint(main);
    return nowMs() - begin;
}

std::string answerFor(int box) {
    const int question = (box + 1) / 2;
    return (box % 2 ? "Ville " : "Fleuve ") + std::to_string(question);
}

void setText(HWND control, const std::string& text) {
    SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void pressKey(HWND box, WPARAM key) { SendMessageA(box, WM_KEYUP, key, 0xC0000001); }

bool copyFile(const std::string& from, const std::string& to) { return CopyFileA(from.c_str(), to.c_str(), FALSE); }

// ---- The measures -------------------------------------------------------------

struct Measure {
    const char* name;
    std::vector<double> runs;
};

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kEmptyWindowFlag) == 0) return runEmptyWindow();

    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string quizPath = argc > 1 ? argv[1] : folderOf(self) + "\\bench_large_quiz.exe";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    // The player reads and writes its answers beside where it runs: a folder
    // of our own, and the saved file named after the executable.
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "varlo-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string saved = folder + "\\" + baseNameOf(quizPath) + ".txt";
    const std::string allRight = folder + "\\all-right.keep";
    const std::string quizLine = "\"" + quizPath + "\"";
    const std::string emptyLine = std::string("\"") + self + "\" " + kEmptyWindowFlag;

    // The saved answers with every box right, written by the player itself.
    {
        DeleteFileA(saved.c_str());
        Started player = start(quizLine, folder, kPlayerClass);
        const Panes panes = panesOf(player.main);
        for (int box = 1; box <= kBoxes; ++box)
            setText(GetDlgItem(panes.questions, kAnswerBoxBase + box), answerFor(box));
        stop(player);
        if (!copyFile(saved, allRight)) {
            std::fprintf(stderr, "the player wrote no saved answers\n");
            return 1;
        }
    }

    // "actions" as a third argument skips the start-up measures (the slow
    // part), to look at the actions alone.
    const bool startUps = !(argc > 3 && std::strcmp(argv[3], "actions") == 0);
    Measure floor{"empty Win32 window start-up (floor)", {}};
    Measure startNone{"start-up, no saved answers", {}};
    Measure startAll{"start-up, all 190 answers restored", {}};
    for (int run = 0; startUps && run < runs; ++run) {  // interleaved, so drifts touch all alike
        Started empty = start(emptyLine, folder, kEmptyWindowClass);
        floor.runs.push_back(empty.startUpMs);
        stop(empty);

        DeleteFileA(saved.c_str());
        Started none = start(quizLine, folder, kPlayerClass);
        startNone.runs.push_back(none.startUpMs);
        stop(none);

        copyFile(allRight, saved);
        Started all = start(quizLine, folder, kPlayerClass);
        startAll.runs.push_back(all.startUpMs);
        stop(all);
    }

    Measure hideOn{"\"Cacher\" ticked, every question solved", {}};
    Measure hideOff{"\"Cacher\" unticked, every question solved", {}};
    Measure enter{"one Enter that changes a verdict", {}};
    Measure scroll{"one scroll step (50 pixels)", {}};
    Measure paintOnly{"a repaint with nothing to paint (cost of measuring)", {}};
    {
        copyFile(allRight, saved);
        Started player = start(quizLine, folder, kPlayerClass);
        const Panes panes = panesOf(player.main);
        HWND hideSolved = GetDlgItem(panes.header, kHideSolvedBox);
        for (int run = 0; run < runs; ++run) {
            hideOn.runs.push_back(timed(player.main, [&] { SendMessageA(hideSolved, BM_CLICK, 0, 0); }));
            hideOff.runs.push_back(timed(player.main, [&] { SendMessageA(hideSolved, BM_CLICK, 0, 0); }));
        }
        for (int run = 0; run < runs; ++run) paintOnly.runs.push_back(timed(player.main, [] {}));
        HWND first = GetDlgItem(panes.questions, kAnswerBoxBase + 1);
        for (int run = 0; run < runs; ++run) {
            setText(first, run % 2 ? answerFor(1) : "Vile 1");  // wrong, then right again
            enter.runs.push_back(timed(player.main, [&] { pressKey(first, VK_RETURN); }));
        }
        SendMessageA(panes.questions, WM_VSCROLL, SB_TOP, 0);
        for (int run = 0; run < 2 * runs; ++run) {
            const WPARAM step = run % 2 ? kScrollUp50 : kScrollDown50;
            scroll.runs.push_back(timed(player.main, [&] { SendMessageA(panes.questions, WM_VSCROLL, step, 0); }));
        }
        stop(player);
    }

    Measure fill{"F1, filling every box (none solved)", {}};
    {
        DeleteFileA(saved.c_str());
        Started player = start(quizLine, folder, kPlayerClass);
        const Panes panes = panesOf(player.main);
        HWND first = GetDlgItem(panes.questions, kAnswerBoxBase + 1);
        SetForegroundWindow(player.main);
        for (int run = 0; run < runs; ++run) {
            setText(first, run % 2 ? "" : "x");  // every box turns "FAUX", then "?" again
            fill.runs.push_back(timed(player.main, [&] { pressKey(first, VK_F1); }));
        }
        stop(player);
    }
    DeleteFileA(saved.c_str());
    DeleteFileA(allRight.c_str());
    RemoveDirectoryA(folder.c_str());

    const double floorMs = median(floor.runs);
    std::printf("Large quiz: 95 picture questions, two answers each; median of %d runs\n\n", runs);
    // The best run shows what the action costs when nothing else runs; the
    // median what a player meets on a machine as busy as this one was.
    std::printf("| measure | median (ms) | x floor | best (ms) |\n|---|---:|---:|---:|\n");
    for (const Measure* m : {&floor, &startNone, &startAll, &hideOn, &hideOff, &fill, &enter, &scroll, &paintOnly}) {
        if (m->runs.empty()) continue;
        const double value = median(m->runs);
        const double best = *std::min_element(m->runs.begin(), m->runs.end());
        std::printf("| %s | %.1f | %.2f | %.1f |\n", m->name, value, floorMs > 0 ? value / floorMs : 0.0, best);
    }
    if (startUps) {
        std::printf("\nrestored / no saved answers at start-up: %.2f\n",
                    median(startAll.runs) / median(startNone.runs));
    }
    return 0;
}
