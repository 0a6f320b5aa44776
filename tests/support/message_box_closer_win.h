#pragma once
// Answers the message boxes with a given caption that this process shows
// while the object lives (the first one, or the first `boxes` of them),
// keeping their texts, so code that tells the player something in a modal box
// can run inside a test.

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace varlo::testing {

class MessageBoxCloser {
public:
    explicit MessageBoxCloser(std::string caption, int boxes = 1)
        : caption_(std::move(caption)), boxes_(boxes), thread_([this] { watch(); }) {}
    ~MessageBoxCloser() { stop(); }
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

    // The text of the first box that was closed, empty when none showed.
    std::string text() {
        stop();
        return texts_.empty() ? std::string() : texts_.front();
    }
    // The texts of every box closed, in the order they showed.
    std::vector<std::string> texts() {
        stop();
        return texts_;
    }

private:
    void watch() {
        std::vector<HWND> answered;
        for (int i = 0; i < 500 && !done_ && static_cast<int>(texts_.size()) < boxes_; ++i) {
            HWND box = FindWindowA("#32770", caption_.c_str());
            DWORD process = 0;
            if (box) GetWindowThreadProcessId(box, &process);
            bool seen = false;
            for (HWND old : answered) seen = seen || old == box;
            if (box && process == GetCurrentProcessId() && !seen) {
                char text[512] = {};
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the message's static
                texts_.emplace_back(text);
                answered.push_back(box);
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                continue;
            }
            Sleep(10);
        }
    }
    void stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
    }

    std::string caption_;
    int boxes_;
    std::vector<std::string> texts_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace varlo::testing
