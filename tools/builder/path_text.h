#pragma once
// Paths as the author's command reads and prints them: UTF-8 on every
// platform. The Windows entry point converts its wide arguments to UTF-8 and
// sets the console to UTF-8, so "Hélène" stays "Hélène" whatever the code
// page; a path made from a narrow string would go through the ANSI code page
// there instead.

#include <filesystem>
#include <string>
#include <string_view>

namespace varlo::tools {

inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8Text(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace varlo::tools
