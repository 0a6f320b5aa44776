/*
 * Tests the quiz package reader, from decoded block contents up to whole stored packages.
 * parseBlock0, parseBlock1 and parseBlock2 each read one decoded block into a QuizState: block 0
 * holds the link and footer texts, block 1 the header, questions, extra texts and background
 * colour, and block 2 one score code line per question. A refused block reports its field,
 * question and fault and leaves the state as it was. readQuizPackage takes the three packed blocks
 * in order and tries each first as stored, then deciphered with one running key shared across the
 * blocks. It unpacks through unpackBlock or a supplied function and stops at the first block that
 * fails.
 */
#include "content/package_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "content/code_stream.h"

namespace varlo {
namespace {

using namespace std::string_literals;
using testing::bytesOf;
using testing::packLiterals;

// Decoded blocks of a small two-question quiz.
const std::string kBlock0 = "\x00\x00"
                            "www.varlo.fr|Bonne chance !|ignored"s;
// Title, author, description and the two answer captions, each closed by a bar.
const std::string kHeader = "Titre|Auteur|Une description|Nom|Pr\xe9nom|"s;
// Layout the tests trace: a zero byte, a kind byte, question count 2 and answers per question 1,
// the header, then each question's answer and prompt. Extra type 2 follows with one text per
// question, then three colour bytes, then bytes the parser leaves unread.
const std::string kBlock1 = "\x00\x02\x02\x01"s + kHeader + "rouge|Couleur ?|bleu|Ciel ?|" + "\x02" + "Bravo|Encore|" +
                            "\x10\x20\x30" + "rest";
// One CR LF line per question, read as the score codes.
const std::string kBlock2 = "un sur deux\r\ndeux sur deux\r\n"s;

// Views the string's bytes, zeros included, as the unsigned span the parsers take; the string must
// outlive the span.
std::span<const uint8_t> span(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Each default checked by expectUntouched is replaced by a successful block 1 parse, so a refusal
// that wrote the title, the list or the colour fails the check.
struct PackageReader : ::testing::Test {
    std::unique_ptr<QuizState> quizHolder = std::make_unique<QuizState>();
    QuizState& quiz = *quizHolder;

    void expectUntouched() const {
        EXPECT_STREQ(quiz.title, "nom du varlo");
        EXPECT_EQ(quiz.firstQuestion, nullptr);
        EXPECT_EQ(quiz.backgroundRed, 90);
    }
};

// The two leading bytes are skipped, and text after the footer's bar is never stored.
TEST_F(PackageReader, Block0TextsAndTheRestIgnored) {
    ASSERT_TRUE(parseBlock0(quiz, span(kBlock0)));
    EXPECT_STREQ(quiz.linkText, "www.varlo.fr");
    EXPECT_STREQ(quiz.footerText, "Bonne chance !");
}

// Count 2 with one answer each reads two answer-and-prompt pairs and leaves secondAnswer empty.
// Extra type 2 then takes one text per question, and the next three bytes, 0x10 0x20 0x30, become
// red, green and blue.
TEST_F(PackageReader, Block1WithOneAnswerPerQuestion) {
    ASSERT_TRUE(parseBlock1(quiz, span(kBlock1)));
    EXPECT_EQ(quiz.quizKind, kPictureQuiz);
    EXPECT_EQ(quiz.questionCount, 2);
    EXPECT_EQ(quiz.answersPerQuestion, 1);
    EXPECT_STREQ(quiz.title, "Titre");
    EXPECT_STREQ(quiz.author, "Auteur");
    EXPECT_STREQ(quiz.description, "Une description");
    EXPECT_STREQ(quiz.firstAnswerCaption, "Nom");
    EXPECT_STREQ(quiz.secondAnswerCaption, "Pr\xe9nom");
    const QuizQuestion* q1 = questionByNumber(quiz, 1);
    const QuizQuestion* q2 = questionByNumber(quiz, 2);
    ASSERT_NE(q1, q2);
    EXPECT_STREQ(q1->firstAnswer, "rouge");
    EXPECT_STREQ(q1->secondAnswer, "");
    EXPECT_STREQ(q1->prompt, "Couleur ?");
    EXPECT_STREQ(q1->extraText, "Bravo");
    EXPECT_STREQ(q2->firstAnswer, "bleu");
    EXPECT_STREQ(q2->extraText, "Encore");
    EXPECT_EQ(quiz.lastQuestion, q2);
    EXPECT_EQ(quiz.extraType, 2);
    EXPECT_EQ(quiz.backgroundRed, 0x10);
    EXPECT_EQ(quiz.backgroundGreen, 0x20);
    EXPECT_EQ(quiz.backgroundBlue, 0x30);
}

// With two answers per question, each question reads both answers before its prompt. Extra type 0
// has no list, so the colour bytes follow it directly.
TEST_F(PackageReader, Block1WithTwoAnswersPerQuestion) {
    const std::string block = "\x00\x01\x01\x02"s + kHeader + "Hugo|Victor|Qui ?|" + "\x00"s + "\x01\x02\x03";
    ASSERT_TRUE(parseBlock1(quiz, span(block)));
    EXPECT_EQ(quiz.quizKind, kTextQuiz);
    ASSERT_NE(quiz.firstQuestion, nullptr);
    EXPECT_STREQ(quiz.firstQuestion->firstAnswer, "Hugo");
    EXPECT_STREQ(quiz.firstQuestion->secondAnswer, "Victor");
    EXPECT_STREQ(quiz.firstQuestion->prompt, "Qui ?");
    EXPECT_STREQ(quiz.firstQuestion->extraText, "");
    EXPECT_EQ(quiz.backgroundBlue, 3);
}

// Types 3 and 6 read two texts per question and keep only the first, whatever the second holds,
// even nothing. Type 7 reads one per question, and 0, 5 and 200 read none. Red 7 and blue 9 in
// every case show that the list was consumed to its exact end.
TEST_F(PackageReader, ExtraListShapes) {
    struct Case {
        int extraType;
        std::string list;
        const char* firstExtra;
        const char* secondExtra;
    };
    const Case cases[] = {
        {3, "un|lache|deux|lache|", "un", "deux"},  // first and third kept, colours after the fourth
        {6, "un||deux|x|", "un", "deux"},
        {7, "un|deux|", "un", "deux"},
        {5, "", "", ""},  // colours follow the extraType byte
        {0, "", "", ""},
        {200, "", "", ""},  // above 7: no list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extraType);
        QuizState local;
        const std::string block = "\x00\x02\x02\x01"s + kHeader + "a|p|b|q|" + static_cast<char>(c.extraType) + c.list +
                                  "\x07\x08\x09";
        ASSERT_TRUE(parseBlock1(local, span(block)));
        EXPECT_EQ(local.extraType, c.extraType);
        EXPECT_STREQ(questionByNumber(local, 1)->extraText, c.firstExtra);
        EXPECT_STREQ(questionByNumber(local, 2)->extraText, c.secondExtra);
        EXPECT_EQ(local.backgroundRed, 7);
        EXPECT_EQ(local.backgroundBlue, 9);
    }
}

// With count 0 no question is read, and extra type 4 is followed at once by the colours. Block 2
// then reads no line, so even a 400-byte line, past the 259-byte limit, is accepted and
// scoreCodes[0] stays empty.
TEST_F(PackageReader, ZeroQuestionsReadsNothingOfBlock2) {
    const std::string block = "\x00\x01\x00\x01"s + kHeader + "\x04" + "\x01\x02\x03";
    ASSERT_TRUE(parseBlock1(quiz, span(block)));
    EXPECT_EQ(quiz.questionCount, 0);
    EXPECT_EQ(quiz.firstQuestion, nullptr);
    EXPECT_EQ(quiz.extraType, 4);
    EXPECT_EQ(quiz.backgroundGreen, 2);
    const std::string longLine(400, 'x');
    EXPECT_TRUE(parseBlock2(quiz, span(longLine)));
    EXPECT_STREQ(quiz.scoreCodes[0], "");
}

// Each line runs to a CR, and the byte after that CR is skipped unchecked. A final line without CR
// is still kept. Slots past the last line are set empty, clearing the old text put in slot 2.
TEST_F(PackageReader, Block2Lines) {
    struct Case {
        std::string block;
        const char* lines[3];
    };
    const Case cases[] = {
        {"a\r\nbb\r\nccc\r\n", {"a", "bb", "ccc"}},
        {"a\r\n", {"a", "", ""}},       // fewer lines than questions
        {"a\r\nbb", {"a", "bb", ""}},   // last line without CR
        {"a\rXbb\r", {"a", "bb", ""}},  // the byte after CR is skipped whatever it is
        {"\r", {"", "", ""}},
        {"", {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        QuizState local;
        // The count alone sets how many lines block 2 reads; no question list is needed.
        local.questionCount = 3;
        std::strcpy(local.scoreCodes[2], "old");
        ASSERT_TRUE(parseBlock2(local, span(c.block)));
        for (int line = 0; line < 3; ++line) EXPECT_STREQ(local.scoreCodes[line], c.lines[line]);
    }
}

// The first parses show the limits that still pass: 95 questions and a 259-byte field. The second
// parse replaced the 95-question list, since firstQuestion now holds its long answer. The lines
// after it restore the defaults those parses changed, so every refusal below can be checked
// against them.
TEST_F(PackageReader, MalformedBlocksAreRefusedAndChangeNothing) {
    const std::string field259(259, 'x');
    const std::string field260(260, 'x');
    std::string questions95;
    for (int i = 0; i < 95; ++i) questions95 += "a|p|";
    const std::string all95 = "\x00\x02\x5f\x01"s + kHeader + questions95 + "\x00\x01\x02\x03"s;
    ASSERT_TRUE(parseBlock1(quiz, span(all95)));
    EXPECT_EQ(quiz.questionCount, 95);
    const std::string good = "\x00\x02\x01\x01"s + kHeader + field259 + "|p|" + "\x01" + "e|" + "\x01\x02\x03";
    ASSERT_TRUE(parseBlock1(quiz, span(good)));
    EXPECT_EQ(std::strlen(quiz.firstQuestion->firstAnswer), 259u);
    freeQuestions(quiz);
    std::strcpy(quiz.title, "nom du varlo");
    quiz.questionCount = 2;
    quiz.backgroundRed = 90;

    // Each refusal names the field, the question it belongs to and the fault.
    struct Case {
        const char* name;
        std::string block;
        BlockField field;
        int question;
        BlockFault fault;
    };
    using F = BlockField;
    using E = BlockFault;
    // Header fields report question 0, and question fields report their 1-based number. A field
    // whose bar never comes is kUnterminated, while a block that ends where a byte or the next
    // extra text should start is kMissing. 0x60 is 96, one over the 95 that passed.
    const Case cases[] = {
        {"FieldOf260Bytes", "\x00\x02\x01\x01"s + kHeader + field260 + "|p|" + "\x00"s + "\x01\x02\x03",
         F::kFirstAnswer, 1, E::kTooLong},
        {"HeaderFieldOf260Bytes", "\x00\x02\x01\x01"s + field260 + "|a|d|c|c|a|p|\x00\x01\x02\x03"s, F::kTitle, 0,
         E::kTooLong},
        {"MissingBarBeforeTheEnd", "\x00\x02\x01\x01"s + "Titre|Auteur|Desc", F::kDescription, 0, E::kUnterminated},
        {"MissingPrompt", "\x00\x02\x01\x01"s + kHeader + "a", F::kFirstAnswer, 1, E::kUnterminated},
        {"NinetySixQuestions", "\x00\x02\x60\x01"s + kHeader + questions95 + "a|p|\x00\x01\x02\x03"s, F::kQuestionCount,
         0, E::kOutOfRange},
        {"AnswersPerQuestionZero", "\x00\x02\x01\x00"s + kHeader + "a|p|\x00\x01\x02\x03"s, F::kAnswersPerQuestion, 0,
         E::kOutOfRange},
        {"AnswersPerQuestionThree", "\x00\x02\x01\x03"s + kHeader + "a|b|c|p|\x00\x01\x02\x03"s, F::kAnswersPerQuestion,
         0, E::kOutOfRange},
        {"EndsBeforeExtraType", "\x00\x02\x01\x01"s + kHeader + "a|p|", F::kExtraType, 0, E::kMissing},
        {"ExtraListCutShort", "\x00\x02\x02\x01"s + kHeader + "a|p|b|q|\x01" + "e|", F::kExtraText, 2, E::kMissing},
        {"SecondExtraFieldMissing", "\x00\x02\x01\x01"s + kHeader + "a|p|\x03" + "e|\x01\x02\x03",
         F::kDroppedExtraField, 1, E::kUnterminated},
        {"ColourBytesMissing", "\x00\x02\x01\x01"s + kHeader + "a|p|\x00\x01\x02"s, F::kBackgroundColour, 0,
         E::kMissing},
        {"OnlyThreeBytes", "\x00\x02\x01"s, F::kLeadingBytes, 0, E::kMissing},
        {"Empty", "", F::kLeadingBytes, 0, E::kMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each refusal must leave the restored state as it was, the count of 2 included.
        const BlockParseResult refused = parseBlock1(quiz, span(c.block));
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.field, c.field);
        EXPECT_EQ(refused.question, c.question);
        EXPECT_EQ(refused.fault, c.fault);
        expectUntouched();
        EXPECT_EQ(quiz.questionCount, 2);
    }

    // Block 0 allows 24 bytes of link and 42 of footer. No text is stored on refusal, not even a
    // link already read before a failing footer.
    const Case block0Cases[] = {
        {"LinkOf25Bytes", "\x00\x00"s + std::string(25, 'w') + "|f|", F::kLinkText, 0, E::kTooLong},
        {"FooterOf43Bytes", "\x00\x00l|"s + std::string(43, 'f') + "|", F::kFooterText, 0, E::kTooLong},
        {"FooterWithoutBar", "\x00\x00l|footer"s, F::kFooterText, 0, E::kUnterminated},
        {"OneByte", "\x00"s, F::kLeadingBytes, 0, E::kMissing},
    };
    for (const Case& c : block0Cases) {
        SCOPED_TRACE(c.name);
        const BlockParseResult refused = parseBlock0(quiz, span(c.block));
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.field, c.field);
        EXPECT_EQ(refused.fault, c.fault);
        EXPECT_STREQ(quiz.linkText, "");
    }
    // The refusal also reports the limit that the field broke.
    EXPECT_EQ(parseBlock0(quiz, span(block0Cases[0].block)).limit, 24);
    EXPECT_EQ(parseBlock0(quiz, span(block0Cases[1].block)).limit, 42);
    const std::string fits = "\x00\x00"s + std::string(24, 'w') + "|" + std::string(42, 'f') + "|";
    EXPECT_TRUE(parseBlock0(quiz, span(fits)));

    quiz.questionCount = 2;
    std::strcpy(quiz.scoreCodes[0], "kept");
    const BlockParseResult longLine = parseBlock2(quiz, span("a\r\n"s + field260 + "\r\n"));
    EXPECT_FALSE(longLine);
    EXPECT_EQ(longLine.field, BlockField::kScoreCode);
    EXPECT_EQ(longLine.question, 2);
    EXPECT_EQ(longLine.limit, 259);
    EXPECT_EQ(longLine.offset, 3u);
    EXPECT_STREQ(quiz.scoreCodes[0], "kept");
    EXPECT_TRUE(parseBlock2(quiz, span("a\r\n"s + field259 + "\r\n")));
}

// XOR with zero bytes makes the output equal to the key bytes used. Byte 0 is left alone, and each
// later byte takes the next key byte, so the position ends at 3. From position 20 the three bytes
// use key bytes 20, 0 and 1, so the position wraps to 2.
TEST(PackageKey, DeciphersFromTheSecondByteWithARunningKey) {
    std::vector<uint8_t> block(4, 0);
    size_t position = 0;
    decipherBlock(block, position);
    EXPECT_EQ(block, (std::vector<uint8_t>{0, 'L', 's', 'n'}));
    EXPECT_EQ(position, 3u);
    position = 20;
    decipherBlock(block, position);  // wraps after the 21st key byte
    EXPECT_EQ(block, (std::vector<uint8_t>{0, 'L' ^ 'q', 's' ^ 'L', 'n' ^ 's'}));
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(kPackageKeyLength, 21u);
}

// The stored forms of the three blocks, enciphered as the player deciphers them.
struct StoredPackage {
    std::vector<uint8_t> block0, block1, block2;
};

// Packs each block as literal codes and pads block 0 with zeros to 70 bytes. The chosen blocks are
// then enciphered with decipherBlock, which undoes itself as an XOR, with one key position carried
// through the blocks and skipping the plain ones.
StoredPackage storePackage(const std::string& b0, const std::string& b1, const std::string& b2, bool encipher0,
                           bool encipher1, bool encipher2) {
    StoredPackage stored{packLiterals(b0), packLiterals(b1), packLiterals(b2)};
    // The unpacker ignores bytes after the end code. The fixed length makes deciphering block 0
    // move the key by 69.
    stored.block0.resize(70, 0);
    size_t key = 0;
    if (encipher0) decipherBlock(stored.block0, key);
    if (encipher1) decipherBlock(stored.block1, key);
    if (encipher2) decipherBlock(stored.block2, key);
    return stored;
}

const std::string kShortBlock0 = "\x00\x00"
                                 "l|f|"s;

TEST_F(PackageReader, WholePackageAsStoredOrEnciphered) {
    struct Case {
        bool encipher0, encipher1, encipher2;
    };
    for (const Case c : {Case{false, false, false}, Case{true, true, true}, Case{false, true, true},
                         Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.encipher0 << c.encipher1 << c.encipher2);
        const StoredPackage stored = storePackage(kShortBlock0, kBlock1, kBlock2, c.encipher0, c.encipher1,
                                                  c.encipher2);
        // Each enciphered block moves the key by its size minus one, because its first byte is not
        // deciphered; plain blocks load as stored and move it not at all.
        size_t expectedKey = 0;
        if (c.encipher0) expectedKey += stored.block0.size() - 1;
        if (c.encipher1) expectedKey += stored.block1.size() - 1;
        if (c.encipher2) expectedKey += stored.block2.size() - 1;

        QuizState local;
        const PackageReadResult result = readQuizPackage(local, stored.block0, stored.block1, stored.block2);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.blocksLoaded, 3);
        EXPECT_EQ(result.keyPosition, expectedKey % kPackageKeyLength);
        EXPECT_STREQ(local.linkText, "l");
        EXPECT_STREQ(local.title, "Titre");
        EXPECT_EQ(local.questionCount, 2);
        EXPECT_EQ(local.packageRefused, 0);
        EXPECT_STREQ(local.scoreCodes[1], "deux sur deux");
    }
}

// Block 0 moves the key 69 places, and 69 mod 21 = 6. Block 1 is enciphered here starting from 6,
// so it loads only if the reader carries the position over from block 0.
TEST_F(PackageReader, AfterAnEncipheredBlock0Block1StartsAtKeyPositionSix) {
    StoredPackage stored = storePackage(kShortBlock0, kBlock1, kBlock2, true, false, false);
    size_t key = 6;
    decipherBlock(stored.block1, key);
    const PackageReadResult result = readQuizPackage(quiz, stored.block0, stored.block1, stored.block2);
    EXPECT_TRUE(result.ok());
    EXPECT_STREQ(quiz.title, "Titre");
}

// Block 1 is tried as stored, fails, is deciphered once, moving the key by 3, and fails again. The
// reader therefore reports kUnreadable with the last unpack result. Block 0's texts stay, and the
// count is set to 0.
TEST_F(PackageReader, FailingBlock1KeepsBlock0TextsAndStops) {
    StoredPackage stored = storePackage(kShortBlock0, kBlock1, kBlock2, false, false, false);
    const std::vector<uint8_t> garbage{0xFF, 0xFF, 0xFF, 0xFF};
    const PackageReadResult result = readQuizPackage(quiz, stored.block0, garbage, stored.block2);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.failedBlock, 1);
    EXPECT_EQ(result.fault, PackageFault::kUnreadable);
    EXPECT_EQ(result.unpackResult, UnpackResult::kCorrupt);
    EXPECT_EQ(result.blocksLoaded, 1);
    EXPECT_FALSE(result.block1Loaded());
    EXPECT_EQ(result.keyPosition, 3u);  // block 1 deciphered once, block 2 never looked at
    EXPECT_STREQ(quiz.linkText, "l");
    EXPECT_STREQ(quiz.title, "nom du varlo");
    EXPECT_EQ(quiz.questionCount, 0);
    EXPECT_EQ(quiz.packageRefused, 1);  // the player then writes nothing over the saved answers
}

// With every block empty the first unpack returns kNoData. Block 1 is never parsed, so the author
// keeps its default, yet the count is still set to 0.
TEST_F(PackageReader, FailingBlock0LeavesTheDefaults) {
    const PackageReadResult result = readQuizPackage(quiz, {}, {}, {});
    EXPECT_EQ(result.failedBlock, 0);
    EXPECT_EQ(result.unpackResult, UnpackResult::kNoData);
    EXPECT_EQ(quiz.questionCount, 0);
    EXPECT_STREQ(quiz.author, " createur");
}

// A block 1 that unpacks but parses badly gives kMalformed, with the parser's refusal attached;
// only the count changes.
TEST_F(PackageReader, MalformedBlocksRefuseThePackage) {
    const std::string noColours = "\x00\x01\x01\x01"s + kHeader + "a|p|\x00\x01"s;
    StoredPackage stored = storePackage(kShortBlock0, noColours, kBlock2, false, false, false);
    PackageReadResult result = readQuizPackage(quiz, stored.block0, stored.block1, stored.block2);
    EXPECT_EQ(result.failedBlock, 1);
    EXPECT_EQ(result.fault, PackageFault::kMalformed);
    EXPECT_EQ(result.refusal.field, BlockField::kBackgroundColour);
    EXPECT_EQ(quiz.questionCount, 0);
    expectUntouched();

    QuizState second;
    // Block 2's second line is 300 bytes, over 259. Block 1 had loaded, so its title stays, but
    // its question list is freed and the count is set to 0.
    stored = storePackage(kShortBlock0, kBlock1, "ok\r\n"s + std::string(300, 'x'), false, false, false);
    result = readQuizPackage(second, stored.block0, stored.block1, stored.block2);
    EXPECT_EQ(result.failedBlock, 2);
    EXPECT_EQ(result.fault, PackageFault::kMalformed);
    EXPECT_TRUE(result.block1Loaded());
    EXPECT_EQ(second.questionCount, 0);
    EXPECT_EQ(second.firstQuestion, nullptr);  // no list beyond the count
    EXPECT_EQ(second.lastQuestion, nullptr);
    EXPECT_STREQ(second.title, "Titre");
    EXPECT_EQ(second.packageRefused, 1);
}

// How many of the next unpack calls should fail as out of memory.
int gAllocationFailuresToFake = 0;

// Passed to readQuizPackage in place of unpackBlock: while faked failures remain it empties out
// and returns kOutOfMemory, otherwise it decodes normally.
UnpackResult unpackRunningOutOfMemory(const uint8_t* packed, size_t length, std::vector<uint8_t>& out) {
    if (gAllocationFailuresToFake > 0) {
        --gAllocationFailuresToFake;
        out.clear();
        return UnpackResult::kOutOfMemory;
    }
    return unpackBlock(packed, length, out);
}

// An out-of-memory attempt is still followed by the deciphered attempt. A plain block 0 then
// fails, because deciphering turns it into garbage, while an enciphered one loads on that try.
// allocationFailures counts the faked failure either way.
TEST_F(PackageReader, AllocationFailureCountsAsAFailedAttempt) {
    // As stored: out of memory; deciphered: garbage. Block 0 fails after one failure.
    StoredPackage stored = storePackage(kShortBlock0, kBlock1, kBlock2, false, false, false);
    gAllocationFailuresToFake = 1;
    PackageReadResult result = readQuizPackage(quiz, stored.block0, stored.block1, stored.block2,
                                               unpackRunningOutOfMemory);
    EXPECT_EQ(result.allocationFailures, 1);
    EXPECT_EQ(result.failedBlock, 0);

    QuizState second;
    stored = storePackage(kShortBlock0, kBlock1, kBlock2, true, false, false);
    gAllocationFailuresToFake = 1;  // an enciphered block still loads on the second attempt
    result = readQuizPackage(second, stored.block0, stored.block1, stored.block2, unpackRunningOutOfMemory);
    EXPECT_EQ(result.allocationFailures, 1);
    EXPECT_TRUE(result.ok());
}

}  // namespace
}  // namespace varlo
