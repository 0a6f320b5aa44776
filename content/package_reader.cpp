#include "content/package_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "content/extra_type.h"

namespace varlo {
namespace {

constexpr uint8_t kFieldEnd = '|';
constexpr uint8_t kLineEnd = '\r';
constexpr size_t kBlock0FirstField = 2;
constexpr size_t kKindOffset = 1;  // block 1's bytes before its fields
constexpr size_t kQuestionCountOffset = 2;
constexpr size_t kAnswersOffset = 3;
constexpr size_t kBlock1FirstField = 4;
constexpr int kHeaderFields = 5;
constexpr int kBlockCount = 3;

// Walks a decoded block. Every read checks the end of the data first: a
// malformed block is refused, never read past (the player's own guard). A
// read that fails keeps the reason, for the parser to return.
class BlockCursor {
public:
    BlockCursor(std::span<const uint8_t> data, size_t position) : data_(data), position_(position) {}

    bool readByte(uint8_t& value, BlockField field) {
        if (position_ >= data_.size()) return refuse(BlockFault::kMissing, field, 0);
        value = data_[position_++];
        return true;
    }

    // A field runs up to the next '|', which is skipped; it must fit a text of
    // `capacity` bytes with its terminator.
    bool readField(std::string_view& field, int capacity, BlockField which, int question = 0) {
        if (position_ >= data_.size()) return refuse(BlockFault::kMissing, which, question);
        const auto begin = data_.begin() + static_cast<std::ptrdiff_t>(position_);
        const auto end = std::find(begin, data_.end(), kFieldEnd);
        if (end == data_.end()) return refuse(BlockFault::kUnterminated, which, question);
        const size_t length = static_cast<size_t>(end - begin);
        if (length > static_cast<size_t>(capacity - 1))
            return refuse(BlockFault::kTooLong, which, question, capacity - 1);
        field = std::string_view(reinterpret_cast<const char*>(data_.data()) + position_, length);
        position_ += length + 1;
        return true;
    }

    // A line runs up to the next CR or the end of the data; the CR and the byte
    // after it are skipped. Past the end, lines are empty.
    bool readLine(std::string_view& line, int capacity, BlockField which, int number) {
        line = {};
        if (position_ >= data_.size()) return true;
        const auto begin = data_.begin() + static_cast<std::ptrdiff_t>(position_);
        const auto end = std::find(begin, data_.end(), kLineEnd);
        const size_t length = static_cast<size_t>(end - begin);
        if (length > static_cast<size_t>(capacity - 1))
            return refuse(BlockFault::kTooLong, which, number, capacity - 1);
        line = std::string_view(reinterpret_cast<const char*>(data_.data()) + position_, length);
        position_ += length + 2;
        return true;
    }

    const BlockParseResult& refusal() const { return refusal_; }

private:
    bool refuse(BlockFault fault, BlockField field, int question, int limit = 0) {
        refusal_ = BlockParseResult{fault, field, question, limit, 0, position_};
        return false;
    }

    std::span<const uint8_t> data_;
    size_t position_;
    BlockParseResult refusal_;
};

BlockParseResult outOfRange(BlockField field, int value, int limit, size_t offset) {
    return BlockParseResult{BlockFault::kOutOfRange, field, 0, limit, value, offset};
}

BlockParseResult blockTooShort(size_t size) {
    return BlockParseResult{BlockFault::kMissing, BlockField::kLeadingBytes, 0, 0, 0, size};
}

// Copies a field's bytes and terminates them; the field is known to fit.
void storeText(char* destination, std::string_view text) {
    if (!text.empty()) std::memcpy(destination, text.data(), text.size());
    destination[text.size()] = '\0';
}

struct QuestionTexts {
    std::string_view firstAnswer, secondAnswer, prompt, extraText;
};

// Refusing the package leaves no question list longer than the count, so
// nothing later walks questions the record does not announce.
void refusePackage(QuizState& quiz) {
    quiz.questionCount = 0;
    quiz.packageRefused = 1;
    freeQuestions(quiz);
}

}  // namespace

void decipherBlock(std::vector<uint8_t>& packed, size_t& keyPosition) {
    for (size_t i = 1; i < packed.size(); ++i) {
        packed[i] = static_cast<uint8_t>(packed[i] ^ static_cast<uint8_t>(kPackageKey[keyPosition]));
        if (++keyPosition >= kPackageKeyLength) keyPosition = 0;
    }
}

UnpackResult unpackStoredBlock(std::vector<uint8_t>& packed, size_t& keyPosition, std::vector<uint8_t>& decoded,
                               bool& deciphered, int& allocationFailures, BlockUnpacker unpack) {
    deciphered = false;
    UnpackResult result = unpack(packed.data(), packed.size(), decoded);
    if (result == UnpackResult::kOutOfMemory) ++allocationFailures;
    if (result == UnpackResult::kOk) return result;
    decipherBlock(packed, keyPosition);
    deciphered = true;
    result = unpack(packed.data(), packed.size(), decoded);
    if (result == UnpackResult::kOutOfMemory) ++allocationFailures;
    return result;
}

BlockParseResult parseBlock0(QuizState& quiz, std::span<const uint8_t> decoded) {
    // The two texts must fit linkText and footerText; a longer one is refused
    // rather than spilled into the next field.
    if (decoded.size() < kBlock0FirstField) return blockTooShort(decoded.size());
    BlockCursor cursor(decoded, kBlock0FirstField);
    std::string_view link, footer;
    if (!cursor.readField(link, kLinkTextSize, BlockField::kLinkText) ||
        !cursor.readField(footer, kFooterTextSize, BlockField::kFooterText))
        return cursor.refusal();
    storeText(quiz.linkText, link);
    storeText(quiz.footerText, footer);
    return {};
}

BlockParseResult parseBlock1(QuizState& quiz, std::span<const uint8_t> decoded) {
    // Everything is read and checked first and only then stored, so a refused
    // block leaves the record as it was.
    if (decoded.size() < kBlock1FirstField) return blockTooShort(decoded.size());
    const int storedKind = decoded[kKindOffset];
    const int questionCount = decoded[kQuestionCountOffset];
    const int answersPerQuestion = decoded[kAnswersOffset];
    if (questionCount > kMaxQuestions)
        return outOfRange(BlockField::kQuestionCount, questionCount, kMaxQuestions, kQuestionCountOffset);
    if (answersPerQuestion != 1 && answersPerQuestion != 2)
        return outOfRange(BlockField::kAnswersPerQuestion, answersPerQuestion, 2, kAnswersOffset);

    BlockCursor cursor(decoded, kBlock1FirstField);
    constexpr std::array<BlockField, kHeaderFields> kHeaderNames{
        BlockField::kTitle, BlockField::kAuthor, BlockField::kDescription, BlockField::kFirstAnswerCaption,
        BlockField::kSecondAnswerCaption};
    std::array<std::string_view, kHeaderFields> header;
    for (int i = 0; i < kHeaderFields; ++i)
        if (!cursor.readField(header[i], kTextSize, kHeaderNames[i])) return cursor.refusal();

    std::array<QuestionTexts, kMaxQuestions> questions{};
    for (int i = 0; i < questionCount; ++i) {
        QuestionTexts& q = questions[i];
        const int number = i + 1;
        if (!cursor.readField(q.firstAnswer, kTextSize, BlockField::kFirstAnswer, number) ||
            (answersPerQuestion == 2 &&
             !cursor.readField(q.secondAnswer, kTextSize, BlockField::kSecondAnswer, number)) ||
            !cursor.readField(q.prompt, kTextSize, BlockField::kPrompt, number))
            return cursor.refusal();
    }

    uint8_t extraType = 0;
    if (!cursor.readByte(extraType, BlockField::kExtraType)) return cursor.refusal();
    const ExtraList list = extraListOf(extraType);
    for (int i = 0; i < questionCount && list != ExtraList::kNone; ++i) {
        std::string_view dropped;
        if (!cursor.readField(questions[i].extraText, kTextSize, BlockField::kExtraText, i + 1) ||
            (list == ExtraList::kTwoFields &&
             !cursor.readField(dropped, kTextSize, BlockField::kDroppedExtraField, i + 1)))
            return cursor.refusal();
    }

    std::array<uint8_t, 3> colour{};
    for (auto& component : colour)
        if (!cursor.readByte(component, BlockField::kBackgroundColour)) return cursor.refusal();

    quiz.quizKind = storedKind - 1;
    quiz.questionCount = questionCount;
    quiz.answersPerQuestion = answersPerQuestion;
    storeText(quiz.title, header[0]);
    storeText(quiz.author, header[1]);
    storeText(quiz.description, header[2]);
    storeText(quiz.firstAnswerCaption, header[3]);
    storeText(quiz.secondAnswerCaption, header[4]);
    freeQuestions(quiz);
    for (int i = 0; i < questionCount; ++i) {
        // Texts of 259 bytes at most, so appendQuestion keeps them whole.
        std::array<char, kTextSize> first{}, second{}, prompt{};
        storeText(first.data(), questions[i].firstAnswer);
        storeText(second.data(), questions[i].secondAnswer);
        storeText(prompt.data(), questions[i].prompt);
        QuizQuestion& question = appendQuestion(quiz, first.data(), second.data(), prompt.data());
        storeText(question.extraText, questions[i].extraText);
    }
    quiz.extraType = extraType;
    quiz.backgroundRed = colour[0];
    quiz.backgroundGreen = colour[1];
    quiz.backgroundBlue = colour[2];
    return {};
}

BlockParseResult parseBlock2(QuizState& quiz, std::span<const uint8_t> decoded) {
    const int lineCount = std::clamp(quiz.questionCount, 0, kScoreCodeLines);
    std::array<std::string_view, kScoreCodeLines> lines{};
    BlockCursor cursor(decoded, 0);
    for (int i = 0; i < lineCount; ++i)
        if (!cursor.readLine(lines[i], kTextSize, BlockField::kScoreCode, i + 1)) return cursor.refusal();
    // Line k (from 1) is the code for k solved questions, kept in scoreCodes[k - 1].
    for (int i = 0; i < lineCount; ++i) storeText(quiz.scoreCodes[i], lines[i]);
    return {};
}

PackageReadResult readQuizPackage(QuizState& quiz, std::vector<uint8_t> block0, std::vector<uint8_t> block1,
                                  std::vector<uint8_t> block2, BlockUnpacker unpack) {
    using Parser = BlockParseResult (*)(QuizState&, std::span<const uint8_t>);
    const std::array<std::vector<uint8_t>*, kBlockCount> blocks{&block0, &block1, &block2};
    const std::array<Parser, kBlockCount> parsers{parseBlock0, parseBlock1, parseBlock2};

    PackageReadResult result;
    size_t keyPosition = 0;  // set only here: it runs on from block to block
    std::vector<uint8_t> decoded;
    for (int block = 0; block < kBlockCount; ++block) {
        bool deciphered = false;
        const UnpackResult unpacked = unpackStoredBlock(*blocks[block], keyPosition, decoded, deciphered,
                                                        result.allocationFailures, unpack);
        result.keyPosition = keyPosition;
        if (unpacked != UnpackResult::kOk) {
            result.failedBlock = block;
            result.fault = PackageFault::kUnreadable;
            result.unpackResult = unpacked;
            refusePackage(quiz);
            return result;
        }
        if (BlockParseResult parsed = parsers[block](quiz, decoded); !parsed) {
            result.failedBlock = block;
            result.fault = PackageFault::kMalformed;
            result.refusal = parsed;
            refusePackage(quiz);
            return result;
        }
        result.blocksLoaded = block + 1;
    }
    return result;
}

}  // namespace varlo
