/*
 * Checks that wordCountHint counts spaces, apostrophes and hyphens as word breaks ("aujourd'hui"
 * gives 2, "Saint-Jean-de-Luz" 4), and fixes the results for answers with '!', for the empty
 * answer and for null, each case's hint in full.
 */
#include "questions/word_count_hint.h"

#include <gtest/gtest.h>

#include <string>

#include "content/extra_type.h"

namespace varlo {
namespace {

TEST(WordCountHint, CountsSpacesApostrophesAndHyphens) {
    struct Case {
        const char* answer;
        const char* hint;
    };
    const Case cases[] = {
        {"tour eiffel", "en 2 mots"}, {"aujourd'hui", "en 2 mots"}, {"", "en 1 mot"},
        {"a!-b", "en 1 mot"},         {"Paris", "en 1 mot"},        {"Saint-Jean-de-Luz", "en 4 mots"},
        {"oui!", "en 1 mot"},         {"a b!", "en 2 mots"},        {"!!a b", "en 2 mots"},
        {nullptr, "en 1 mot"},
    };
    for (const Case& c : cases) EXPECT_EQ(wordCountHint(c.answer), c.hint) << (c.answer ? c.answer : "null");
}

}  // namespace
}  // namespace varlo
