#pragma once
// Reading the quiz package into the quiz record, without the platform: the
// running XOR key, unpacking each block as stored or else deciphered, and the
// parsing of the three decoded blocks.
//
// Decoded block 0: two unused bytes, linkText '|', footerText '|'.
// Decoded block 1: an unused byte, quizKind + 1, questionCount,
//   answersPerQuestion, then '|'-terminated fields: title, author,
//   description, firstAnswerCaption, secondAnswerCaption; per question
//   firstAnswer, secondAnswer (only with two answers), prompt; then the
//   extraType byte, the extra list, and red, green, blue of the background.
// Decoded block 2: one score-code line per question, each ended by CR LF.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "content/lzw_unpacker.h"
#include "content/quiz_model.h"

namespace varlo {

// Size of block 0 as every quiz executable stores it.
inline constexpr size_t kStoredBlock0Size = 70;

// The deciphering key; its period is its length.
inline constexpr char kPackageKey[] = "Lsnmuw eey hjdghqekvq";
inline constexpr size_t kPackageKeyLength = sizeof kPackageKey - 1;

// XORs every byte from index 1 on with the key byte at `keyPosition`,
// advancing and wrapping the position. Byte 0 is never changed.
void decipherBlock(std::vector<uint8_t>& packed, size_t& keyPosition);

using BlockUnpacker = UnpackResult (*)(const uint8_t* packed, size_t length, std::vector<uint8_t>& out);

// Unpacks `packed` as stored; when that fails, deciphers it in place from
// `keyPosition` (which moves on) and unpacks again. Returns the last unpack
// result; `deciphered` says whether the key was used. Counts unpacks that ran
// out of memory in `allocationFailures`.
UnpackResult unpackStoredBlock(std::vector<uint8_t>& packed, size_t& keyPosition, std::vector<uint8_t>& decoded,
                               bool& deciphered, int& allocationFailures, BlockUnpacker unpack = unpackBlock);

// The parts of a decoded block that a refusal names.
enum class BlockField {
    kNone,
    kLeadingBytes,  // block 0's two unused bytes; block 1's unused byte, kind, count and answers
    kQuestionCount,
    kAnswersPerQuestion,
    kLinkText,
    kFooterText,
    kTitle,
    kAuthor,
    kDescription,
    kFirstAnswerCaption,
    kSecondAnswerCaption,
    kFirstAnswer,
    kSecondAnswer,
    kPrompt,
    kExtraType,
    kExtraText,
    kDroppedExtraField,  // the second field of extraType 3 and 6, read and dropped
    kBackgroundColour,
    kScoreCode,
};

// What is wrong with that part.
enum class BlockFault {
    kNone,
    kTooLong,       // longer than the text that holds it: more than `limit` bytes
    kUnterminated,  // no '|' before the end of the block
    kMissing,       // the block ends before it
    kOutOfRange,    // `value` is not one the record holds (at most `limit`)
};

// Why a block parser refused a block; a default result means accepted.
struct BlockParseResult {
    BlockFault fault = BlockFault::kNone;
    BlockField field = BlockField::kNone;
    int question = 0;   // the question (or score-code line) the field belongs to, from 1; 0 for the others
    int limit = 0;      // TooLong: the most bytes the field holds; OutOfRange: the largest value
    int value = 0;      // OutOfRange: the value found
    size_t offset = 0;  // where the field starts in the decoded block

    bool ok() const { return fault == BlockFault::kNone; }
    explicit operator bool() const { return ok(); }
};

// Parse one decoded block into the record. Each refuses a malformed block,
// saying where, and leaves the record exactly as it was then: a field or line
// longer than the text that holds it, a field without its '|' before the end,
// more than 95 questions, an answersPerQuestion other than 1 or 2, or a block
// ending before its last byte. parseBlock2 uses the questionCount in place.
BlockParseResult parseBlock0(QuizState& quiz, std::span<const uint8_t> decoded);
BlockParseResult parseBlock1(QuizState& quiz, std::span<const uint8_t> decoded);
BlockParseResult parseBlock2(QuizState& quiz, std::span<const uint8_t> decoded);

enum class PackageFault {
    kNone,
    kUnreadable,  // did not unpack, as stored or deciphered
    kMalformed,   // unpacked, but refused by the parser
};

struct PackageReadResult {
    int failedBlock = -1;  // 0, 1 or 2; -1 when the whole package loaded
    PackageFault fault = PackageFault::kNone;
    UnpackResult unpackResult = UnpackResult::kOk;  // last unpack result of the failed block
    BlockParseResult refusal;                       // why a Malformed block was refused
    int blocksLoaded = 0;                           // blocks parsed into the record, in order
    int allocationFailures = 0;                     // unpacks that ran out of memory
    size_t keyPosition = 0;                         // where the running key stopped

    bool ok() const { return failedBlock < 0; }
    bool block1Loaded() const { return blocksLoaded >= 2; }
};

// Loads the three packed blocks, in order, into `quiz`. The key position
// starts at 0 and runs on from block to block; a block that unpacks as stored
// does not move it. At the first block that cannot be unpacked or is
// malformed, loading stops: questionCount becomes 0, the question list is
// emptied, packageRefused is set, and what earlier blocks filled in stays. The blocks are taken by
// value because deciphering changes them.
PackageReadResult readQuizPackage(QuizState& quiz, std::vector<uint8_t> block0, std::vector<uint8_t> block1,
                                  std::vector<uint8_t> block2, BlockUnpacker unpack = unpackBlock);

}  // namespace varlo
