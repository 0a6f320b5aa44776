#include "app/link_target.h"

#include <cctype>
#include <cstring>

namespace varlo {
namespace {

// A scheme is letters, digits, '+', '-' or '.', starting with a letter, then ':'.
bool hasScheme(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // "localhost:8080/x" has a port, not a scheme: a scheme of one of ours is
    // followed by "//" or is mailto.
    return text.compare(colon, 3, "://") == 0 || text.compare(0, colon, "mailto") == 0;
}

}  // namespace

std::string linkTarget(const char* linkText) {
    std::string text = linkText ? linkText : "";
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (hasScheme(text)) return text;
    return "http://" + text;
}

}  // namespace varlo
