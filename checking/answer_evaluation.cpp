#include "checking/answer_evaluation.h"

#include <algorithm>

#include "checking/verdicts.h"

namespace varlo {
namespace {

constexpr char kSpace = ' ';
// Expected answers this short get only "?", "BRAVO" or "FAUX".
constexpr std::size_t kShortAnswerLength = 3;
// A typed text found inside an expected answer shorter than this is wrong.
constexpr std::size_t kLongAnswerLength = 10;
// Extra bytes around a contained expected answer: up to 10 "Trop long",
// up to 20 "Pas loin".
constexpr std::size_t kTooLongMargin = 10;
constexpr std::size_t kNotFarMargin = 20;
constexpr int kFoundInTyped = 2;
constexpr int kFoundInExpected = -2;

// Bytes of a text up to the terminator, never more than kMaxAnswerLength.
std::size_t boundedLength(const char* text) {
    if (text == nullptr) return 0;
    std::size_t length = 0;
    while (length < kMaxAnswerLength && text[length] != '\0') ++length;
    return length;
}

void upperCaseInPlace(AnswerText& text) {
    for (std::size_t i = 0; i < text.length; ++i)
        text.bytes[i] = static_cast<char>(upperCase1252(static_cast<unsigned char>(text.bytes[i])));
}

std::string_view cut(std::string_view text) { return text.substr(0, std::min(text.size(), kMaxAnswerLength)); }

// Same bytes the same number of times (equal once both are sorted).
bool sameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    int balance[256] = {};
    for (std::size_t i = 0; i < a.size(); ++i) {
        ++balance[static_cast<unsigned char>(a[i])];
        --balance[static_cast<unsigned char>(b[i])];
    }
    return std::all_of(std::begin(balance), std::end(balance), [](int n) { return n == 0; });
}

// Typed text found inside the longer expected answer: how much of it it covers.
const char* partOfExpected(std::size_t lenE, std::size_t lenT) {
    if (lenE < kLongAnswerLength) return kVerdictWrong;
    if (5 * lenT > 4 * lenE) return kVerdictTooShort;  // covers more than 80 %
    if (4 * lenT > 3 * lenE) return kVerdictNotFar;    // more than 75 %
    return kVerdictWrong;
}

// Expected answer found inside the typed text: how much was added around it.
const char* containsExpected(std::size_t lenE, std::size_t lenT) {
    const std::size_t extra = lenT - lenE;
    if (extra > kNotFarMargin) return kVerdictWrong;
    if (extra > kTooLongMargin) return kVerdictNotFar;
    return kVerdictTooLong;
}

const char* verdictOfNormalised(std::string_view e, std::string_view t) {
    if (t.empty()) return kVerdictNothingTyped;
    if (e.size() <= kShortAnswerLength) return e == t ? kVerdictRight : kVerdictWrong;

    const int distance = editDistance(e, t);
    if (distance == 0) return kVerdictRight;
    if (sameBytes(e, t)) return kVerdictAnagram;
    if (distance == 1) return kVerdictOneEdit;
    if (distance == 2) return kVerdictTwoEdits;

    switch (containmentScan(e, t)) {
        case kFoundInExpected: return partOfExpected(e.size(), t.size());
        case kFoundInTyped: return containsExpected(e.size(), t.size());
        default: break;
    }
    // Close when the distance is under a fifth of the longer length.
    const std::size_t longer = std::max(e.size(), t.size());
    return longer > 5 * static_cast<std::size_t>(distance) ? kVerdictSomeIdea : kVerdictWrong;
}

}  // namespace

AnswerText normaliseExpected(const char* expected) {
    AnswerText text;
    text.length = boundedLength(expected);
    std::copy_n(expected == nullptr ? "" : expected, text.length, text.bytes);
    upperCaseInPlace(text);
    return text;
}

AnswerText normaliseTyped(const char* typed) {
    std::size_t end = boundedLength(typed);
    std::size_t begin = 0;
    while (end > 0 && typed[end - 1] == kSpace) --end;
    while (begin < end && typed[begin] == kSpace) ++begin;
    AnswerText text;
    text.length = end - begin;
    std::copy_n(typed == nullptr ? "" : typed + begin, text.length, text.bytes);
    upperCaseInPlace(text);
    return text;
}

bool sameNormalisedAnswer(const char* expected, const char* typed) {
    return normaliseExpected(expected).view() == normaliseTyped(typed).view();
}

int editDistance(std::string_view a, std::string_view b) {
    a = cut(a);
    b = cut(b);
    // One row of the (len(a) + 1) x (len(b) + 1) table, overwritten in place:
    // before row[j] is replaced it holds the cell above, and `diagonal` the
    // cell above and to the left.
    unsigned row[kMaxAnswerLength + 1];
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<unsigned>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        unsigned diagonal = row[0];
        unsigned left = row[0] = static_cast<unsigned>(i);
        const char ai = a[i - 1];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const unsigned above = row[j];
            unsigned best = diagonal + (ai == b[j - 1] ? 0u : 1u);
            if (above + 1 < best) best = above + 1;
            if (left + 1 < best) best = left + 1;
            row[j] = left = best;
            diagonal = above;
        }
    }
    return static_cast<int>(row[b.size()]);
}

int containmentScan(std::string_view expected, std::string_view typed) {
    const bool typedIsLonger = typed.size() >= expected.size();
    const std::string_view s = typedIsLonger ? expected : typed;
    const std::string_view l = typedIsLonger ? typed : expected;
    const int sign = typedIsLonger ? 1 : -1;

    std::size_t i = 0;
    std::size_t j = 0;
    while (j < s.size()) {
        while (i < l.size() && l[i] != s[j]) ++i;
        if (i == l.size()) return 0;
        while (j < s.size() && i < l.size() && s[j] == l[i]) ++i, ++j;
        if (j == s.size()) return kFoundInTyped * sign;
        j = 0;  // i stays where the run stopped
    }
    return 0;
}

const char* evaluateAnswer(const char* expected, const char* typed) {
    const AnswerText e = normaliseExpected(expected);
    const AnswerText t = normaliseTyped(typed);
    return verdictOfNormalised(e.view(), t.view());
}

}  // namespace varlo
