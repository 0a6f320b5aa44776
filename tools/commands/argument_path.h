#pragma once
// Command-line arguments reach the commands as UTF-8 on every platform (the
// Windows entry point converts its wide arguments), so a path is made from
// them as UTF-8: "Hélène" stays "Hélène" whatever the code page.

#include <filesystem>
#include <string>
#include <string_view>

namespace varlo::tools {

inline std::filesystem::path pathFromArgument(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace varlo::tools
