/*
 * Pins down evaluateAnswer and its helpers with hand-picked cases. These cover the exact bytes of
 * every verdict, a named table that reaches each verdict with its distance, the forward-only
 * containment scan, edit distance, code page 1252 upper-casing, space and case normalisation, and
 * the 259-byte limit on how much of each text is read. Verdicts are compared as pointers to the
 * named constants, so the evaluator must return those constants themselves.
 */
#include "checking/answer_evaluation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "checking/verdicts.h"

namespace varlo {
namespace {

TEST(Verdicts, ExactBytes) {
    EXPECT_STREQ(kVerdictRight, "BRAVO");
    EXPECT_STREQ(kVerdictWrong, "FAUX");
    EXPECT_STREQ(kVerdictNothingTyped, "?");
    EXPECT_STREQ(kVerdictAnagram, "Anagramme");
    EXPECT_STREQ(kVerdictOneEdit, "Quasiment");
    EXPECT_STREQ(kVerdictTwoEdits, "Presque");
    EXPECT_STREQ(kVerdictTooShort, "Trop court");
    EXPECT_STREQ(kVerdictTooLong, "Trop long");
    EXPECT_STREQ(kVerdictNotFar, "Pas loin");
    // Compared with memcmp over the whole array, terminator included. The equal sizeof shows that
    // kVerdictSomeIdea is an array, not a pointer.
    const unsigned char someIdea[] = {'y', ' ', 'a', ' ', 'd', 'e', ' ', 'l', '\'', 'i', 'd', 0xE9, 0x65, 0};
    ASSERT_EQ(sizeof kVerdictSomeIdea, sizeof someIdea);
    EXPECT_EQ(std::memcmp(kVerdictSomeIdea, someIdea, sizeof someIdea), 0);
}

// One row of the verdict table. name becomes the test's name and why is printed on failure.
struct VerdictCase {
    const char* name;
    const char* expected;
    const char* typed;
    const char* verdict;
    int distance;  // of the normalised texts; -1 when the case is not about it
    const char* why;
};

// Lets gtest print a row by its name instead of dumping its bytes.
void PrintTo(const VerdictCase& row, std::ostream* os) { *os << row.name; }

class VerdictTable : public testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTable, GivesTheVerdict) {
    const VerdictCase& row = GetParam();
    // The same pointer as the named constant, so its bytes are the verdict's.
    EXPECT_EQ(evaluateAnswer(row.expected, row.typed), row.verdict)
        << row.why << ": got \"" << evaluateAnswer(row.expected, row.typed) << "\"";
    // The distance is taken between the normalised texts, the same inputs the verdict rules use.
    if (row.distance >= 0)
        EXPECT_EQ(editDistance(normaliseExpected(row.expected).view(), normaliseTyped(row.typed).view()), row.distance);
}

// Rows follow the rule order, and the final lambda names each instantiated test after its row.
INSTANTIATE_TEST_SUITE_P(
    EveryVerdict, VerdictTable,
    testing::Values(
        VerdictCase{"TrimmedAndFolded", "Paris", "  paris ", kVerdictRight, 0, "spaces trimmed, case folded"},
        VerdictCase{"AccentedCapital", "\xe9l\xe8ve", "\xc9L\xc8VE", kVerdictRight, 0,
                    "e acute upper-cases to E acute"},
        VerdictCase{"PlainEAgainstAccented", "El\xe8ve", "\xc9L\xc8VE", kVerdictOneEdit, 1, "E and E acute differ"},
        VerdictCase{"ShortAnswerExact", "Oui", "oui", kVerdictRight, -1, "short answer, exact test"},
        VerdictCase{"ShortAnswerNoCloseness", "Oui", "ou", kVerdictWrong, -1, "short answer: no closeness message"},
        VerdictCase{"NothingTyped", "Lune", "", kVerdictNothingTyped, -1, "nothing typed"},
        VerdictCase{"OnlySpacesTyped", "Lune", "   ", kVerdictNothingTyped, -1, "only spaces typed"},
        VerdictCase{"OneEdit", "Paris", "Pari", kVerdictOneEdit, 1, "distance 1"},
        VerdictCase{"TwoEdits", "Charles de Gaulle", "Charles de Gaul", kVerdictTwoEdits, 2, "distance 2"},
        VerdictCase{"AnagramBeforeDistance", "Londres", "Lodnres", kVerdictAnagram, 2, "anagram before distance 2"},
        VerdictCase{"InsideOver80Percent", "Charles de Gaulle", "rles de Gaulle", kVerdictTooShort, 3,
                    "inside, 14/17 above 80 %"},
        VerdictCase{"InsideOver75Percent", "Charles de Gaulle", "les de Gaulle", kVerdictNotFar, 4,
                    "inside, 13/17 above 75 %"},
        VerdictCase{"InsideAtMost75Percent", "Charles de Gaulle", "de Gaulle", kVerdictWrong, 8,
                    "inside, 9/17 at most 75 %"},
        VerdictCase{"InsideShortExpected", "Napoleon", "Napol", kVerdictWrong, 3, "inside, expected shorter than 10"},
        VerdictCase{"ContainsNineMore", "Tour Eiffel", "tour eiffel de paris", kVerdictTooLong, 9,
                    "contains it, 9 more"},
        VerdictCase{"ContainsNineteenMore", "Tour Eiffel", "la grande tour eiffel de paris", kVerdictNotFar, 19,
                    "contains it, 19 more"},
        VerdictCase{"ContainsThirtyOneMore", "Tour Eiffel", "la grande tour eiffel de la ville de paris", kVerdictWrong,
                    31, "contains it, 31 more"},
        VerdictCase{"SomeIdea", "Antoine de Saint-Exupery", "Antoine de St-Exupery", kVerdictSomeIdea, 3,
                    "distance 3, not inside, 24 > 15"},
        VerdictCase{"DistanceThreeTooFar", "Mississippi", "Misisipi", kVerdictWrong, 3,
                    "distance 3, not found, 11 <= 15"},
        VerdictCase{"ScanMissesIt", "AAB XYZW", "AAAB XYZW QQQ", kVerdictWrong, 5, "the scan misses it, 13 <= 25"}),
    [](const testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

// These are the lengths the table's reasons rely on: 14/17 = 82.4 % and 13/17 = 76.5 %. "TOUR
// EIFFEL" is 11 bytes, so typed texts of 20, 30 and 42 bytes add 9, 19 and 31. With distance d,
// the similarity rule needs a longer text of more than 5d bytes, so 24 > 15 passes while 11 <= 15
// and 13 <= 25 fail.
TEST(VerdictTable, LengthsOfTheSamples) {
    EXPECT_EQ(std::strlen("Charles de Gaulle"), 17u);
    EXPECT_EQ(std::strlen("rles de Gaulle"), 14u);
    EXPECT_EQ(std::strlen("les de Gaulle"), 13u);
    EXPECT_EQ(std::strlen("la grande tour eiffel de la ville de paris"), 42u);
    EXPECT_EQ(std::strlen("Antoine de Saint-Exupery"), 24u);
    EXPECT_EQ(std::strlen("AAAB XYZW QQQ"), 13u);
}

TEST(ContainmentScan, NeverMovesBack) {
    // A general search finds it; the forward-only scan does not.
    EXPECT_NE(std::string("AAAB XYZW QQQ").find("AAB XYZW"), std::string::npos);
    // After "AA" matches, the third A meets the expected B, and a failed partial match is not
    // retried from a start inside it, so the text is missed.
    EXPECT_EQ(containmentScan("AAB XYZW", "AAAB XYZW QQQ"), 0);
    // Swapping the texts gives the same miss, because the scan looks for the shorter text in the
    // longer one.
    EXPECT_EQ(containmentScan("AAAB XYZW QQQ", "AAB XYZW"), 0);
}

TEST(ContainmentScan, SignSaysWhichTextHoldsTheOther) {
    struct Case {
        const char* expected;
        const char* typed;
        int result;
    };
    // An empty text on either side gives 0, so nothing counts as found inside or around an empty
    // text.
    const Case cases[] = {
        {"EIFFEL", "TOUR EIFFEL", 2},   // expected inside the typed text
        {"TOUR EIFFEL", "EIFFEL", -2},  // typed text inside the expected answer
        {"PARIS", "PARIS", 2},          // equal lengths count as typed longer
        {"ABCD", "XABCABCD", 2},        // restarts after a failed run, still forward
        {"ABCD", "ABDABCD", 2},
        {"ABC", "ABXY", 0},
        {"", "ABC", 0},  // nothing to look for
        {"ABC", "", 0},
        {"", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(containmentScan(c.expected, c.typed), c.result) << c.expected << " / " << c.typed;
}

TEST(EditDistance, KnownDistances) {
    struct Case {
        const char* a;
        const char* b;
        int distance;
    };
    // KITTEN to SITTING is two substitutions and one insertion.
    const Case cases[] = {
        {"", "", 0},         {"", "ABC", 3},      {"ABCD", "", 4}, {"KITTEN", "SITTING", 3},
        {"AB", "BA", 2},  // no transposition step
        {"FLAW", "LAWN", 2}, {"SAME", "SAME", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
        // Each pair is also checked reversed, because the distance must be symmetric.
        EXPECT_EQ(editDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
    }
}

TEST(UpperCase1252, ByteRanges) {
    struct Case {
        unsigned char in, out;
    };
    // clang-format off
    const Case cases[] = {
        {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'0', '0'}, {' ', ' '},
        {'`', '`'}, {'{', '{'}, {'@', '@'}, {'[', '['},  // neighbours of the letter range
        {0xE9, 0xC9},  // é -> É
        {0xE0, 0xC0},  // à -> À
        {0xE8, 0xC8},  // è -> È
        {0xE7, 0xC7},  // ç -> Ç
        {0xF7, 0xD7},  // ÷ -> × (the range is applied blindly)
        {0xFF, 0xDF},  // ÿ -> ß
        {0x9A, 0x9A},  // š stays
        {0x9C, 0x9C},  // œ stays
        {0x9E, 0x9E},  // ž stays
        {0x8A, 0x8A}, {0x8C, 0x8C}, {0x9F, 0x9F},  // Š Œ Ÿ stay
        {0xDF, 0xDF}, {0xC9, 0xC9}, {0xB5, 0xB5}, {0x00, 0x00}, {0x7F, 0x7F},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(upperCase1252(c.in), c.out) << "byte " << int(c.in);

    int changed = 0;
    // Only the 26 ASCII lower-case letters and one block of 32 high bytes change; every other byte
    // maps to itself.
    for (int b = 0; b < 256; ++b) changed += upperCase1252(static_cast<unsigned char>(b)) != b;
    EXPECT_EQ(changed, 26 + 32);
}

TEST(UpperCase1252, VerdictsOnSingleBytes) {
    // Single bytes are short answers, so each pair gets only the exact test after upper-casing.
    EXPECT_EQ(evaluateAnswer("\xf7", "\xd7"), kVerdictRight);  // ÷ and × compare equal
    EXPECT_EQ(evaluateAnswer("\xd7", "\xf7"), kVerdictRight);
    EXPECT_EQ(evaluateAnswer("\xff", "\xdf"), kVerdictRight);             // ÿ and ß too
    EXPECT_EQ(evaluateAnswer("\x9a", "\x8a"), kVerdictWrong);             // š is not Š
    // Only the first byte still differs after upper-casing, so the distance is 1.
    EXPECT_EQ(evaluateAnswer("\x9cuvre", "\x8cUVRE"), kVerdictOneEdit);   // œ is not Œ
    // Two bytes differ after upper-casing, because accented and plain letters stay distinct.
    EXPECT_EQ(evaluateAnswer("ELEVE", "\xc9L\xc8VE"), kVerdictTwoEdits);  // accents are not stripped
}

TEST(Normalisation, TrimsOnlyTheTypedTextsOuterSpaces) {
    struct Case {
        const char* typed;
        const char* normalised;
    };
    const Case cases[] = {
        {"  paris ", "PARIS"},
        {"la  tour", "LA  TOUR"},
        {" a b ", "A B"},
        {"\tparis\t", "\tPARIS\t"},  // only the space byte is trimmed
        {"", ""},
        {" ", ""},
        {"     ", ""},
        {"x", "X"},
        {" x", "X"},
        {"x ", "X"},
    };
    for (const Case& c : cases) EXPECT_EQ(normaliseTyped(c.typed).view(), c.normalised) << '"' << c.typed << '"';

    // The expected text is upper-cased but never trimmed, so its spaces stay.
    EXPECT_EQ(normaliseExpected(" la tour ").view(), " LA TOUR ");
    EXPECT_EQ(normaliseExpected("   ").view(), "   ");
}

TEST(Normalisation, ExpectedSpacesArePartOfTheAnswer) {
    // The expected text keeps its leading space, so one deletion separates the texts.
    EXPECT_EQ(evaluateAnswer(" Paris", "Paris"), kVerdictOneEdit);
    EXPECT_EQ(evaluateAnswer(" Paris", " Paris"), kVerdictOneEdit);  // the typed one is trimmed
    EXPECT_EQ(evaluateAnswer("la tour", "la  tour"), kVerdictOneEdit);
    EXPECT_EQ(evaluateAnswer("Oui ", "Oui"), kVerdictOneEdit);  // 4 bytes: no longer a short answer
    // Two bytes is still a short answer, so the exact test fails and no closeness verdict is
    // given.
    EXPECT_EQ(evaluateAnswer("a ", "a"), kVerdictWrong);
    // The typed copy loses its space while the expected copy keeps it, so the two differ.
    EXPECT_FALSE(sameNormalisedAnswer(" Paris", " Paris"));
    EXPECT_TRUE(sameNormalisedAnswer("Paris", "  pARis  "));
}

TEST(Normalisation, EmptyAndBlankTexts) {
    struct Case {
        const char* expected;
        const char* typed;
        const char* verdict;
    };
    // A blank or empty typed text is caught before the expected text matters. Against an empty
    // expected text, anything typed fails the short-answer exact test.
    const Case cases[] = {
        {"Lune", "", kVerdictNothingTyped},
        {"Lune", "      ", kVerdictNothingTyped},
        {"Oui", "", kVerdictNothingTyped},
        {"Oui", "  ", kVerdictNothingTyped},
        {"", "", kVerdictNothingTyped},
        {"", "   ", kVerdictNothingTyped},
        {"", "x", kVerdictWrong},
        {"", "Paris", kVerdictWrong},
        {"   ", "   ", kVerdictNothingTyped},  // a blank expected answer cannot be typed
        {"   ", "x", kVerdictWrong},
        {"    ", "x", kVerdictWrong},
        {"    ", "abcd", kVerdictWrong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluateAnswer(c.expected, c.typed), c.verdict) << '"' << c.expected << "\" / \"" << c.typed << '"';
    // In these cases a null expected text acts like an empty one, and a null typed text counts as
    // nothing typed.
    EXPECT_EQ(evaluateAnswer(nullptr, "x"), kVerdictWrong);
    EXPECT_EQ(evaluateAnswer("Lune", nullptr), kVerdictNothingTyped);
}

// Heap buffers of exactly the size given, so reading past them is caught by
// the sanitizers of the native build.
std::unique_ptr<char[]> exactBuffer(const std::string& bytes) {
    // memcpy fills every byte, so the buffer has no terminator.
    auto buffer = std::make_unique<char[]>(bytes.size());
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    return buffer;
}

TEST(LongTexts, FullLengthAnswers) {
    // kMaxAnswerLength is the most that is read. The all-b comparison shows it is 259, one
    // substitution per byte.
    const std::string full(kMaxAnswerLength, 'a');
    std::string oneOff = full;
    // One substituted byte at index 100 gives distance 1.
    oneOff[100] = 'b';
    EXPECT_EQ(evaluateAnswer(full.c_str(), full.c_str()), kVerdictRight);
    EXPECT_EQ(evaluateAnswer(full.c_str(), oneOff.c_str()), kVerdictOneEdit);
    EXPECT_EQ(editDistance(full, std::string(kMaxAnswerLength, 'b')), 259);

    std::string reversed(kMaxAnswerLength, 'x');
    // Cycling through the alphabet gives a text whose reverse holds the same bytes in another
    // order, far more than two edits away, so the verdict is anagram.
    for (std::size_t i = 0; i < reversed.size(); ++i) reversed[i] = static_cast<char>('a' + i % 26);
    std::string backwards(reversed.rbegin(), reversed.rend());
    EXPECT_EQ(evaluateAnswer(reversed.c_str(), backwards.c_str()), kVerdictAnagram);

    // 259 bytes with spaces around the inner text, within the 259 read.
    const std::string padded = "   " + std::string(kMaxAnswerLength - 6, 'a') + "   ";
    ASSERT_EQ(padded.size(), kMaxAnswerLength);
    // Trimming three spaces from each end leaves 253 bytes.
    EXPECT_EQ(normaliseTyped(padded.c_str()).length, kMaxAnswerLength - 6);
}

TEST(LongTexts, UnterminatedBuffersAreReadTo259Bytes) {
    const auto expected = exactBuffer(std::string(kMaxAnswerLength, 'q'));
    const auto typed = exactBuffer(std::string(kMaxAnswerLength, 'Q'));
    // Neither buffer has a terminator, so the evaluator must stop at 259 bytes; reading further
    // would leave the heap block.
    EXPECT_EQ(evaluateAnswer(expected.get(), typed.get()), kVerdictRight);
    EXPECT_TRUE(sameNormalisedAnswer(expected.get(), typed.get()));
    EXPECT_EQ(normaliseExpected(expected.get()).length, kMaxAnswerLength);
    const auto blank = exactBuffer(std::string(kMaxAnswerLength, ' '));
    // A full-length run of spaces trims to nothing.
    EXPECT_EQ(evaluateAnswer(expected.get(), blank.get()), kVerdictNothingTyped);
}

TEST(LongTexts, LongerTextsAreCutAt259Bytes) {
    const std::string expected(kMaxAnswerLength, 'a');
    // Bytes past 259 are dropped before comparing, so the extra "zzzz" on either side is ignored.
    EXPECT_EQ(evaluateAnswer(expected.c_str(), (expected + "zzzz").c_str()), kVerdictRight);
    EXPECT_EQ(evaluateAnswer((expected + "zzzz").c_str(), expected.c_str()), kVerdictRight);
    // Cut first, then trimmed: spaces beyond byte 259 never count.
    const std::string typed = " " + std::string(kMaxAnswerLength - 1, 'a') + "  b";
    // The text is 262 bytes. Cutting at 259 drops the two spaces and the b, and trimming the
    // leading space then leaves 258.
    EXPECT_EQ(normaliseTyped(typed.c_str()).length, kMaxAnswerLength - 1);
    const std::string huge(5000, 'a');
    // Each side is cut to 259 bytes first, so the distance to an empty text is 259, not 5000.
    EXPECT_EQ(editDistance(huge, ""), 259);
    EXPECT_EQ(editDistance(huge, huge), 0);
    EXPECT_EQ(evaluateAnswer(huge.c_str(), huge.c_str()), kVerdictRight);
}

}  // namespace
}  // namespace varlo
