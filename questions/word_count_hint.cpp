/*
 * Counts an answer's words for a hint such as "en 3 mots": one more than its spaces, apostrophes
 * and hyphens, with '!' hiding the next character.
 */
#include "questions/word_count_hint.h"

namespace varlo {

std::string wordCountHint(const char* answer) {
    int separators = 0;
    for (const char* p = answer ? answer : ""; *p; ++p) {
        if (*p == '!') {
            // A trailing '!' ends the scan; a null or empty answer gives "en 1 mot".
            if (p[1] == '\0') break;
            ++p;  // the character after '!' is not looked at
            continue;
        }
        if (*p == ' ' || *p == '\'' || *p == '-') ++separators;
    }
    std::string hint = "en " + std::to_string(separators + 1) + " mot";
    if (separators > 0) hint += 's';
    return hint;
}

}  // namespace varlo
