// Any bytes as a decoded block, given to the parsers of blocks 0, 1 and 2 in
// turn: a block is read whole or refused, never past its end (ASan), and the
// record it leaves is one the rest of the player can walk.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "content/package_reader.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

bool terminated(const char* text, size_t size) { return strnlen(text, size) < size; }

void checkRecord(const varlo::QuizState& quiz) {
    using namespace varlo;
    check(quiz.questionCount >= 0 && quiz.questionCount <= kMaxQuestions);
    check(quiz.answersPerQuestion == 1 || quiz.answersPerQuestion == 2);
    check(terminated(quiz.linkText, kLinkTextSize) && terminated(quiz.footerText, kFooterTextSize));
    check(terminated(quiz.title, kTextSize) && terminated(quiz.secondAnswerCaption, kTextSize));
    int listed = 0;
    for (const QuizQuestion* q = quiz.firstQuestion; q; q = q->next, ++listed) {
        check(terminated(q->firstAnswer, kTextSize) && terminated(q->extraText, kTextSize));
        check(q->next ? q->next->previous == q : quiz.lastQuestion == q);
    }
    check(listed == quiz.questionCount || (listed == 0 && quiz.questionCount == 2));  // 2: the unloaded default
    for (int line = 0; line < kScoreCodeLines; ++line) check(terminated(quiz.scoreCodes[line], kTextSize));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto quiz = std::make_unique<varlo::QuizState>();
    const std::span<const uint8_t> block(data, size);
    varlo::parseBlock0(*quiz, block);
    varlo::parseBlock1(*quiz, block);
    varlo::parseBlock2(*quiz, block);
    checkRecord(*quiz);

    // The same bytes as all three stored blocks, through unpacking and deciphering.
    auto loaded = std::make_unique<varlo::QuizState>();
    const std::vector<uint8_t> stored(data, data + size);
    const varlo::PackageReadResult result = varlo::readQuizPackage(*loaded, stored, stored, stored);
    if (!result.ok()) check(loaded->questionCount == 0 && loaded->firstQuestion == nullptr);
    check(result.keyPosition < varlo::kPackageKeyLength);
    checkRecord(*loaded);
    return 0;
}
