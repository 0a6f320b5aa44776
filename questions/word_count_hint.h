#pragma once
// The word-count hint an extra panel may show under a question: "en 3 mots".

#include <string>

namespace varlo {

// "en N mot" / "en N mots": separators are spaces, apostrophes and hyphens;
// the character after a '!' is skipped unseen.
std::string wordCountHint(const char* answer);

}  // namespace varlo
