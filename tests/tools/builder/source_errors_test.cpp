// Every fault `varlo build` refuses: the message names the file, the line and
// what to change, the command fails, and nothing is written. Then the
// warnings, which let the build go on.

#include <gtest/gtest.h>

#include "tests/tools/builder/builder_test_support.h"
#include "tools/command_registry.h"

namespace varlo::tools::testing {
namespace {

// The exit status of one in-process build, together with everything it printed to standard error.
struct BuildRun {
    int status = 0;
    std::string messages;
};

// Runs the build command in this process, with the same argument vector a shell would pass for
// `varlo build SOURCE -o OUTPUT`, and captures standard error while it runs.
BuildRun runBuild(const fs::path& source, const fs::path& output) {
    std::string sourceArg = source.string(), outputArg = output.string();
    // The const_casts are needed because the command takes mutable char pointers. The two path
    // strings must outlive the call, because argv points into their buffers.
    std::vector<char*> argv = {const_cast<char*>("varlo"), const_cast<char*>("build"), sourceArg.data(),
                               const_cast<char*>("-o"), outputArg.data()};
    ::testing::internal::CaptureStderr();
    // GetCapturedStderr must follow every CaptureStderr, so the capture is ended on the very next
    // line even when the command fails.
    int status = runCommand(static_cast<int>(argv.size()), argv.data());
    return {status, ::testing::internal::GetCapturedStderr()};
}

std::string quizHeader(const std::string& kind = "texte") {
    return "genre = \"" + kind + "\"\ntitre = \"Essai\"\n";  // lines 1 and 2
}

std::string textQuestion(const std::string& answer = "Canberra") {
    return "[[question]]\nreponse = \"" + answer + "\"\nenonce = \"Capitale ?\"\n";
}

std::string repeated(char c, size_t count) { return std::string(count, c); }

std::string manyQuestions(int count, const std::string& answer, const std::string& prompt = "Capitale ?") {
    std::string text;
    for (int k = 0; k < count; ++k) text += "[[question]]\nreponse = \"" + answer + "\"\nenonce = \"" + prompt + "\"\n";
    return text;
}

// One refused source. The test writes `source` as quiz.toml and expects a message at
// `expectedPlace` that contains `expectedMessage`.
struct ErrorCase {
    const char* name;
    std::string source;
    // The `quiz.toml` prefix is swapped for the full scratch path before matching. The column may
    // be left off, as in `quiz.toml:3:`, to match any column on that line.
    std::string expectedPlace;    // "quiz.toml:LINE" (and column when useful)
    std::string expectedMessage;  // part of the message
};

// A picture quiz whose one question shows `file` (written with `bytes`).
std::string pictureQuiz(const std::string& file) {
    return quizHeader("image") + "[[question]]\nreponse = \"Paris\"\nimage = \"" + file + "\"\n";
}

// Written as seize.png for the PngOutsideTheReadersSubset case. Each piece gives its length
// explicitly because the bytes contain NULs, and a plain literal would end at the first one.
const std::string kPngSixteenBitPalette =
    std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x10\x03\x00\x00\x00", 29) +
    std::string(4, '\0') + std::string("\x00\x00\x00\x00IEND", 8) + std::string(4, '\0');
// Written as bloc.png for the PngWithUnknownCriticalChunk case. Explicit lengths are used for the
// same NUL reason. The ABCD literal is split from the bytes before it so the letters are not read
// as part of a hex escape.
const std::string kPngUnknownCriticalChunk =
    std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00", 29) +
    std::string(4, '\0') +
    std::string("\x00\x00\x00\x00"
                "ABCD",
                8) +
    std::string(4, '\0') + std::string("\x00\x00\x00\x00IDAT", 8) + std::string(4, '\0');

// Each expected place is the line and column of the offending value, counted from the two-line
// header. For example, a third-line key such as `lien = "` puts its value quote at column 8.
std::vector<ErrorCase> errorCases() {
    return {
        {"CharacterOutsideCodePage", quizHeader() + textQuestion("\xE4\xB8\xAD"), "quiz.toml:4:11",
         "(U+4E2D) que le lecteur ne peut pas afficher"},
        {"PipeInAField", quizHeader() + textQuestion("Can|berra"), "quiz.toml:4:11",
         "contient le caract\xC3\xA8re \"|\""},
        {"LineBreakInAField", quizHeader() + textQuestion("Can\\nberra"), "quiz.toml:4:11", "saut de ligne"},
        {"LineBreakInAScoreCode", quizHeader() + "codes = [\"un\\r\\ndeux\"]\n" + textQuestion(), "quiz.toml:3:10",
         "saut de ligne"},
        {"FieldOver259Bytes", quizHeader() + textQuestion(repeated('a', 260)), "quiz.toml:4:11",
         "fait 260 caract\xC3\xA8res ; le maximum est 259 : raccourcissez-le de 1"},
        {"LinkOver24Bytes", quizHeader() + "lien = \"https://www.example.org/quiz\"\n" + textQuestion(),
         "quiz.toml:3:8", "le maximum est 24"},
        {"FooterOver42Bytes", quizHeader() + "pied_de_page = \"" + repeated('p', 43) + "\"\n" + textQuestion(),
         "quiz.toml:3:16", "le maximum est 42"},
        {"Block0DoesNotPack",
         quizHeader() +
             "lien = \"http://qzjxkvw.exampl.fr\"\npied_de_page = \"Jx7Qk2Wv9Zp4Lm8Rt3Yb6Nc1Hd5Fg0Sa, qvXkZ!\"\n" +
             textQuestion(),
         "quiz.toml:3:8", "octets du bloc 0 une fois compress\xC3\xA9s"},
        {"MoreThan95Questions", quizHeader() + manyQuestions(96, "Canberra"), "quiz.toml:288:1",
         "le quiz a 96 questions ; le lecteur en montre au plus 95 : retirez-en 1"},
        {"MissingPicture", pictureQuiz("absente.jpg"), "quiz.toml:5:9",
         "\xC2\xAB absente.jpg \xC2\xBB est introuvable"},
        {"PictureIsAFolder", pictureQuiz("dossier.jpg"), "quiz.toml:5:9", "n'est pas un fichier"},
        {"EmptyPicture", pictureQuiz("vide.jpg"), "quiz.toml:5:9", "est vide"},
        {"MissingClip", quizHeader("son") + "[[question]]\nreponse = \"Paris\"\nextrait = \"absent.wav\"\n",
         "quiz.toml:5:11", "est introuvable"},
        {"PictureFormatNotDecoded", pictureQuiz("image.tif"), "quiz.toml:5:9",
         "format d'image que le lecteur ne sait pas afficher"},
        {"PngOutsideTheReadersSubset", pictureQuiz("seize.png"), "quiz.toml:5:9", "combinaison invalide en PNG"},
        {"PngWithUnknownCriticalChunk", pictureQuiz("bloc.png"), "quiz.toml:5:9", "bloc critique \"ABCD\" inconnu"},
        {"ClipFormatNotPlayed", quizHeader("son") + "[[question]]\nreponse = \"Paris\"\nextrait = \"texte.wav\"\n",
         "quiz.toml:5:11", "n'est pas un extrait que le lecteur sait jouer"},
        {"TextKindWithExtraPanel", quizHeader() + "supplement = \"texte\"\n" + textQuestion(), "quiz.toml:3:14",
         "un quiz texte n'a ni panneau ni seconde image"},
        {"SoundKindWithSecondPicture", quizHeader("son") + "supplement = \"seconde-image\"\n", "quiz.toml:3:14",
         "un quiz son n'a pas d'image \xC3\xA0 remplacer"},
        {"DecodedBlockOver30000Bytes", quizHeader() + manyQuestions(95, repeated('r', 259), repeated('e', 259)),
         "quiz.toml:3:1", "le lecteur en lit au plus 30000 : raccourcissez-les de"},
        {"InvalidToml", quizHeader() + "titre = \"deux fois\"\n", "quiz.toml:3:", "n'est pas du TOML valide"},
        {"AccentedKeyWithoutQuotes", quizHeader() + "[[question]]\nr\xC3\xA9ponse = \"Paris\"\n", "quiz.toml:4:2",
         "caract\xC3\xA8re \xC2\xAB \xC3\xA9 \xC2\xBB hors des guillemets"},
        {"NonAsciiAfterLineEndingBackslash", quizHeader() + "description = \"\"\"\\\n  \xC2\xA7 texte\"\"\"\n",
         "quiz.toml:4:3", "apr\xC3\xA8s une barre oblique inverse en fin de ligne"},
        {"NonAsciiWhileTheParserLooksForTheValueEnd", quizHeader() + "auteur =0\"L'\xC3\xA9quipe\"\n",
         "quiz.toml:3:", "n'est pas du TOML valide"},
        {"UnknownKey", quizHeader() + "couleur = \"#FFFFFF\"\n", "quiz.toml:3:1",
         "r\xC3\xA9glage \xC2\xAB couleur \xC2\xBB inconnu en t\xC3\xAAte du quiz ; vouliez-vous dire "
         "\xC2\xAB couleur_de_fond \xC2\xBB ?"},
        {"MissingSecondAnswer", quizHeader() + "reponses_par_question = 2\n" + textQuestion(), "quiz.toml:4:1",
         "il manque la seconde r\xC3\xA9ponse"},
    };
}

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class BuildRefuses : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BuildRefuses, NamesThePlaceAndWritesNothing) {
    const ErrorCase& c = GetParam();
    // Every fixture file is written for every case, so any source can name the file its fault
    // needs. The unused files are simply ignored.
    ScratchFolder folder;
    writeFile(folder / "vide.jpg", std::string());
    fs::create_directories(folder / "dossier.jpg");
    writeFile(folder / "image.tif", std::string("II*\x00\x08\x00\x00\x00", 8) + std::string(32, '\0'));
    writeFile(folder / "seize.png", kPngSixteenBitPalette);
    writeFile(folder / "bloc.png", kPngUnknownCriticalChunk);
    writeFile(folder / "texte.wav", std::string("pas un son"));
    writeFile(folder / "quiz.toml", c.source);

    BuildRun run = runBuild(folder / "quiz.toml", folder / "sortie");

    // A refusal must exit with status 1. The captured messages are streamed into the failure so
    // the actual output shows up.
    EXPECT_EQ(run.status, 1) << run.messages;
    // For example, `quiz.toml:4:11` becomes the full path to quiz.toml followed by `:4:11`. The
    // substr drops the 9 characters of `quiz.toml`.
    std::string place = (folder / "quiz.toml").string() + c.expectedPlace.substr(std::string("quiz.toml").size());
    EXPECT_NE(run.messages.find(place), std::string::npos) << "expected at " << place << ":\n" << run.messages;
    EXPECT_NE(run.messages.find(c.expectedMessage), std::string::npos) << run.messages;
    // Every refusal must end with the notice that nothing was written. The literal is split
    // because the letter after the last escape is a hex digit and would otherwise be swallowed
    // into the escape.
    EXPECT_NE(run.messages.find("rien n'a \xC3\xA9t\xC3\xA9 \xC3\xA9"
                                "crit"),
              std::string::npos);
    // The output folder must not exist at all, not even partly written.
    EXPECT_FALSE(fs::exists(folder / "sortie"));
}

// The lambda names each instance after the case. gtest accepts only letters, digits and
// underscores in these names, which every name above keeps to.
INSTANTIATE_TEST_SUITE_P(EveryFault, BuildRefuses, ::testing::ValuesIn(errorCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuildRefuses, ReportsEveryFaultOfTheFileAtOnce) {
    ScratchFolder folder;
    writeFile(folder / "quiz.toml", quizHeader() + textQuestion("a|b") + textQuestion("c\\nd"));
    BuildRun run = runBuild(folder / "quiz.toml", folder / "sortie");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.messages.find("quiz.toml:4:11"), std::string::npos) << run.messages;
    EXPECT_NE(run.messages.find("quiz.toml:7:11"), std::string::npos) << run.messages;
    EXPECT_NE(run.messages.find("2 erreur(s)"), std::string::npos) << run.messages;
}

// A good build runs first. A later refused build into the same folder must leave the earlier
// player files byte for byte as they were.
TEST(BuildRefuses, LeavesAnEarlierBuildUntouched) {
    ScratchFolder folder;
    writeFile(folder / "quiz.toml", quizHeader() + textQuestion());
    ASSERT_EQ(runBuild(folder / "quiz.toml", folder / "sortie").status, 0);
    BuiltFiles before = playerFiles(folder / "sortie");
    writeFile(folder / "quiz.toml", quizHeader() + textQuestion("Can|berra"));
    EXPECT_EQ(runBuild(folder / "quiz.toml", folder / "sortie").status, 1);
    EXPECT_EQ(playerFiles(folder / "sortie"), before);
}

// A WAV of 8 bits per sample, and an AVI whose one stream is a video.
std::string riffChunk(const std::string& id, const std::string& data) {
    // The size is stored little-endian after the four-byte id. For example, 300 bytes of data give
    // the size bytes 0x2C, 0x01, 0, 0.
    const auto size = static_cast<uint32_t>(data.size());
    return id +
           std::string{static_cast<char>(size), static_cast<char>(size >> 8), static_cast<char>(size >> 16),
                       static_cast<char>(size >> 24)} +
           data;
}
// PCM, mono, 8000 Hz, 8000 bytes a second, 1 byte a sample, 8 bits.
const std::string kEightBitFormat("\x01\x00\x01\x00\x40\x1F\x00\x00\x40\x1F\x00\x00\x01\x00\x08\x00", 16);
// A minimal WAV with a format chunk and two sample bytes, written as huit-bits.wav for the
// EightBitWav warning.
const std::string kEightBitWav = riffChunk("RIFF",
                                           "WAVE" + riffChunk("fmt ", kEightBitFormat) + riffChunk("data", "\x80\x80"));
// One stream header whose type is `vids`, padded with zeros, so the file has a video stream and no
// sound stream.
const std::string kVideoStream = riffChunk("LIST", "strl" + riffChunk("strh", "vids" + std::string(52, '\0')));
// An AVI whose header list holds only the main header and that one video stream, written as
// muette.avi for the AviWithoutSound warning.
const std::string kSilentAvi = riffChunk(
    "RIFF", "AVI " + riffChunk("LIST", "hdrl" + riffChunk("avih", std::string(56, '\0')) + kVideoStream));

std::string clipQuiz(const std::string& kind, const std::string& file) {
    return quizHeader(kind) + "[[question]]\nreponse = \"Paris\"\nextrait = \"" + file + "\"\n";
}

// There is no expected place here, since only some warning messages carry one. Cases that need a
// place put it inside `expectedMessage`.
struct WarningCase {
    const char* name;
    std::string source;
    std::string expectedMessage;
};

void PrintTo(const WarningCase& c, std::ostream* out) { *out << c.name; }

class BuildWarns : public ::testing::TestWithParam<WarningCase> {};

// A warning must not stop the build. The status is 0, at least one message is tagged as a warning,
// and patch104.bin in the output shows that files were written.
TEST_P(BuildWarns, AndStillBuilds) {
    const WarningCase& c = GetParam();
    ScratchFolder folder;
    writeFile(folder / "huit-bits.wav", kEightBitWav);
    writeFile(folder / "muette.avi", kSilentAvi);
    writeFile(folder / "quiz.toml", c.source);
    BuildRun run = runBuild(folder / "quiz.toml", folder / "sortie");
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_NE(run.messages.find(": attention : "), std::string::npos) << run.messages;
    EXPECT_NE(run.messages.find(c.expectedMessage), std::string::npos) << run.messages;
    EXPECT_TRUE(fs::exists(folder / "sortie" / "patch104.bin"));
}

INSTANTIATE_TEST_SUITE_P(
    OddButLegal, BuildWarns,
    ::testing::Values(
        WarningCase{"ShortAnswer", quizHeader() + "codes = [\"a\"]\n" + textQuestion("Nil"),
                    "jusqu'\xC3\xA0 3, le lecteur ne donne pas d'indice"},
        WarningCase{"FewerScoreCodesThanQuestions",
                    quizHeader() + "codes = [\"a\"]\n" + textQuestion() + textQuestion(),
                    "1 code(s) de score pour 2 questions : \xC3\xA0 2 questions r\xC3\xA9solues"},
        WarningCase{"MoreScoreCodesThanQuestions", quizHeader() + "codes = [\"a\", \"b\"]\n" + textQuestion(),
                    "les codes en trop ne seront jamais montr\xC3\xA9s"},
        WarningCase{"AnswerWithOuterSpace", quizHeader() + "codes = [\"a\"]\n" + textQuestion("Canberra "),
                    "commence ou finit par une espace"},
        WarningCase{"NoQuestion", quizHeader(), "le quiz n'a aucune question"},
        WarningCase{"TwoAnswersInATextQuiz",
                    quizHeader() + "reponses_par_question = 2\ncodes = [\"a\"]\n[[question]]\nreponse = \"Canberra\"\n"
                                   "seconde_reponse = \"Molonglo\"\nenonce = \"Capitale ?\"\n",
                    "un quiz texte n'a qu'une case par question"},
        WarningCase{"EightBitWav", clipQuiz("son", "huit-bits.wav"),
                    "quiz.toml:5:11: attention : question 1 : \xC2\xAB huit-bits.wav \xC2\xBB : son WAV en 8 bits"},
        WarningCase{"AviWithoutSound", clipQuiz("vid\xC3\xA9o", "muette.avi"),
                    "quiz.toml:5:11: attention : question 1 : \xC2\xAB muette.avi \xC2\xBB : "
                    "vid\xC3\xA9o AVI sans piste son"}),
    [](const auto& info) { return std::string(info.param.name); });

// A byte order mark and quoted accented keys must be accepted in silence. Because the messages
// must be empty, any warning fails this test.
TEST(BuildAccepts, AccentedKeysAndAByteOrderMark) {
    ScratchFolder folder;
    writeFile(folder / "quiz.toml", "\xEF\xBB\xBF" + quizHeader() +
                                        "codes = [\"a\"]\n[[question]]\n\"r\xC3\xA9ponse\" = \"Canberra\"\n"
                                        "\"\xC3\xA9nonc\xC3\xA9\" = \"Capitale ?\"\n");
    BuildRun run = runBuild(folder / "quiz.toml", folder / "sortie");
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(run.messages, "");
}

}  // namespace
}  // namespace varlo::tools::testing
