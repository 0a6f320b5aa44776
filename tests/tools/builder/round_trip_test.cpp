// build -> inspect -> build: every demo quiz and the edge sources come back
// with the same texts, the same packed blocks and the same media resources,
// and the inspected source is a fixed point of inspect.

#include <gtest/gtest.h>

#include "tests/tools/builder/builder_test_support.h"
#include "tools/builder/media_format.h"
#include "tools/builder/source_format.h"
#include "tools/packer/lzw_packer.h"

namespace varlo::tools::testing {
namespace {

// Builds `source`, inspects the result into a new source, builds that, and
// checks that both builds are byte for byte the same.
void expectRoundTrip(const fs::path& source) {
    // The scratch folder holds build1, source2, build2 and source3 side by side.
    ScratchFolder scratch;
    QuizSource first, inspected, second, reinspected;
    std::string text, text2;
    ASSERT_TRUE(buildQuiz(source, scratch / "build1", first));
    // `text` receives the printed source that inspect writes for build1. It is compared at the end
    // with the text from inspecting build2.
    ASSERT_TRUE(inspectInto(scratch / "build1", scratch / "source2", inspected, text));
    expectSameQuiz(*first.quiz, *inspected.quiz);
    EXPECT_EQ(first.encipher, inspected.encipher);
    // Media must come back in the same order with the same resource ids and bytes, not merely as
    // the same set.
    ASSERT_EQ(first.media.size(), inspected.media.size());
    for (size_t i = 0; i < first.media.size(); ++i) {
        EXPECT_EQ(first.media[i].resourceId, inspected.media[i].resourceId);
        EXPECT_EQ(first.media[i].bytes, inspected.media[i].bytes) << first.media[i].name;
    }
    // The second build reads the quiz.toml that inspect wrote, not the original source.
    ASSERT_TRUE(buildQuiz(scratch / "source2" / "quiz.toml", scratch / "build2", second));
    EXPECT_EQ(playerFiles(scratch / "build1"), playerFiles(scratch / "build2"));
    // Inspecting the second build must print the same text as inspecting the first, so printing
    // adds nothing that changes on a further pass.
    ASSERT_TRUE(inspectInto(scratch / "build2", scratch / "source3", reinspected, text2));
    EXPECT_EQ(text, text2);
}

class DemoQuizRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoQuizRoundTrip, BuildsInspectsAndBuildsTheSame) { expectRoundTrip(demoQuiz(GetParam())); }

TEST(FourFormatQuizRoundTrip, BuildsInspectsAndBuildsTheSame) { expectRoundTrip(fourFormatQuiz()); }

// Test names must not contain a hyphen, so "deux-reponses" becomes deux_reponses in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Demos, DemoQuizRoundTrip,
                         ::testing::Values("texte", "deux-reponses", "images", "son", "video"), [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(DemoQuizzes, TextQuizHasTwelveQuestionsAndACodeForEveryScore) {
    QuizSource quiz;
    Diagnostics diagnostics("texte");
    ASSERT_TRUE(readQuizSource(demoQuiz("texte"), quiz, diagnostics)) << diagnostics.format();
    EXPECT_TRUE(diagnostics.items().empty()) << diagnostics.format();
    EXPECT_EQ(quiz.quiz->quizKind, kTextQuiz);
    EXPECT_EQ(quiz.quiz->questionCount, 12);
    // Only the first character of each of the 12 score codes is checked, which is enough to show
    // none is empty.
    for (int k = 0; k < 12; ++k) EXPECT_NE(quiz.quiz->scoreCodes[k][0], '\0') << k;
    // Texts arrive as code page 1252: "Culture g\xe9n\xe9rale".
    EXPECT_STREQ(quiz.quiz->title, "Culture g\xE9n\xE9rale");
}

// The demo pictures take both paths: JPEG, GIF and BMP through the system's
// picture decoder, and PNG through the player's own reader.
TEST(DemoQuizzes, PictureQuizCarriesEveryFormat) {
    QuizSource quiz;
    Diagnostics diagnostics("images");
    ASSERT_TRUE(readQuizSource(demoQuiz("images"), quiz, diagnostics)) << diagnostics.format();
    // A lower bound only, so questions may be added to the demo without breaking the test.
    EXPECT_GE(quiz.quiz->questionCount, 7);
    std::set<std::string> extensions;
    for (const MediaFile& media : quiz.media) {
        const std::string extension = fs::path(media.name).extension().string();
        extensions.insert(extension);
        // Detection goes by the bytes, not the name. A file is detected as PNG exactly when its
        // extension is .png.
        EXPECT_EQ(detectPictureFormat(media.bytes) == PictureFormat::kPng, extension == ".png") << media.name;
    }
    EXPECT_EQ(extensions, (std::set<std::string>{".bmp", ".gif", ".jpg", ".png"}));
    EXPECT_TRUE(extraTypeHasSecondPicture(quiz.quiz->extraType));
    EXPECT_TRUE(extraTypeShowsText(quiz.quiz->extraType));
}

// Two answers are asked in a picture grid (a text quiz has one box a
// question): both captions, a picture each, one question with one answer.
TEST(DemoQuizzes, TwoAnswerQuizIsAPictureGridWithAQuestionWithoutSecondAnswer) {
    QuizSource quiz;
    Diagnostics diagnostics("deux-reponses");
    ASSERT_TRUE(readQuizSource(demoQuiz("deux-reponses"), quiz, diagnostics)) << diagnostics.format();
    EXPECT_TRUE(diagnostics.items().empty()) << diagnostics.format();
    EXPECT_EQ(quiz.quiz->quizKind, kPictureQuiz);
    EXPECT_EQ(quiz.quiz->answersPerQuestion, 2);
    EXPECT_STREQ(quiz.quiz->firstAnswerCaption, "Capitale");
    EXPECT_STREQ(quiz.quiz->secondAnswerCaption, "Cours d'eau");
    // One media file per question: each question in this demo carries exactly one picture.
    EXPECT_EQ(quiz.media.size(), static_cast<size_t>(quiz.quiz->questionCount));
    int withoutSecond = 0;
    // Walks the question list and counts second answers that are exactly "-". The count must be 1.
    for (const QuizQuestion* q = quiz.quiz->firstQuestion; q; q = q->next)
        withoutSecond += !std::strcmp(q->secondAnswer, "-");
    EXPECT_EQ(withoutSecond, 1);
}

// --- Edge sources, written into a scratch folder with tiny media.

std::string header(const std::string& kind, int answers, const std::string& extraType) {
    // `extraType` goes in raw, so callers pass either a quoted name such as "\"aucun\"" or a bare
    // number such as "7".
    return "genre = \"" + kind +
           "\"\ntitre = \"Bord\"\nauteur = \"Test\"\nreponses_par_question = " + std::to_string(answers) +
           "\nsupplement = " + extraType + "\n";
}

// Odd-numbered questions get "-" as their second answer and even ones get "autre", so both forms
// appear. The prompt and extra text carry non-ASCII UTF-8 bytes, which the round trip must
// preserve.
std::string question(int number, bool twoAnswers, bool extraText, const std::string& media) {
    std::string text = "\n[[question]]\nreponse = \"reponse " + std::to_string(number) + "\"\n";
    if (twoAnswers) text += "seconde_reponse = \"" + std::string(number % 2 ? "-" : "autre") + "\"\n";
    text += "enonce = \"\xC3\x89nonc\xC3\xA9 " + std::to_string(number) + "\"\n";
    if (extraText) text += "texte_en_plus = \"En plus " + std::to_string(number) + " \xE2\x82\xAC\"\n";
    return text + media;
}

// b.gif is tinyGif with one byte appended, so its bytes differ from a.gif's. c.wav serves as the
// clip for sound and video quizzes.
void expectEdgeRoundTrip(const std::string& source) {
    ScratchFolder folder;
    writeFile(folder / "a.gif", tinyGif());
    writeFile(folder / "b.gif", tinyGif() + "x");
    writeFile(folder / "c.wav", tinyWav());
    writeFile(folder / "quiz.toml", source);
    expectRoundTrip(folder / "quiz.toml");
}

// No questions and an empty codes array is a valid quiz that must still round-trip.
TEST(EdgeRoundTrip, ZeroQuestions) { expectEdgeRoundTrip(header("texte", 1, "\"aucun\"") + "codes = []\n"); }

// Control characters are escaped in the title's string, and the comment line
// that repeats the title must not carry them raw (TOML forbids them there).
TEST(EdgeRoundTrip, ControlCharactersInTheTitle) {
    // The title uses TOML escapes for backspace and two code points below or at the control range.
    // Inspect must write them back escaped.
    expectEdgeRoundTrip("genre = \"texte\"\ntitre = \"Ti\\btre\\u007F\\u001F fin\"\ncodes = []\n");
}

// One score code per possible score, up to kMaxQuestions, and kMaxQuestions questions. The
// trailing comma before `]` is valid TOML.
TEST(EdgeRoundTrip, NinetyFiveQuestionsWithEveryScoreCode) {
    std::string text = header("texte", 1, "\"aucun\"") + "codes = [";
    for (int k = 1; k <= kMaxQuestions; ++k) text += "\"score " + std::to_string(k) + "\",";
    text += "]\n";
    for (int k = 1; k <= kMaxQuestions; ++k) text += question(k, false, false, "");
    expectEdgeRoundTrip(text);
}

TEST(EdgeRoundTrip, TwoAnswersWithDash) {
    std::string text =
        header("texte", 2, "\"aucun\"") +
        "legende_premiere_reponse = \"Un\"\nlegende_seconde_reponse = \"Deux\"\ncodes = [\"a\", \"b\", \"c\"]\n";
    // Questions 1 and 3 get "-" as second answer and question 2 gets "autre".
    for (int k = 1; k <= 3; ++k) text += question(k, true, false, "");
    expectEdgeRoundTrip(text);
}

// The `encipher` flag comparison in expectRoundTrip checks that this setting survives inspect.
TEST(EdgeRoundTrip, EncipheredQuizStaysEnciphered) {
    std::string text = header("texte", 1, "\"aucun\"") + "chiffrer = true\nlien = \"http://a.fr\"\ncodes = [\"a\"]\n" +
                       question(1, false, false, "");
    expectEdgeRoundTrip(text);
}

// Every extra type in a picture quiz, and the sound and video kinds with the
// types they accept.
class ExtraTypeRoundTrip : public ::testing::TestWithParam<int> {};

// A second picture is given only when the type shows one, and extra text only when the type shows
// text. Each source thus holds exactly what its type needs.
TEST_P(ExtraTypeRoundTrip, PictureQuiz) {
    int extraType = GetParam();
    std::string media = "image = \"a.gif\"\n";
    if (extraTypeHasSecondPicture(extraType)) media += "seconde_image = \"b.gif\"\n";
    std::string text = header("image", 1, std::to_string(extraType)) + "codes = [\"a\", \"b\", \"c\", \"d\"]\n";
    for (int k = 1; k <= 4; ++k) text += question(k, false, extraTypeHasText(extraType), media);
    expectEdgeRoundTrip(text);
}

// Types 0 through 8, plus 255.
INSTANTIATE_TEST_SUITE_P(AllTypes, ExtraTypeRoundTrip, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 255));

// A clip quiz has no picture to replace: every type but 1 and 3.
class ClipExtraTypeRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(ClipExtraTypeRoundTrip, SoundAndVideoQuizzes) {
    int extraType = GetParam();
    // The video kind's name contains a UTF-8 accented letter, written here as raw bytes.
    for (const char* kind : {"son", "vid\xC3\xA9o"}) {
        std::string text = header(kind, 2, std::to_string(extraType)) + "codes = [\"a\", \"b\"]\n";
        for (int k = 1; k <= 2; ++k) text += question(k, true, extraTypeHasText(extraType), "extrait = \"c.wav\"\n");
        expectEdgeRoundTrip(text);
    }
}

// The same list as the picture quiz, minus 1 and 3.
INSTANTIATE_TEST_SUITE_P(ClipTypes, ClipExtraTypeRoundTrip, ::testing::Values(0, 2, 4, 5, 6, 7, 8, 255));

// Type 7 is given as a number but must be printed back under its name.
TEST(EdgeRoundTrip, PrintedSourceNamesExtraTypesByName) {
    ScratchFolder folder;
    writeFile(folder / "a.gif", tinyGif());
    writeFile(folder / "quiz.toml", header("image", 1, "7") + question(1, false, true, "image = \"a.gif\"\n"));
    QuizSource quiz;
    Diagnostics diagnostics("quiz.toml");
    ASSERT_TRUE(readQuizSource(folder / "quiz.toml", quiz, diagnostics)) << diagnostics.format();
    EXPECT_NE(printQuizSource(quiz).find("supplement = \"nombre-de-mots-puis-texte\""), std::string::npos);
}

}  // namespace
}  // namespace varlo::tools::testing

namespace varlo::tools::testing {
namespace {

// Loading from the three named block files must give the same printed source as loading from the
// folder. It must also find as many media files as the build produced.
TEST(InspectInputs, ThreeBlockFilesFindTheMediaBesideBlockOne) {
    ScratchFolder folder;
    QuizSource built;
    ASSERT_TRUE(buildQuiz(demoQuiz("son"), folder / "build", built));
    StoredQuiz fromBlocks, fromFolder;
    std::string error;
    ASSERT_TRUE(loadStoredQuizFromBlocks(folder / "build" / "block0.bin", folder / "build" / "patch104.bin",
                                         folder / "build" / "patch105.bin", fromBlocks, error))
        << error;
    ASSERT_TRUE(loadStoredQuizFromFolder(folder / "build", fromFolder, error)) << error;
    QuizSource a, b;
    std::vector<std::string> notes;
    ASSERT_TRUE(quizSourceFromStored(fromBlocks, a, error, notes)) << error;
    ASSERT_TRUE(quizSourceFromStored(fromFolder, b, error, notes)) << error;
    EXPECT_EQ(printQuizSource(a), printQuizSource(b));
    EXPECT_EQ(a.media.size(), built.media.size());
}

// The text demo built into `folder`/build with block file `file` replaced by
// `bytes`, then read back: what inspect says of it, empty when it reads.
std::string inspectWithBlockReplaced(const fs::path& folder, const char* file, const std::string& bytes) {
    QuizSource built;
    if (!buildQuiz(demoQuiz("texte"), folder / "build", built)) return "<the demo does not build>";
    // Overwrites one file of a fresh build, leaving the other block files as built.
    writeFile(folder / "build" / file, bytes);
    StoredQuiz stored;
    QuizSource inspected;
    std::string error;
    std::vector<std::string> notes;
    if (!loadStoredQuizFromFolder(folder / "build", stored, error)) return "<not loaded: " + error + ">";
    // An empty string means the replaced block was read and converted without error.
    if (quizSourceFromStored(stored, inspected, error, notes)) return {};
    return error;
}

TEST(InspectInputs, DamagedBlockIsReportedWithItsNumber) {
    ScratchFolder folder;
    // Two bytes that are not a valid packed block. The expected message calls patch104.bin block
    // 1.
    const std::string error = inspectWithBlockReplaced(folder.path(), "patch104.bin", std::string("\x01\x02", 2));
    EXPECT_NE(error.find("le bloc 1 du quiz ne se lit pas"), std::string::npos) << error;
}

// A block that unpacks but that the player refuses: inspect names the field,
// its question or line, and the limit, as the source calls them.
TEST(InspectInputs, RefusedBlockNamesItsField) {
    using namespace std::string_literals;
    // Title, author, description and two more fields, each ended by a pipe as in the decoded block
    // text.
    const std::string header = "Titre|Auteur|Description|a|b|"s;
    struct Case {
        const char* name;
        const char* file;
        std::string decoded;
        std::string says;
    };
    const Case cases[] = {
        {"LinkTooLong", kBlock0Name, "\x00\x00"s + std::string(25, 'w') + "|pied|", "lien : plus de 24 octets"},
        {"ThreeAnswers", kBlock1Name, "\x00\x01\x01\x03"s + header + "a|b|c|p|\x00\x01\x02\x03"s,
         "reponses_par_question vaut 3 au lieu de 1 ou 2"},
        {"PromptTooLong", kBlock1Name,
         "\x00\x01\x02\x01"s + header + "a|p|b|" + std::string(260, 'p') + "|\x00\x01\x02\x03"s,
         "question 2, enonce : plus de 259 octets"},
        {"ExtraTextCut", kBlock1Name, "\x00\x01\x02\x01"s + header + "a|p|b|q|\x02" + "e|",
         "le bloc s'arr\xC3\xAAte avant question 2, texte_en_plus"},
        {"NoColour", kBlock1Name, "\x00\x01\x01\x01"s + header + "a|p|\x00\x01"s,
         "le bloc s'arr\xC3\xAAte avant couleur_de_fond"},
        {"ScoreCodeTooLong", kBlock2Name, "un\r\n"s + std::string(300, 'c') + "\r\n",
         "ligne 2, codes : plus de 259 octets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::vector<uint8_t> packed = packBlock(reinterpret_cast<const uint8_t*>(c.decoded.data()),
                                                      c.decoded.size());
        const std::string error = inspectWithBlockReplaced(folder.path(), c.file,
                                                           std::string(packed.begin(), packed.end()));
        // Every refusal carries the same general phrase, and each case adds its own field and
        // limit.
        EXPECT_NE(error.find("contenu mal form\xC3\xA9"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// The picture demo's media must be gone after the text demo is built into the same folder. Only
// these six entries may remain.
TEST(BuildOutputs, ABuildIntoAUsedFolderLeavesNoStaleMedia) {
    ScratchFolder folder;
    QuizSource pictures, text;
    ASSERT_TRUE(buildQuiz(demoQuiz("images"), folder / "build", pictures));
    ASSERT_TRUE(buildQuiz(demoQuiz("texte"), folder / "build", text));
    EXPECT_EQ(folderEntries(folder / "build"),
              (std::vector<std::string>{"block0.bin", "block0.c", "patch104.bin", "patch105.bin", "quiz.rc",
                                        "varlo-build.list"}));
}

TEST(BuildOutputs, ResourceScriptNamesEveryResourceWithItsType) {
    ScratchFolder folder;
    QuizSource pictures;
    ASSERT_TRUE(buildQuiz(fourFormatQuiz(), folder / "build", pictures));
    std::vector<uint8_t> bytes = readFile(folder / "build" / "quiz.rc");
    std::string script(bytes.begin(), bytes.end());
    // The script names each file by its absolute path with forward slashes, so the expected lines
    // are built from that path.
    std::string where = fs::absolute(folder / "build").generic_string();
    EXPECT_NE(script.find("104 PATCH \"" + where + "/patch104.bin\""), std::string::npos) << script;
    EXPECT_NE(script.find("105 PATCH \"" + where + "/patch105.bin\""), std::string::npos);
    EXPECT_NE(script.find("401 IMG \"" + where + "/img401.bin\""), std::string::npos);
    EXPECT_NE(script.find("10401 IMG \"" + where + "/img10401.bin\""), std::string::npos);
    EXPECT_NE(script.find("404 RCDATA \"" + where + "/rcdata404.png\""), std::string::npos);
    EXPECT_NE(script.find("10404 RCDATA \"" + where + "/rcdata10404.png\""), std::string::npos);
    std::vector<uint8_t> block0c = readFile(folder / "build" / "block0.c");
    std::string source(block0c.begin(), block0c.end());
    // block0.c places the stored block in its own section with the `used` attribute. The array is
    // declared with exactly 70 bytes for this quiz.
    EXPECT_NE(source.find("__attribute__((section(\".varlo0\"), used))"), std::string::npos);
    EXPECT_NE(source.find("const unsigned char varloStoredBlock0[70] = {"), std::string::npos);
}

}  // namespace
}  // namespace varlo::tools::testing
