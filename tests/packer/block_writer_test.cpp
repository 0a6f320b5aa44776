/*
 * Checks that the packer turns a quiz in memory into its three blocks. sampleQuiz builds a quiz
 * the way the builder would. One test pins the exact bytes of each block writer. Another
 * round-trips packQuiz output through readQuizPackage, with and without enciphering. The last two
 * check that packQuiz refuses oversized or invalid quizzes with a readable error and empty blocks.
 */
#include "tools/packer/block_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "content/lzw_unpacker.h"
#include "content/package_reader.h"
#include "support/same_quiz.h"

namespace varlo {
namespace {

using namespace std::string_literals;

std::string textOf(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A quiz in memory as the builder would make it.
std::unique_ptr<QuizState> sampleQuiz(int questions, int answersPerQuestion, int extraType) {
    auto quiz = std::make_unique<QuizState>();
    quiz->quizKind = kSoundQuiz;
    quiz->questionCount = questions;
    quiz->answersPerQuestion = answersPerQuestion;
    quiz->extraType = extraType;
    copyText(quiz->title, kTextSize, "Chansons d'\xe9t\xe9");
    copyText(quiz->author, kTextSize, "Moi");
    copyText(quiz->description, kTextSize, "Trouvez l'artiste");
    copyText(quiz->firstAnswerCaption, kTextSize, "Artiste");
    copyText(quiz->secondAnswerCaption, kTextSize, "Titre");
    copyText(quiz->linkText, kLinkTextSize, "www.exemple.fr");
    copyText(quiz->footerText, kFooterTextSize, "Amusez-vous bien");
    quiz->backgroundRed = 200;
    quiz->backgroundGreen = 10;
    quiz->backgroundBlue = 0;
    for (int i = 1; i <= questions; ++i) {
        const std::string n = std::to_string(i);
        QuizQuestion& q = appendQuestion(*quiz, ("artiste " + n).c_str(),
                                         answersPerQuestion == 2 ? ("titre " + n).c_str() : "",
                                         ("Question num\xe9ro " + n).c_str());
        // Extra text is filled only for extra types 1 to 4, 6 and 7, so the case with type 9
        // carries none.
        if (extraType != 0 && extraType != 5 && extraType <= 7)
            copyText(q.extraText, kTextSize, ("bravo " + n).c_str());
        // Score codes are indexed from zero, so question i writes slot i - 1.
        copyText(quiz->scoreCodes[i - 1], kTextSize, ("code " + n).c_str());
    }
    return quiz;
}

TEST(BlockWriter, DecodedBlocksByteForByte) {
    auto quiz = sampleQuiz(2, 2, 3);
    // The s suffix keeps the two leading zero bytes, which a plain C string would end at.
    EXPECT_EQ(textOf(writeBlock0(*quiz)), "\x00\x00"
                                          "www.exemple.fr|Amusez-vous bien|"s);
    // Every text field ends in '|'. The extra type byte follows the questions, with an empty field
    // after each extra text. The colours close the block: 200 is 0xc8 and 10 is 0x0a.
    EXPECT_EQ(textOf(writeBlock1(*quiz)),
              "\x00\x03\x02\x02"s + "Chansons d'\xe9t\xe9|Moi|Trouvez l'artiste|Artiste|Titre|" +
                  "artiste 1|titre 1|Question num\xe9ro 1|artiste 2|titre 2|Question num\xe9ro 2|" + "\x03" +
                  "bravo 1||bravo 2||" + "\xc8\x0a\x00"s);
    // Each score code ends with CRLF, including the last.
    EXPECT_EQ(textOf(writeBlock2(*quiz)), "code 1\r\ncode 2\r\n");
}

TEST(BlockWriter, PackedQuizReadsBackAsWritten) {
    struct Case {
        int questions, answers, extraType;
    };
    // The cases cover zero questions, 95 questions (96 is refused below), both answer counts and
    // an extra type above 7.
    for (const Case c :
         {Case{2, 1, 0}, Case{2, 2, 3}, Case{7, 1, 5}, Case{0, 1, 2}, Case{95, 2, 7}, Case{95, 1, 6}, Case{1, 2, 9}}) {
        for (bool encipher : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.questions << " questions, " << c.answers << " answers, extra "
                                              << c.extraType << (encipher ? ", enciphered" : ""));
            auto written = sampleQuiz(c.questions, c.answers, c.extraType);
            // The error starts non-empty so the assertion proves that a successful pack clears it.
            std::string error = "stale";
            const PackedQuiz packed = packQuiz(*written, encipher, error);
            ASSERT_EQ(error, "");
            // Block 0 always comes out at its fixed stored size.
            EXPECT_EQ(packed.block0.size(), kStoredBlock0Size);

            std::vector<uint8_t> scratch;
            // Plain blocks must unpack as they are, while enciphered ones must not.
            for (const auto* block : {&packed.block0, &packed.block1, &packed.block2})
                EXPECT_EQ(unpackBlock(block->data(), block->size(), scratch) == UnpackResult::kOk, !encipher);

            auto read = std::make_unique<QuizState>();
            const PackageReadResult result = readQuizPackage(*read, packed.block0, packed.block1, packed.block2);
            ASSERT_TRUE(result.ok());
            if (encipher) {
                // Three bytes of the combined blocks are left out of the count. For example, 103
                // bytes in all gives a key position of 100 % kPackageKeyLength.
                const size_t enciphered = packed.block0.size() + packed.block1.size() + packed.block2.size() - 3;
                EXPECT_EQ(result.keyPosition, enciphered % kPackageKeyLength);
            }
            testing::expectSameQuiz(*read, *written);
        }
    }
}

TEST(BlockWriter, LongLinkAndFooterSayHowMuchTooLong) {
    auto quiz = sampleQuiz(1, 1, 0);
    copyText(quiz->linkText, kLinkTextSize, "http://w.xyz/a?b=c&d=e#f");
    copyText(quiz->footerText, kFooterTextSize, "0123456789!\"#$%&'()*+,-./:;<=>?@ABCDEFGHIJ");
    std::string error;
    const PackedQuiz packed = packQuiz(*quiz, false, error);
    EXPECT_TRUE(packed.block0.empty());
    // The two numbers come from the error text: excess must be the packed size minus the 70 bytes
    // block 0 holds, and it must be positive.
    int packedSize = 0, excess = 0;
    ASSERT_EQ(std::sscanf(error.c_str(), "bloc 0 : se compresse en %d octets, %d de trop pour ses 70 octets",
                          &packedSize, &excess),
              2)
        << error;
    EXPECT_EQ(excess, packedSize - 70);
    EXPECT_GT(excess, 0);
}

TEST(BlockWriter, QuizzesThePlayerCannotHoldAreRefused) {
    struct Case {
        const char* name;
        void (*spoil)(QuizState&);
        const char* message;
    };
    // Each case spoils one field of a valid two-question quiz and names a substring the error must
    // contain.
    const Case cases[] = {
        {"bar in a field", [](QuizState& q) { copyText(q.title, kTextSize, "a|b"); }, "title contains '|'"},
        {"bar in an answer", [](QuizState& q) { copyText(q.firstQuestion->firstAnswer, kTextSize, "|"); },
         "question 1 answer"},
        {"carriage return in a score code", [](QuizState& q) { copyText(q.scoreCodes[1], kTextSize, "a\rb"); },
         "score code 2"},
        {"more questions than listed", [](QuizState& q) { q.questionCount = 3; }, "lists 2"},
        {"96 questions", [](QuizState& q) { q.questionCount = 96; }, "outside 0 to 95"},
        {"three answers", [](QuizState& q) { q.answersPerQuestion = 3; }, "neither 1 nor 2"},
        {"colour above 255", [](QuizState& q) { q.backgroundBlue = 256; }, "colour"},
        {"unknown kind", [](QuizState& q) { q.quizKind = 4; }, "quiz kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto quiz = sampleQuiz(2, 1, 0);
        c.spoil(*quiz);
        std::string error;
        // Packing is enciphered here, and the refusal must still leave block 1 empty.
        const PackedQuiz packed = packQuiz(*quiz, true, error);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(packed.block1.empty());
    }
}

}  // namespace
}  // namespace varlo
