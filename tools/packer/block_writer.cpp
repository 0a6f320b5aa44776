/*
 * Turns a QuizState into the three packed blocks of a quiz package and checks the result by
 * reading it back. packQuiz first rejects quiz state that could not be read back whole
 * (checkQuiz). It then lays out each block's decoded bytes with writeBlock0, writeBlock1 and
 * writeBlock2, and hands each block to packForPlayer. packForPlayer tries every code width and
 * picks a packing the player reads correctly. One key position runs through blocks 0, 1 and 2 in
 * that order, so each enciphered block continues the running key where the previous one stopped.
 */
#include "tools/packer/block_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "content/extra_type.h"
#include "content/lzw_unpacker.h"
#include "content/package_reader.h"
#include "tools/packer/cipher.h"
#include "tools/packer/lzw_packer.h"

namespace varlo {
namespace {

constexpr uint8_t kFieldEnd = '|';
constexpr uint8_t kUnusedByte = 0;
constexpr int kLastQuizKind = kVideoQuiz;
constexpr int kByteMax = 255;

// Counts up to the first zero byte but never past size, so a buffer with no terminator is not read
// beyond its end.
size_t textLength(const char* text, int size) { return strnlen(text, static_cast<size_t>(size)); }

void putField(std::vector<uint8_t>& out, const char* text, int size) {
    out.insert(out.end(), text, text + textLength(text, size));
    out.push_back(kFieldEnd);
}

// Checks that the quiz can be written as blocks the player reads back whole.
std::string checkQuiz(const QuizState& quiz) {
    // A field fails when it fills its whole buffer without a zero byte, or when it holds '|',
    // which would split it into two fields on reading.
    auto fieldError = [](const char* text, int size, const std::string& name) -> std::string {
        if (textLength(text, size) >= static_cast<size_t>(size))
            return name + " is not terminated within its " + std::to_string(size) + " bytes";
        if (std::memchr(text, kFieldEnd, textLength(text, size)))
            return name + " contains '|', which ends a field in the package";
        return {};
    };
    if (quiz.questionCount < 0 || quiz.questionCount > kMaxQuestions)
        return "question count " + std::to_string(quiz.questionCount) + " outside 0 to 95";
    if (quiz.answersPerQuestion != 1 && quiz.answersPerQuestion != 2)
        return "answers per question " + std::to_string(quiz.answersPerQuestion) + " is neither 1 nor 2";
    if (quiz.quizKind < kTextQuiz || quiz.quizKind > kLastQuizKind)
        return "quiz kind " + std::to_string(quiz.quizKind) + " outside 0 to 3";
    if (quiz.extraType < 0 || quiz.extraType > kByteMax)
        return "extra type " + std::to_string(quiz.extraType) + " outside 0 to 255";
    for (int colour : {quiz.backgroundRed, quiz.backgroundGreen, quiz.backgroundBlue})
        if (colour < 0 || colour > kByteMax)
            return "background colour component " + std::to_string(colour) + " outside 0 to 255";

    const std::array<std::pair<const char*, const char*>, 5> header{
        {{quiz.title, "title"},
         {quiz.author, "author"},
         {quiz.description, "description"},
         {quiz.firstAnswerCaption, "first answer caption"},
         {quiz.secondAnswerCaption, "second answer caption"}}};
    for (const auto& [text, name] : header)
        if (auto e = fieldError(text, kTextSize, name); !e.empty()) return e;
    if (auto e = fieldError(quiz.linkText, kLinkTextSize, "link"); !e.empty()) return e;
    if (auto e = fieldError(quiz.footerText, kFooterTextSize, "footer"); !e.empty()) return e;

    const QuizQuestion* question = quiz.firstQuestion;
    // Walks the linked list alongside the count. A list shorter than questionCount is reported as
    // an error, while nodes beyond the count are ignored.
    for (int number = 1; number <= quiz.questionCount; ++number, question = question->next) {
        const std::string which = "question " + std::to_string(number);
        if (!question)
            return "the quiz counts " + std::to_string(quiz.questionCount) + " questions but lists " +
                   std::to_string(number - 1);
        for (auto [text, name] :
             {std::pair{question->firstAnswer, "answer"}, std::pair{question->secondAnswer, "second answer"},
              std::pair{question->prompt, "prompt"}, std::pair{question->extraText, "extra text"}})
            if (auto e = fieldError(text, kTextSize, which + " " + name); !e.empty()) return e;
        // Score codes are indexed from 0, one per question, and are written as lines ending in CR
        // LF, so a carriage return inside a code would split it.
        const char* code = quiz.scoreCodes[number - 1];
        if (textLength(code, kTextSize) >= static_cast<size_t>(kTextSize))
            return "score code " + std::to_string(number) + " is not terminated";
        if (std::memchr(code, '\r', textLength(code, kTextSize)))
            return "score code " + std::to_string(number) + " contains a carriage return, which ends a line";
    }
    return {};
}

// Packs one block so that the player reads it back: plain, it unpacks as
// stored; enciphered, it must not (the player would then take the enciphered
// bytes as they are and keep its key position), so a packing that happens to
// unpack once enciphered is replaced by one with other code widths. When no
// packing will do, returns nothing and says why in `error`.
std::vector<uint8_t> packForPlayer(const std::vector<uint8_t>& decoded, size_t storedSize, bool encipher,
                                   size_t& keyPosition, int block, std::string& error) {
    // Tries every code width from the widest to the narrowest and keeps each one that packs;
    // widths that fail are skipped.
    std::vector<std::vector<uint8_t>> candidates;
    for (unsigned width = kMaxPackWidth; width >= kMinPackWidth; --width) {
        PackResult packing = tryPackBlock(decoded.data(), decoded.size(), width);
        if (packing.ok()) candidates.push_back(std::move(packing.packed));
    }
    // Only when no width works is a fault reported, and it is taken from the packer's default
    // attempt.
    if (candidates.empty()) {
        error = packFaultMessage(tryPackBlock(decoded.data(), decoded.size()));
        return {};
    }
    // The stable sort keeps the wider width first among packings of equal size, so ties resolve in
    // the loop's order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.size() < b.size(); });
    // A nonzero storedSize means a block of fixed size (block 0). Every candidate that fits is
    // padded with zeros to exactly that size, and the enciphering loop below skips any candidate
    // that is too big.
    if (storedSize) {
        const size_t smallest = candidates.front().size();
        if (smallest > storedSize) {
            error = "se compresse en " + std::to_string(smallest) + " octets, " +
                    std::to_string(smallest - storedSize) + " de trop pour ses " + std::to_string(storedSize) +
                    " octets ; raccourcissez le lien ou le pied de page";
            return {};
        }
        for (auto& packed : candidates)
            if (packed.size() <= storedSize) packed.resize(storedSize, 0);
    }
    // Without enciphering, the smallest packing wins.
    if (!encipher) return candidates.front();
    std::vector<uint8_t> scratch;
    for (auto& packed : candidates) {
        if (storedSize && packed.size() != storedSize) continue;
        // Enciphers with a copy of the key position, so a rejected candidate leaves keyPosition
        // untouched and only the accepted one advances it.
        size_t position = keyPosition;
        encipherBlock(packed, position);
        // A candidate is kept only when its enciphered bytes fail to unpack, so that the player
        // falls back to deciphering it.
        if (unpackBlock(packed.data(), packed.size(), scratch) != UnpackResult::kOk) {
            keyPosition = position;
            return packed;
        }
    }
    error = "chaque compression du bloc " + std::to_string(block) +
            " se lit encore une fois chiffr\xC3\xA9"
            "e ; rangez-le sans chiffrer";
    return {};
}

}  // namespace

// Block 0 is two unused bytes, then the link and footer fields. The reserve covers its largest
// size, because checkQuiz keeps each text shorter than its buffer, which leaves room for its '|'.
std::vector<uint8_t> writeBlock0(const QuizState& quiz) {
    std::vector<uint8_t> out;
    out.reserve(2 + kLinkTextSize + kFooterTextSize);
    out.push_back(kUnusedByte);
    out.push_back(kUnusedByte);
    putField(out, quiz.linkText, kLinkTextSize);
    putField(out, quiz.footerText, kFooterTextSize);
    return out;
}

std::vector<uint8_t> writeBlock1(const QuizState& quiz) {
    // The header bytes are an unused byte, the quiz kind stored one higher (kind 0 is written as
    // 1), the question count and the answers per question, each in one byte that checkQuiz keeps
    // in range.
    std::vector<uint8_t> out{kUnusedByte, static_cast<uint8_t>(quiz.quizKind + 1),
                             static_cast<uint8_t>(quiz.questionCount), static_cast<uint8_t>(quiz.answersPerQuestion)};
    for (const char* text :
         {quiz.title, quiz.author, quiz.description, quiz.firstAnswerCaption, quiz.secondAnswerCaption})
        putField(out, text, kTextSize);
    const QuizQuestion* question = quiz.firstQuestion;
    // The second answer is written only when there are two answers per question. The loop also
    // stops on a short list, which checkQuiz has already rejected.
    for (int i = 0; i < quiz.questionCount && question; ++i, question = question->next) {
        putField(out, question->firstAnswer, kTextSize);
        if (quiz.answersPerQuestion == 2) putField(out, question->secondAnswer, kTextSize);
        putField(out, question->prompt, kTextSize);
    }
    // The extra type byte comes before the extra list. extraListOf decides from it whether each
    // question adds no field, one field, or one field followed by an empty one.
    out.push_back(static_cast<uint8_t>(quiz.extraType));
    const ExtraList list = extraListOf(quiz.extraType);
    if (list != ExtraList::kNone) {
        question = quiz.firstQuestion;
        for (int i = 0; i < quiz.questionCount && question; ++i, question = question->next) {
            putField(out, question->extraText, kTextSize);
            if (list == ExtraList::kTwoFields) out.push_back(kFieldEnd);  // the field the player drops
        }
    }
    // The background colour closes the block, in red, green, blue order.
    out.push_back(static_cast<uint8_t>(quiz.backgroundRed));
    out.push_back(static_cast<uint8_t>(quiz.backgroundGreen));
    out.push_back(static_cast<uint8_t>(quiz.backgroundBlue));
    return out;
}

std::vector<uint8_t> writeBlock2(const QuizState& quiz) {
    std::vector<uint8_t> out;
    // Writes one CR LF line per question, at most kScoreCodeLines lines; a negative count writes
    // none.
    for (int i = 0; i < std::clamp(quiz.questionCount, 0, kScoreCodeLines); ++i) {
        const char* code = quiz.scoreCodes[i];
        out.insert(out.end(), code, code + textLength(code, kTextSize));
        out.push_back('\r');
        out.push_back('\n');
    }
    return out;
}

PackedQuiz packQuiz(const QuizState& quiz, bool encipher, std::string& error) {
    error = checkQuiz(quiz);
    if (!error.empty()) return {};
    std::array<std::vector<uint8_t>, 3> decoded{writeBlock0(quiz), writeBlock1(quiz), writeBlock2(quiz)};
    // A packed block always decodes to one byte at least; with no question
    // the player reads nothing of block 2, so it holds an empty line.
    if (decoded[2].empty()) decoded[2] = {'\r', '\n'};

    PackedQuiz packed;
    std::array<std::vector<uint8_t>*, 3> out{&packed.block0, &packed.block1, &packed.block2};
    // This position is shared across blocks: block 1's enciphering starts where block 0 left the
    // key, and block 2's starts where block 1 left it.
    size_t keyPosition = 0;
    for (int block = 0; block < 3; ++block) {
        std::string reason;
        *out[block] = packForPlayer(decoded[block], block == 0 ? kStoredBlock0Size : 0, encipher, keyPosition, block,
                                    reason);
        // packForPlayer sets a reason only when it fails, so an empty reason means the block
        // packed.
        if (!reason.empty()) {
            error = "bloc " + std::to_string(block) + " : " + reason;
            return {};
        }
    }

    // Read the package back as the player will.
    auto check = std::make_unique<QuizState>();
    // Reading the blocks with the player's reader catches any layout that the packer accepts but
    // the reader rejects; failedBlock tells which block failed.
    const PackageReadResult read = readQuizPackage(*check, packed.block0, packed.block1, packed.block2);
    if (!read.ok()) {
        error = "le bloc " + std::to_string(read.failedBlock) + " ne se relit pas";
        return {};
    }
    return packed;
}

}  // namespace varlo
