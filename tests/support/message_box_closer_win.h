#pragma once
// Answers the first message box with a given caption that this process shows
// while the object lives, keeping its text, so code that tells the player
// something in a modal box can run inside a test.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace varlo::testing {

class MessageBoxCloser {
public:
    explicit MessageBoxCloser(std::string caption) : caption_(std::move(caption)), thread_([this] { watch(); }) {}
    ~MessageBoxCloser() { stop(); }
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

    // The text of the box that was closed, empty when none showed.
    std::string text() {
        stop();
        return text_;
    }

private:
    void watch() {
        for (int i = 0; i < 500 && !done_; ++i) {
            HWND box = FindWindowA("#32770", caption_.c_str());
            DWORD process = 0;
            if (box) GetWindowThreadProcessId(box, &process);
            if (box && process == GetCurrentProcessId()) {
                char text[512] = {};
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the message's static
                text_ = text;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(10);
        }
    }
    void stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
    }

    std::string caption_;
    std::string text_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace varlo::testing
