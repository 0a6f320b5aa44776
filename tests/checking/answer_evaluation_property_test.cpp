// evaluateAnswer against a plain reference written from the rules with
// std::string: full distance table, sorted copies, float percentages.
#include "checking/answer_evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "checking/verdicts.h"

namespace varlo {
namespace {

// Lower-case letters of code page 1252 and their capitals, by position.
const std::string kLower = "abcdefghijklmnopqrstuvwxyz"
                           "\xe0\xe1\xe2\xe3\xe4\xe5\xe6\xe7\xe8\xe9\xea\xeb\xec\xed\xee\xef"
                           "\xf0\xf1\xf2\xf3\xf4\xf5\xf6\xf7\xf8\xf9\xfa\xfb\xfc\xfd\xfe\xff";
// Has the same length as kLower, so any position found in kLower indexes a byte here.
const std::string kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                           "\xc0\xc1\xc2\xc3\xc4\xc5\xc6\xc7\xc8\xc9\xca\xcb\xcc\xcd\xce\xcf"
                           "\xd0\xd1\xd2\xd3\xd4\xd5\xd6\xd7\xd8\xd9\xda\xdb\xdc\xdd\xde\xdf";

// Upper-cases by lookup: each byte found in kLower is replaced by the byte at the same index in
// kUpper, and any other byte is kept.
std::string referenceUpper(std::string text) {
    for (char& c : text)
        if (const auto at = kLower.find(c); at != std::string::npos) c = kUpper[at];
    return text;
}

// Only the space byte is trimmed, and a text of spaces alone becomes empty. For "  ab " the kept
// range runs from index 2 to index 3, a length of 3 - 2 + 1 = 2.
std::string referenceTrim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Levenshtein distance over the full (a + 1) by (b + 1) table. Insertion, deletion and
// substitution each cost 1 and there is no transposition step, so "AB" to "BA" is 2.
int referenceDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
    return d[a.size()][b.size()];
}

// Two texts are anagrams when their sorted copies match. Equal texts also match, but the verdict
// order deals with them first.
bool referenceAnagram(std::string a, std::string b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// Applies the rules in the order that settles overlaps: nothing typed, short exact test, equal
// texts, anagram, one or two edits, then containment and finally similarity. Only the typed text
// is trimmed; the expected text keeps its spaces.
const char* referenceVerdict(const std::string& expected, const std::string& typed) {
    const std::string e = referenceUpper(expected);
    const std::string t = referenceUpper(referenceTrim(typed));
    if (t.empty()) return kVerdictNothingTyped;
    // Expected answers of three bytes or fewer get only an exact test, so "OUI" against "OU" is
    // wrong.
    if (e.size() <= 3) return e == t ? kVerdictRight : kVerdictWrong;
    const int d = referenceDistance(e, t);
    if (d == 0) return kVerdictRight;
    if (referenceAnagram(e, t)) return kVerdictAnagram;
    if (d == 1) return kVerdictOneEdit;
    if (d == 2) return kVerdictTwoEdits;
    const auto lenE = static_cast<float>(e.size());
    const auto lenT = static_cast<float>(t.size());
    // The scan under test decides containment here, so each EXPECT checks that what it reports is
    // a real substring.
    const int scan = containmentScan(e, t);
    if (scan == -2) {
        EXPECT_NE(e.find(t), std::string::npos) << "scan reported " << t << " inside " << e;
        // Expected answers of nine bytes or fewer get no closeness verdict when cut. Otherwise 14
        // of 17 bytes is 82.4 % and gives too short, while 13 of 17 is 76.5 % and gives not far.
        if (e.size() <= 9) return kVerdictWrong;
        const float p = 100.0f * lenT / lenE;
        return p > 80.0f ? kVerdictTooShort : p > 75.0f ? kVerdictNotFar : kVerdictWrong;
    }
    if (scan == 2) {
        EXPECT_NE(t.find(e), std::string::npos) << "scan reported " << e << " inside " << t;
        // x is how many bytes the typed text adds: 9 gives too long, 19 gives not far and 31 gives
        // wrong.
        const float x = lenT - lenE;
        return x > 20.0f ? kVerdictWrong : x > 10.0f ? kVerdictNotFar : kVerdictTooLong;
    }
    const float m = std::max(lenE, lenT);
    // Similarity above 80 % means the longer length is more than five times the distance, so with
    // distance 3 the longer text needs more than 15 bytes.
    return (m - static_cast<float>(d)) * 100.0f / m > 80.0f ? kVerdictSomeIdea : kVerdictWrong;
}

// Pairs drawn so that every verdict turns up: random texts over a small
// alphabet with both cases and accents, and typed texts made from the
// expected one by a few edits, a shuffle, a cut or additions around it.
class PairSource {
public:
    // A fixed seed makes every run draw the same pairs, so a failure can be repeated.
    explicit PairSource(unsigned seed) : random_(seed) {}

    std::string text(std::size_t maxLength) {
        static const std::string alphabet = "aAbB \xe9\xc9\xff\xdf\x9a\x8a-";
        // The length is drawn from 0 to maxLength inclusive, so empty texts occur.
        std::string out(pick(maxLength + 1), ' ');
        for (char& c : out) c = alphabet[pick(alphabet.size())];
        return out;
    }

    std::string typedFrom(const std::string& expected) {
        std::string typed = expected;
        // Seven strategies: an unrelated text, up to three edits, a shuffle, a suffix, random
        // padding on both sides, spaces around random capitals, or a prefix.
        switch (pick(7)) {
            case 0: return text(30);
            case 1:
                for (std::size_t n = pick(4); n > 0; --n) edit(typed);
                break;
            case 2: std::shuffle(typed.begin(), typed.end(), random_); break;
            case 3:
                if (!typed.empty()) typed = typed.substr(pick(typed.size()), std::string::npos);
                break;
            case 4: typed = text(12) + typed + text(12); break;
            // Spaces around the text and capitals inside it leave the normalised text equal to the
            // expected one.
            case 5: typed = std::string(pick(3), ' ') + flipCase(typed) + std::string(pick(3), ' '); break;
            default:
                // Resizing to a size below the original keeps a strict prefix, possibly an empty
                // one.
                if (!typed.empty()) typed.resize(pick(typed.size()));
                break;
        }
        return typed;
    }

    // Draws uniformly from 0 to bound - 1, and every caller passes a bound of at least 1.
    std::size_t pick(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }

private:
    void edit(std::string& s) {
        // text(1) may be empty, so the appended "x" makes sure one[0] exists.
        const std::string one = text(1) + "x";
        // at may equal the size, where insertion appends but deletion and replacement do nothing.
        const std::size_t at = pick(s.size() + 1);
        switch (pick(3)) {
            case 0: s.insert(at, 1, one[0]); break;
            case 1:
                if (at < s.size()) s.erase(at, 1);
                break;
            default:
                if (at < s.size()) s[at] = one[0];
                break;
        }
    }
    // Each byte is upper-cased with a chance of one half.
    std::string flipCase(std::string s) {
        for (char& c : s)
            if (pick(2) == 0) c = referenceUpper(std::string(1, c))[0];
        return s;
    }
    std::mt19937 random_;
};

TEST(AnswerEvaluationProperties, AgreesWithThePlainReference) {
    PairSource source(20261212);
    int seen[10] = {};
    const char* const all[10] = {kVerdictRight,   kVerdictWrong,    kVerdictNothingTyped, kVerdictAnagram,
                                 kVerdictOneEdit, kVerdictTwoEdits, kVerdictTooShort,     kVerdictTooLong,
                                 kVerdictNotFar,  kVerdictSomeIdea};
    for (int round = 0; round < 8000; ++round) {
        // One round in four uses an expected text of at most 4 bytes, so the short-answer rule is
        // reached often.
        const std::string expected = source.pick(4) == 0 ? source.text(4) : source.text(24);
        const std::string typed = source.typedFrom(expected);
        const char* verdict = evaluateAnswer(expected.c_str(), typed.c_str());
        // ASSERT_EQ on const char* compares pointers, so the result must be the very same
        // constant, not just the same text.
        ASSERT_EQ(verdict, referenceVerdict(expected, typed)) << '"' << expected << "\" / \"" << typed << '"';

        const std::string e = referenceUpper(expected);
        const std::string t = referenceUpper(referenceTrim(typed));
        // "BRAVO" exactly when the normalised texts are equal and something was typed.
        ASSERT_EQ(verdict == kVerdictRight, !t.empty() && e == t);
        ASSERT_EQ(sameNormalisedAnswer(expected.c_str(), typed.c_str()), e == t);
        ASSERT_EQ(normaliseTyped(typed.c_str()).view(), t);
        ASSERT_EQ(normaliseExpected(expected.c_str()).view(), e);
        // Short expected answers never get a closeness message.
        if (e.size() <= 3)
            ASSERT_TRUE(verdict == kVerdictRight || verdict == kVerdictWrong || verdict == kVerdictNothingTyped);
        // Counts which constant was returned, for the coverage check after the loop.
        for (int v = 0; v < 10; ++v) seen[v] += verdict == all[v];
    }
    // Fails if the generator never produced some verdict, so the agreement above covers every
    // branch.
    for (int v = 0; v < 10; ++v) EXPECT_GT(seen[v], 0) << "no pair gave " << all[v];
}

TEST(AnswerEvaluationProperties, EditDistanceIsAMetric) {
    PairSource source(7);
    for (int round = 0; round < 5000; ++round) {
        const std::string a = source.text(20);
        const std::string b = source.typedFrom(a);
        const std::string c = source.typedFrom(b);
        const int ab = editDistance(a, b);
        ASSERT_EQ(ab, referenceDistance(a, b)) << a << " / " << b;
        ASSERT_EQ(ab, editDistance(b, a));
        ASSERT_LE(ab, static_cast<int>(std::max(a.size(), b.size())));
        // The length difference alone needs that many insertions or deletions, which gives the
        // lower bound.
        ASSERT_GE(ab, std::abs(static_cast<int>(a.size()) - static_cast<int>(b.size())));
        ASSERT_EQ(ab == 0, a == b);
        // Triangle inequality, with b as the midpoint between a and c.
        ASSERT_LE(editDistance(a, c), ab + editDistance(b, c));
    }
}

TEST(AnswerEvaluationProperties, ScanFindsOnlyRealOccurrencesAndEveryPrefix) {
    PairSource source(99);
    for (int round = 0; round < 5000; ++round) {
        const std::string expected = source.text(16);
        const std::string typed = source.typedFrom(expected);
        const int scan = containmentScan(expected, typed);
        // Equal lengths count as the typed text being longer, which matches the 2 returned for
        // "PARIS" against "PARIS".
        const bool typedLonger = typed.size() >= expected.size();
        const std::string& shorter = typedLonger ? expected : typed;
        const std::string& longer = typedLonger ? typed : expected;
        if (scan != 0) {
            ASSERT_EQ(scan, typedLonger ? 2 : -2);
            ASSERT_NE(longer.find(shorter), std::string::npos);
        }
        // A non-empty shorter text at the very start is always found.
        if (!shorter.empty() && longer.starts_with(shorter)) ASSERT_NE(scan, 0) << shorter << " / " << longer;
    }
}

}  // namespace
}  // namespace varlo
