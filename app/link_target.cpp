#include "app/link_target.h"

#include <cctype>

namespace varlo {
namespace {

bool isSchemeCharacter(unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }

// A scheme is a letter, then letters, digits, '+', '-' or '.', then ':'
// (letters of either case). "localhost:8080/x" reads the same way, but what
// follows its colon is a port: one to five digits up to the end or a '/'.
bool hasScheme(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        if (!isSchemeCharacter(static_cast<unsigned char>(text[i]))) return false;
    }
    size_t end = colon + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    const size_t digits = end - colon - 1;
    const bool port = digits >= 1 && digits <= 5 && (end == text.size() || text[end] == '/');
    return !port;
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
