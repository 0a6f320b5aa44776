// Entry point of varlo.exe, the author's command on Windows. It takes its
// arguments as wide text and hands them on in UTF-8, so paths with accents
// ("C:\Users\Hélène\Mes quiz\quiz.toml") reach the commands whole; it sets the
// console to UTF-8 while it runs, so the French messages read right; and it
// gives `varlo build` the player template it carries as its resource.

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/builder/player_template.h"
#include "tools/command_registry.h"

namespace {

// The RCDATA resource of player_template.rc (tools/CMakeLists.txt).
constexpr WORD kPlayerTemplateResource = 1;

std::span<const uint8_t> carriedTemplate() {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(kPlayerTemplateResource), MAKEINTRESOURCEW(10));
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return {};
    return {static_cast<const uint8_t*>(bytes), SizeofResource(nullptr, found)};
}

std::string utf8(const wchar_t* text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.pop_back();  // the terminating zero
    return out;
}

// Puts the console's output code page back as it was when varlo ends.
class ConsoleInUtf8 {
public:
    ConsoleInUtf8() : previous_(GetConsoleOutputCP()) { SetConsoleOutputCP(CP_UTF8); }
    ~ConsoleInUtf8() {
        if (previous_) SetConsoleOutputCP(previous_);
    }
    ConsoleInUtf8(const ConsoleInUtf8&) = delete;
    ConsoleInUtf8& operator=(const ConsoleInUtf8&) = delete;

private:
    UINT previous_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    ConsoleInUtf8 console;
    static const varlo::tools::EmbeddedPlayerTemplate carried(carriedTemplate());
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(utf8(argv[i]));
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return varlo::tools::runCommand(argc, pointers.data());
}
