// The mistakes a teacher new to the format makes, each with the French
// message `varlo build` gives: its line, what to change, and the known name
// meant when one is close. Then the typographic answers a keyboard cannot
// type, warned about or straightened.

#include <gtest/gtest.h>

#include "tests/tools/builder/builder_test_support.h"
#include "tools/builder/answer_typography.h"
#include "tools/builder/build_summary.h"
#include "tools/builder/suggestions.h"
#include "tools/command_registry.h"
#include "tools/packer/cp1252.h"

namespace varlo::tools::testing {
namespace {

const std::string kHeader = "genre = \"texte\"\ntitre = \"Essai\"\n";  // lines 1 and 2
// The same two lines for a picture quiz, used by the cases that name image files.
const std::string kPictureHeader = "genre = \"image\"\ntitre = \"Essai\"\n";
const std::string kQuestion = "[[question]]\nreponse = \"Canberra\"\nenonce = \"Capitale ?\"\n";  // lines 3 to 5

// A broken source and where its error must be reported: the line, a part of the message and a part
// of the suggestion.
struct Mistake {
    const char* name;
    std::string source;
    int line;
    std::string message;     // part of the message of that line
    std::string suggestion;  // part of it too, or empty
};

void PrintTo(const Mistake& c, std::ostream* out) { *out << c.name; }

std::vector<Mistake> mistakes() {
    return {
        {"MissingClosingQuote", kHeader + "[[question]]\nreponse = \"Canberra\nenonce = \"Capitale ?\"\n", 4,
         "il manque le guillemet fermant \" du texte de \xC2\xAB reponse \xC2\xBB", ""},
        {"CurlyQuotesFromAWordProcessor",
         kHeader + "[[question]]\nreponse = \xE2\x80\x9C"
                   "Canberra\xE2\x80\x9D\n",
         4, "le guillemet \xC2\xAB \xE2\x80\x9C \xC2\xBB (mis par un traitement de texte)", "guillemets droits \""},
        {"FrenchQuotesAroundAText", kHeader + "[[question]]\nreponse = \xC2\xAB Canberra \xC2\xBB\n", 4,
         "ne d\xC3\xA9limite pas un texte", "guillemets droits"},
        {"FileSavedAsWindows1252",
         kHeader + "[[question]]\nreponse = \"Qu\xE9"
                   "bec\"\n",
         4, "n'est pas enregistr\xC3\xA9 en UTF-8 (octet 0xE9, qui est \xC2\xAB \xC3\xA9 \xC2\xBB en Windows-1252",
         "Encodage : UTF-8"},
        {"SettingAfterTheQuestions", kHeader + kQuestion + "couleur_de_fond = \"#FFFFFF\"\n", 6,
         "le r\xC3\xA9glage \xC2\xAB couleur_de_fond \xC2\xBB est un r\xC3\xA9glage du quiz, mais il est \xC3\xA9"
         "crit "
         "dans la question 1",
         "remontez-le en t\xC3\xAAte du fichier"},
        {"QuestionSettingBeforeAnyQuestion", kHeader + "reponse = \"Canberra\"\n", 3,
         "\xC2\xAB reponse \xC2\xBB appartient \xC3\xA0 une question", "[[question]] au-dessus"},
        {"MisspeltQuestionSetting", kHeader + "[[question]]\nreponse = \"Canberra\"\nenonce_ = \"Capitale ?\"\n", 5,
         "r\xC3\xA9glage \xC2\xAB enonce_ \xC2\xBB inconnu dans la question 1",
         "vouliez-vous dire \xC2\xAB enonce \xC2\xBB ?"},
        {"MisspeltQuizSetting", "genre = \"texte\"\ntitr = \"Essai\"\n" + kQuestion, 2,
         "r\xC3\xA9glage \xC2\xAB titr \xC2\xBB inconnu en t\xC3\xAAte du quiz",
         "vouliez-vous dire \xC2\xAB titre \xC2\xBB ?"},
        {"MisspeltQuestionTable", kHeader + "[[questions]]\nreponse = \"Canberra\"\n", 3,
         "\xC2\xAB questions \xC2\xBB inconnu", "vouliez-vous dire \xC2\xAB question \xC2\xBB ?"},
        {"QuestionWithOneBracket", kHeader + "[question]\nreponse = \"Canberra\"\n", 3,
         "\xC3\xA9"
         "crivez [[question]]",
         ""},
        {"TextWithoutQuotes", kHeader + "[[question]]\nreponse = Canberra   # la capitale\n", 4,
         "doit \xC3\xAAtre entre guillemets droits", "reponse = \"Canberra\""},
        {"MissingEqualsSign", kHeader + "[[question]]\nreponse \"Canberra\"\n", 4,
         "il manque le signe \xC2\xAB = \xC2\xBB apr\xC3\xA8s \xC2\xAB reponse \xC2\xBB", ""},
        {"ApostropheInsideApostrophes", kHeader + "[[question]]\nreponse = 'l'arbre'\n", 4,
         "s'arr\xC3\xAAte \xC3\xA0 l'apostrophe qu'il contient", "guillemets droits"},
        {"QuoteInsideQuotes", kHeader + "[[question]]\nreponse = \"x\"\nenonce = \"Il dit \"oui\" ?\"\n", 5,
         "s'arr\xC3\xAAte au guillemet qu'il contient", "\\\""},
        {"YesInFrench", kHeader + "chiffrer = oui\n" + kQuestion, 3, "true (oui) ou false (non)", "chiffrer = true"},
        {"BackslashOfAWindowsPath",
         kPictureHeader + "[[question]]\nreponse = \"Paris\"\nimage = \"C:\\photos\\seine.jpg\"\n", 5,
         "barre oblique inverse", "\\\\"},
        {"ScoreListLeftOpen", kHeader + "codes = [\"un\", \"deux\"\n" + kQuestion, 3,
         "la liste ouverte ici par \xC2\xAB [ \xC2\xBB n'est pas referm\xC3\xA9"
         "e",
         ""},
        {"MissingCommaInTheScoreList", kHeader + "codes = [\"un\" \"deux\"]\n" + kQuestion, 3, "il manque une virgule",
         ""},
        {"PictureNameWithAnotherCase", kPictureHeader + "[[question]]\nreponse = \"Paris\"\nimage = \"Seine.jpg\"\n", 5,
         "\xC2\xAB Seine.jpg \xC2\xBB est introuvable", "vouliez-vous dire \xC2\xAB seine.jpg \xC2\xBB ?"},
        {"PictureNameMistyped", kPictureHeader + "[[question]]\nreponse = \"Paris\"\nimage = \"photos/sene.jpg\"\n", 5,
         "\xC2\xAB photos/sene.jpg \xC2\xBB est introuvable", "vouliez-vous dire \xC2\xAB photos/seine.jpg \xC2\xBB ?"},
    };
}

class BeginnerMistake : public ::testing::TestWithParam<Mistake> {};

// Each broken source must fail with status 1 and give, on the first message line starting
// file:line:, an error label, the message part and the suggestion part.
TEST_P(BeginnerMistake, GetsItsLineTheFixAndTheNameMeant) {
    const Mistake& c = GetParam();
    ScratchFolder folder;
    // Real picture files, one at the top of the folder and one in photos, so a wrong case or a
    // typo has a near name to suggest.
    writeFile(folder / "seine.jpg", tinyGif());
    fs::create_directories(folder / "photos");
    writeFile(folder / "photos" / "seine.jpg", tinyGif());
    writeFile(folder / "quiz.toml", c.source);

    CommandRun run = runVarlo({"build", (folder / "quiz.toml").string(), "-o", (folder / "sortie").string()});

    EXPECT_EQ(run.status, 1) << run.messages;
    const std::string prefix = (folder / "quiz.toml").string() + ":" + std::to_string(c.line) + ":";
    // Keeps the first message of that line up to its newline; if no newline follows, npos becomes
    // a huge count and substr takes the rest.
    size_t at = run.messages.find(prefix);
    ASSERT_NE(at, std::string::npos) << "expected a message at line " << c.line << ":\n" << run.messages;
    const std::string line = run.messages.substr(at, run.messages.find('\n', at) - at);
    EXPECT_NE(line.find(": erreur : "), std::string::npos) << line;
    EXPECT_NE(line.find(c.message), std::string::npos) << line;
    // An empty suggestion is found at position 0, so the cases without one pass this check.
    EXPECT_NE(line.find(c.suggestion), std::string::npos) << line;
    // The parser's own English never reaches the author.
    for (const char* english : {"Error while", "expected", "Encountered", "unescaped", "invalid utf-8"})
        EXPECT_EQ(run.messages.find(english), std::string::npos) << run.messages;
    // A failed build leaves no output folder behind.
    EXPECT_FALSE(fs::exists(folder / "sortie"));
}

// Each case is named by its name field in the gtest output.
INSTANTIATE_TEST_SUITE_P(Teacher, BeginnerMistake, ::testing::ValuesIn(mistakes()),
                         [](const auto& info) { return std::string(info.param.name); });

// Four unrelated faults in one source are all reported in one run, each with its line, and the
// total is counted.
TEST(BeginnerMistake, EveryFaultFoundBeforeParsingIsReportedWithTheSyntaxError) {
    ScratchFolder folder;
    writeFile(folder / "quiz.toml", "genre = \"texte\"\ntitr = \"Essai\"\n"                    // 2: misspelt
                                    "[[question]]\nreponse = \"Canberra\nenonce = \"?\"\n"     // 4: no closing quote
                                    "[[question]]\nreponse = \xE2\x80\x9CParis\xE2\x80\x9D\n"  // 7: curly quotes
                                    "titre = \"Trop tard\"\n");                                // 8: after the questions
    CommandRun run = runVarlo({"build", (folder / "quiz.toml").string(), "-o", (folder / "sortie").string()});
    EXPECT_EQ(run.status, 1);
    for (const char* place : {"quiz.toml:2:", "quiz.toml:4:", "quiz.toml:7:", "quiz.toml:8:"})
        EXPECT_NE(run.messages.find(place), std::string::npos) << place << "\n" << run.messages;
    EXPECT_NE(run.messages.find("4 erreur(s)"), std::string::npos) << run.messages;
}

TEST(BeginnerMistake, ASourceTheParserReadsIsJudgedByTheReaderAlone) {
    // Dotted keys, inline comments, literal strings, a list over several
    // lines and a multi-line text are all valid: no guess of the line
    // reader may block them.
    ScratchFolder folder;
    // Each form here is valid TOML that a line-by-line check could take for a fault: a comment
    // after a value, escaped quotes, a text over two lines, a list over four lines with a trailing
    // comma, and a backslash in a single-quoted text.
    writeFile(folder / "quiz.toml",
              "genre = 'texte' # un commentaire\ntitre = \"Essai \\\"rapide\\\"\"\ndescription = \"\"\"\n"
              "Sur deux \"lignes\" ?\"\"\"\ncodes = [\n  \"un\", # premier\n  'deux',\n]\n" +
                  kQuestion + "[[question]]\nreponse = 'C:\\dossier'\n");
    CommandRun run = runVarlo({"build", (folder / "quiz.toml").string(), "-o", (folder / "sortie").string()});
    EXPECT_EQ(run.status, 0) << run.messages;
    // Success here also means no error label anywhere in the messages, not only status 0.
    EXPECT_EQ(run.messages.find("erreur"), std::string::npos) << run.messages;
}

// Only the lower-case file exists; opening it by another case fails with status 1 and the message
// proposes the real name.
TEST(BeginnerMistake, QuizFileNamedWithAnotherCase) {
    ScratchFolder folder;
    writeFile(folder / "quiz.toml", kHeader + kQuestion);
    CommandRun run = runVarlo({"build", (folder / "Quiz.toml").string(), "-o", (folder / "sortie").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.messages.find("impossible d'ouvrir le fichier ; vouliez-vous dire \xC2\xAB quiz.toml \xC2\xBB ?"),
              std::string::npos)
        << run.messages;
}

// Unknown commands are usage errors, status 2, printed with the usage line; "buid" and the prefix
// "import" each get a proposal, and a name close to nothing gets none.
TEST(Suggestions, CommandsByTheirStart) {
    CommandRun run = runVarlo({"buid", "quiz.toml"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.messages.find("varlo : commande \xC2\xAB buid \xC2\xBB inconnue ; vouliez-vous dire \xC2\xAB build "
                                "\xC2\xBB ?"),
              std::string::npos)
        << run.messages;
    EXPECT_NE(run.messages.find("usage : varlo COMMANDE"), std::string::npos);
    run = runVarlo({"import"});
    EXPECT_NE(run.messages.find("vouliez-vous dire \xC2\xAB importer \xC2\xBB ?"), std::string::npos) << run.messages;
    run = runVarlo({"xyz"});
    EXPECT_EQ(run.messages.find("vouliez-vous dire"), std::string::npos) << run.messages;
}

TEST(Suggestions, NearestKnownNameOnly) {
    // The known names a proposal is chosen from.
    constexpr std::string_view kKnown[] = {"reponse", "seconde_reponse", "enonce", "image", "couleur_de_fond"};
    struct Case {
        std::string_view written;
        std::optional<std::string> expected;
    };
    // A name is proposed only when it differs from what was written and is close to it; a far
    // word, a single letter and an exact known name give nullopt.
    for (const Case& c : {Case{"repnse", "reponse"}, Case{"enonce_", "enonce"}, Case{"imag", "image"},
                          Case{"couleur", "couleur_de_fond"}, Case{"secondereponse", "seconde_reponse"},
                          Case{"auteur", std::nullopt}, Case{"x", std::nullopt}, Case{"reponse", std::nullopt}})
        EXPECT_EQ(closestName(c.written, kKnown), c.expected) << c.written;
}

// A file name is matched first by case, then by closeness; a name in a missing folder gives
// nothing.
TEST(Suggestions, FileNamesByCaseThenByCloseness) {
    ScratchFolder folder;
    writeFile(folder / "Tour-Eiffel.JPG", tinyGif());
    writeFile(folder / "arc.gif", tinyGif());
    EXPECT_EQ(closeFileName(folder.path(), "tour-eiffel.jpg"), "Tour-Eiffel.JPG");
    EXPECT_EQ(closeFileName(folder.path(), "arx.gif"), "arc.gif");
    EXPECT_EQ(closeFileName(folder.path(), "pantheon.png"), std::nullopt);
    EXPECT_EQ(closeFileName(folder.path(), "absent/arc.gif"), std::nullopt);
    // A quiz named without its folder is in the current one.
    const fs::path before = fs::current_path();
    // The empty parent path of a bare quiz name must stand for the current folder; the test's own
    // current folder is put back afterwards, even when the check fails.
    fs::current_path(folder.path());
    EXPECT_EQ(closeFileName(fs::path("quiz.toml").parent_path(), "ARC.gif"), "arc.gif");
    fs::current_path(before);
}

// Typographic answers.

TEST(AnswerTypography, StraightensWhatAKeyboardCannotType) {
    struct Case {
        std::string utf8;
        std::string expected;
    };
    // Each case goes from UTF-8 to Windows-1252, is straightened and converted back, and the last
    // case must come out unchanged.
    for (const Case& c : {
             Case{"l\xE2\x80\x99"
                  "abolition des privil\xC3\xA8ges",
                  "l'abolition des privil\xC3\xA8ges"},
             Case{"\xE2\x80\x98oui\xE2\x80\x99", "'oui'"}, Case{"\xE2\x80\x9CLe Cid\xE2\x80\x9D", "\"Le Cid\""},
             Case{"\xC2\xAB Le Cid \xC2\xBB", "\"Le Cid\""},
             Case{"\xC2\xAB\xC2\xA0Le Cid\xC2\xA0\xC2\xBB", "\"Le Cid\""},
             Case{"1914\xE2\x80\x94"
                  "1918",
                  "1914-1918"},
             Case{"Paris\xE2\x80\x93"
                  "Brest",
                  "Paris-Brest"},
             Case{"Et puis\xE2\x80\xA6", "Et puis..."}, Case{"100\xC2\xA0km", "100 km"},
             Case{"d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC 5", "d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC 5"},  // accents and € stay
         }) {
        std::string answer, error;
        // Straightening works on Windows-1252 text, so each conversion must succeed first.
        ASSERT_TRUE(utf8ToCp1252(c.utf8, answer, error)) << error;
        EXPECT_EQ(cp1252ToUtf8(straightenAnswer(answer)), c.expected) << c.utf8;
        // typographicMarks is empty exactly when straightening leaves the text unchanged.
        EXPECT_EQ(typographicMarks(answer).empty(), c.utf8 == c.expected) << c.utf8;
    }
}

const std::string kTypographicQuiz = kHeader +
                                     "codes = [\"a\", \"b\"]\n"
                                     "[[question]]\nreponse = \"l\xE2\x80\x99"
                                     "abolition des privil\xC3\xA8ges\"\n"  // line 5
                                     "enonce = \"Qu\xE2\x80\x99"
                                     "a vot\xC3\xA9 l\xE2\x80\x99"
                                     "Assembl\xC3\xA9"
                                     "e le 4 ao\xC3\xBBt 1789 ?\"\n"
                                     "[[question]]\nreponse = \"\xC2\xAB Le Cid \xC2\xBB\xE2\x80\xA6\"\n"  // line 8
                                     "enonce = \"\xC2\xAB Va, je ne te hais point \xC2\xBB : quelle pi\xC3\xA8"
                                     "ce ?\"\n";

// Without straightening the build still succeeds, but warns at each answer's line and column,
// names the character and what the student types, and points to --redresser.
TEST(AnswerTypography, BuildNamesEachCharacterAndWhatTheStudentTypes) {
    ScratchFolder folder;
    writeFile(folder / "quiz.toml", kTypographicQuiz);
    CommandRun run = runVarlo({"build", (folder / "quiz.toml").string(), "-o", (folder / "sortie").string()});
    EXPECT_EQ(run.status, 0) << run.messages;
    // Column 11 is the opening quote of the answer's text after "reponse = ".
    EXPECT_NE(run.messages.find("quiz.toml:5:11: attention : question 1 : la r\xC3\xA9ponse \xC2\xAB l\xE2\x80\x99"
                                "abolition des privil\xC3\xA8ges \xC2\xBB contient \xC2\xAB \xE2\x80\x99 \xC2\xBB "
                                "(apostrophe typographique, l'\xC3\xA9l\xC3\xA8ve tapera ')"),
              std::string::npos)
        << run.messages;
    // The warning also shows the answer line as it would be written straight.
    EXPECT_NE(run.messages.find("reponse = \"l'abolition des privil\xC3\xA8ges\""), std::string::npos) << run.messages;
    EXPECT_NE(run.messages.find("quiz.toml:8:11: attention : question 2"), std::string::npos) << run.messages;
    EXPECT_NE(run.messages.find("(points de suspension en un seul caract\xC3\xA8re, l'\xC3\xA9l\xC3\xA8ve tapera ...)"),
              std::string::npos)
        << run.messages;
    EXPECT_NE(run.messages.find("--redresser"), std::string::npos);
    // Prompts are not answers: nothing said of their typography.
    EXPECT_EQ(run.messages.find(":6:"), std::string::npos) << run.messages;
    EXPECT_EQ(run.messages.find(":9:"), std::string::npos) << run.messages;
}

// Loads the built package back and checks that answers were straightened while prompts kept their
// typographic characters, all as Windows-1252 bytes.
void expectStraightened(const fs::path& built) {
    StoredQuiz stored;
    QuizSource quiz;
    std::string error;
    std::vector<std::string> notes;
    // Conversion runs only once loading succeeds, and the error from either step is printed.
    ASSERT_TRUE(loadStoredQuizFromFolder(built, stored, error) && quizSourceFromStored(stored, quiz, error, notes))
        << error;
    const QuizQuestion* first = questionByNumber(*quiz.quiz, 1);
    const QuizQuestion* second = questionByNumber(*quiz.quiz, 2);
    EXPECT_STREQ(first->firstAnswer, "l'abolition des privil\xE8ges");
    EXPECT_STREQ(first->prompt, "Qu\x92"
                                "a vot\xE9 l\x92"
                                "Assembl\xE9"
                                "e le 4 ao\xFBt 1789 ?");
    EXPECT_STREQ(second->firstAnswer, "\"Le Cid\"...");
    EXPECT_STREQ(second->prompt, "\xAB Va, je ne te hais point \xBB : quelle pi\xE8"
                                 "ce ?");
}

// With --redresser the build warns about nothing and reports how many answers it straightened, two
// here.
TEST(AnswerTypography, RedresserStraightensAnswersAndKeepsPrompts) {
    ScratchFolder folder;
    writeFile(folder / "quiz.toml", kTypographicQuiz);
    CommandRun run = runVarlo(
        {"build", (folder / "quiz.toml").string(), "-o", (folder / "sortie").string(), "--redresser"});
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(run.messages, "");
    EXPECT_NE(run.out.find("2 r\xC3\xA9ponses redress\xC3\xA9"
                           "es"),
              std::string::npos)
        << run.out;
    expectStraightened(folder / "sortie");
}

// The same straightening is turned on by a setting at the top of the source instead of the flag.
TEST(AnswerTypography, TheSettingDoesTheSame) {
    ScratchFolder folder;
    writeFile(folder / "quiz.toml", "redresser = true\n" + kTypographicQuiz);
    CommandRun run = runVarlo({"build", (folder / "quiz.toml").string(), "-o", (folder / "sortie").string()});
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(run.messages, "");
    expectStraightened(folder / "sortie");
}

// The build prints exactly one line: question and image counts, output folder and the written size
// in readable form.
TEST(BuildSummary, OneLineNamingWhatWasWritten) {
    ScratchFolder folder;
    CommandRun run = runVarlo({"build", demoQuiz("images").string(), "-o", (folder / "sortie").string()});
    ASSERT_EQ(run.status, 0) << run.messages;
    QuizSource quiz;
    Diagnostics diagnostics;
    ASSERT_TRUE(readQuizSource(demoQuiz("images"), quiz, diagnostics));
    // The expected line is rebuilt from the same demo source and the size the output folder really
    // has.
    const std::string expected = "Quiz pr\xC3\xAAt : " + std::to_string(quiz.quiz->questionCount) + " questions, " +
                                 std::to_string(quiz.media.size()) + " images \xE2\x86\x92 " +
                                 (folder / "sortie").string() + ", " + readableSize(writtenSize(folder / "sortie")) +
                                 "\n";
    EXPECT_EQ(run.out, expected);
    // Small sizes stay in bytes; 188416 / 1024 is exactly 184, and 1258291 / 1048576 is about 1.2,
    // written with a decimal comma.
    EXPECT_EQ(readableSize(500), "500 octets");
    EXPECT_EQ(readableSize(188416), "184 Ko");
    EXPECT_EQ(readableSize(1258291), "1,2 Mo");
}

}  // namespace
}  // namespace varlo::tools::testing
