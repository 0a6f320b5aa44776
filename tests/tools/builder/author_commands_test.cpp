// The author's starting points and checks beyond `build`: `varlo nouveau`
// templates, `varlo importer` spreadsheets, `varlo fiche` answer sheets.

#include <gtest/gtest.h>

#include <functional>

#include "tests/tools/builder/builder_test_support.h"
#include "tools/builder/media_format.h"
#include "tools/command_registry.h"
#include "tools/commands/sample_media.h"
#include "tools/packer/cp1252.h"

namespace varlo::tools::testing {
namespace {

// Copies the file's bytes unchanged into a string, so a test can search what a command wrote with
// plain string finds.
std::string readText(const fs::path& path) {
    std::vector<uint8_t> bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}

// `varlo nouveau`

class NewQuiz : public ::testing::TestWithParam<const char*> {};

// For every kind, the template that `nouveau` writes must build with status 0 and an empty message
// stream, so even a single warning in a template fails this test.
TEST_P(NewQuiz, BuildsAsItIsWithoutAWord) {
    ScratchFolder folder;
    // The subfolder is not made by the test, so `nouveau` has to create it; its name holds a space
    // and reaches the command as one argument.
    CommandRun made = runVarlo({"nouveau", GetParam(), (folder / "mon quiz").string()});
    ASSERT_EQ(made.status, 0) << made.messages;
    // On success the output must point the author to the next step, the build command.
    EXPECT_NE(made.out.find("varlo build"), std::string::npos) << made.out;
    const std::string source = readText(folder / "mon quiz" / "quiz.toml");
    // Only checks that at least one comment marker appears somewhere in the generated source.
    EXPECT_NE(source.find("# "), std::string::npos);  // commented for the author

    // Builds the template where it was written, with the package going to a sibling output folder.
    CommandRun built = runVarlo(
        {"build", (folder / "mon quiz" / "quiz.toml").string(), "-o", (folder / "mon quiz" / "sortie").string()});
    EXPECT_EQ(built.status, 0) << built.messages;
    EXPECT_EQ(built.messages, "");  // not even a warning
    // The template holds three questions, and the build's summary line must say so.
    EXPECT_NE(built.out.find("Quiz pr\xC3\xAAt : 3 questions"), std::string::npos) << built.out;
    EXPECT_TRUE(fs::exists(folder / "mon quiz" / "sortie" / "patch104.bin"));
    // A readme is expected for every kind except text; e.g. for "image" both sides are true, for
    // "texte" both are false.
    EXPECT_EQ(fs::exists(folder / "mon quiz" / "LISEZ-MOI.txt"), std::string(GetParam()) != "texte");
}

// Parameter 3 holds non-ASCII bytes, which gtest refuses in a test name, so it gets a name of its
// own; every other kind is its own name.
INSTANTIATE_TEST_SUITE_P(EveryKind, NewQuiz, ::testing::Values("texte", "image", "son", "vid\xC3\xA9o", "video"),
                         [](const auto& info) { return std::string(info.index == 3 ? "videoAccent" : info.param); });

// question-2.bmp is placed first as a file the image template writes, so the command must refuse
// with status 1 and leave the folder as it was.
TEST(NewQuiz, NeverWritesOverAnExistingQuiz) {
    ScratchFolder folder;
    writeFile(folder / "question-2.bmp", std::string("mon image"));
    CommandRun run = runVarlo({"nouveau", "image", folder.path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.messages.find("existe d\xC3\xA9j\xC3\xA0 ; rien n'a \xC3\xA9t\xC3\xA9 \xC3\xA9"
                                "crit"),
              std::string::npos)
        << run.messages;
    // The file keeps its bytes and no quiz source appears, so the refusal comes before anything is
    // written.
    EXPECT_EQ(readText(folder / "question-2.bmp"), "mon image");
    EXPECT_FALSE(fs::exists(folder / "quiz.toml"));
}

TEST(NewQuiz, RefusesAnUnknownKindInFrench) {
    CommandRun run = runVarlo({"nouveau", "photo"});
    // An unknown kind is a usage error, status 2, unlike the status 1 of a refused write.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.messages.find("genre \xC2\xAB photo \xC2\xBB inconnu ; \xC3\xA9"
                                "crivez texte, image, son ou vid\xC3\xA9o"),
              std::string::npos)
        << run.messages;
}

// The stand-in video is a well-formed RIFF file: every chunk fits in its
// parent and the frame has the size its headers give.
TEST(SampleMedia, VideoChunksNestTheFrameIsWholeAndThereIsSound) {
    std::vector<uint8_t> avi = sampleVideo(7);
    ASSERT_EQ(detectClipFormat(avi), ClipFormat::kAvi);
    // Reads a little-endian 32-bit value at an offset, the way RIFF stores sizes; the top byte is
    // widened before its shift so it cannot overflow a signed int.
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(avi[at] | avi[at + 1] << 8 | avi[at + 2] << 16 |
                                     static_cast<uint32_t>(avi[at + 3]) << 24);
    };
    // The size at offset 4 counts everything after the first 8 bytes, so it plus 8 must be the
    // whole file.
    ASSERT_EQ(u32(4) + 8, avi.size());
    std::vector<std::string> tags;
    // Walks the chunks between at and end recursively: each is a 4-byte tag, a 4-byte size and its
    // data, and a LIST's children start 12 bytes in, after its header and its 4-byte list type.
    std::function<void(size_t, size_t)> walk = [&](size_t at, size_t end) {
        while (at < end) {
            // A chunk header must fit before end; a failing ASSERT returns from the lambda, ending
            // the walk of that level only.
            ASSERT_LE(at + 8, end);
            std::string tag(avi.begin() + static_cast<long>(at), avi.begin() + static_cast<long>(at) + 4);
            uint32_t size = u32(at + 4);
            // The chunk's data must also end inside its parent, which is what nesting means here.
            ASSERT_LE(at + 8 + size, end) << tag;
            tags.push_back(tag);
            if (tag == "LIST") walk(at + 12, at + 8 + size);
            // The frame chunk's size must be exactly 80 * 60 * 3 = 14400 bytes.
            if (tag == "00db") EXPECT_EQ(size, 80u * 60u * 3u);
            // Chunks are padded to an even length, so an odd size skips one byte more; e.g. a
            // chunk of size 5 at offset 100 moves the walk to 114.
            at += 8 + size + (size & 1);
        }
    };
    // The top-level chunks start at 12, after the RIFF tag, its size and the 4-byte form type.
    walk(12, avi.size());
    // The tags in the order the walk meets them, each LIST before its children: the index comes
    // last, after the movie list.
    EXPECT_EQ(tags, (std::vector<std::string>{"LIST", "avih", "LIST", "strh", "strf", "LIST", "strh", "strf", "LIST",
                                              "00db", "01wb", "idx1"}));
    // The index points at each chunk of the movie list.
    const size_t movie = std::string(avi.begin(), avi.end()).find("movi");
    // The index is found by its tag's first occurrence in the file bytes.
    const size_t index = std::string(avi.begin(), avi.end()).find("idx1");
    ASSERT_NE(index, std::string::npos);
    // Each index entry is 16 bytes, with the offset in its third word counted from the position of
    // the movie list's type; the 4 bytes there must repeat the entry's own tag.
    for (size_t entry = index + 8; entry + 16 <= index + 8 + u32(index + 4); entry += 16)
        EXPECT_TRUE(std::equal(avi.begin() + static_cast<long>(entry), avi.begin() + static_cast<long>(entry) + 4,
                               avi.begin() + static_cast<long>(movie + u32(entry + 8))));
    const std::vector<uint8_t> wav = sampleSound(3);
    ASSERT_EQ(detectClipFormat(wav), ClipFormat::kWav);
    EXPECT_EQ(wav[34], 16);  // bits per sample: Wine's player needs 16
    EXPECT_EQ(u32(4) + 8, avi.size());
    // The sample picture must be detected as BMP, and pictureProblem must find nothing to report
    // for it.
    EXPECT_EQ(detectPictureFormat(samplePicture(12)), PictureFormat::kBmp);
    EXPECT_EQ(pictureProblem(samplePicture(12)), "");
}

}  // namespace
}  // namespace varlo::tools::testing

namespace varlo::tools::testing {
namespace {

// `varlo importer`

// What a French spreadsheet saves as "CSV (séparateur : point-virgule)":
// Windows-1252, semicolons, CR LF, accented column names, a quoted field
// holding a semicolon, a typographic apostrophe, and blank rows at the end.
const std::string kFrenchSpreadsheet = "R\xE9ponse;\xC9nonc\xE9;Texte en plus\r\n"
                                       "Canberra;Quelle est la capitale de l\x92"
                                       "Australie ?;\r\n"
                                       "Rh\xF4ne;\"Quel fleuve rejoint la Sa\xF4ne ; \xE0 Lyon ?\";\r\n"
                                       "\"Victor Hugo\";\"Qui a \xE9"
                                       "crit \"\"Les Mis\xE9rables\"\" ?\";\r\n"
                                       ";;\r\n"
                                       ";;\r\n";

// A Windows-1252, semicolon-separated sheet imports into a source that reads back with no
// diagnostics and three questions; the two blank rows add none.
TEST(ImportSpreadsheet, FrenchCsvBecomesAQuizThatBuilds) {
    ScratchFolder folder;
    writeFile(folder / "questions.csv", kFrenchSpreadsheet);
    // -o names the source file the import writes.
    CommandRun run = runVarlo({"importer", (folder / "questions.csv").string(), "-o", (folder / "quiz.toml").string()});
    ASSERT_EQ(run.status, 0) << run.messages;
    // The summary must name the detected encoding and separator as well as the count.
    EXPECT_NE(run.out.find("3 questions (tableau en Windows-1252, s\xC3\xA9parateur \xC2\xAB ; \xC2\xBB)"),
              std::string::npos)
        << run.out;
    const std::string source = readText(folder / "quiz.toml");
    EXPECT_NE(source.find("genre = \"texte\""), std::string::npos) << source;
    EXPECT_NE(source.find("titre = "), std::string::npos) << source;

    // Reads the written source back; an empty diagnostics list means not even a warning was
    // raised.
    QuizSource quiz;
    Diagnostics diagnostics((folder / "quiz.toml").string());
    ASSERT_TRUE(readQuizSource(folder / "quiz.toml", quiz, diagnostics)) << diagnostics.format();
    EXPECT_EQ(diagnostics.items().size(), 0u) << diagnostics.format();
    ASSERT_EQ(quiz.quiz->questionCount, 3);
    // Texts in the quiz model are Windows-1252 bytes, so the expected strings are written in that
    // encoding rather than UTF-8.
    EXPECT_STREQ(questionByNumber(*quiz.quiz, 1)->firstAnswer, "Canberra");
    EXPECT_STREQ(questionByNumber(*quiz.quiz, 1)->prompt, "Quelle est la capitale de l\x92"
                                                          "Australie ?");
    EXPECT_STREQ(questionByNumber(*quiz.quiz, 2)->firstAnswer, "Rh\xF4ne");
    // The semicolon inside the quoted cell stays part of the prompt instead of splitting the row.
    EXPECT_STREQ(questionByNumber(*quiz.quiz, 2)->prompt, "Quel fleuve rejoint la Sa\xF4ne ; \xE0 Lyon ?");
    // Each doubled quote inside a quoted cell comes out as a single quote.
    EXPECT_STREQ(questionByNumber(*quiz.quiz, 3)->prompt, "Qui a \xE9"
                                                          "crit \"Les Mis\xE9rables\" ?");
    // The sheet has no score codes, yet the import fills them in; the third one is checked.
    EXPECT_STREQ(quiz.quiz->scoreCodes[2], "Sans faute !");
}

// A comma-separated UTF-8 sheet with a byte-order mark, LF line ends, picture names, a second
// answer and extra text imports as a picture quiz that also builds.
TEST(ImportSpreadsheet, PictureTableWithTwoAnswersAndTexts) {
    ScratchFolder folder;
    writeFile(folder / "hongrie.gif", tinyGif());
    writeFile(folder / "malte.gif", tinyGif());
    writeFile(folder / "capitales.csv", "\xEF\xBB\xBFimage,reponse,seconde r\xC3\xA9ponse,texte_en_plus\n"
                                        "hongrie.gif,Budapest,Danube,Sur le Danube.\n"
                                        "malte.gif,La Valette,,Sans fleuve.\n");
    CommandRun run = runVarlo({"importer", (folder / "capitales.csv").string(), "-o", (folder / "quiz.toml").string()});
    ASSERT_EQ(run.status, 0) << run.messages;
    const std::string source = readText(folder / "quiz.toml");
    // The second row's empty second answer becomes "-" in the source, and the picture cell is kept
    // as its file name.
    for (const char* line : {"genre = \"image\"", "reponses_par_question = 2", "supplement = \"texte\"",
                             "seconde_reponse = \"-\"", "image = \"malte.gif\""})
        EXPECT_NE(source.find(line), std::string::npos) << line << "\n" << source;
    CommandRun built = runVarlo({"build", (folder / "quiz.toml").string(), "-o", (folder / "sortie").string()});
    EXPECT_EQ(built.status, 0) << built.messages;
    // Both pictures are the same tiny GIF, yet the summary counts two images.
    EXPECT_NE(built.out.find("2 questions, 2 images"), std::string::npos) << built.out;
}

struct ImportFault {
    const char* name;
    std::string csv;
    std::string place;    // "questions.csv:ROW:COLUMN"
    std::string message;  // part of it
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const ImportFault& c, std::ostream* out) { *out << c.name; }

class ImportRefuses : public ::testing::TestWithParam<ImportFault> {};

// Every bad sheet fails with status 1, gives its place as file:row:column followed by the error
// label, explains itself, and writes no source.
TEST_P(ImportRefuses, NamingRowAndColumnAndWritingNothing) {
    const ImportFault& c = GetParam();
    ScratchFolder folder;
    writeFile(folder / "questions.csv", c.csv);
    CommandRun run = runVarlo({"importer", (folder / "questions.csv").string(), "-o", (folder / "quiz.toml").string()});
    EXPECT_EQ(run.status, 1);
    // The expected place joins the scratch folder with the case's relative place, so the path
    // matches the one the command prints.
    const std::string place = (folder / c.place).string() + ": erreur : ";
    EXPECT_NE(run.messages.find(place), std::string::npos) << place << "\n" << run.messages;
    EXPECT_NE(run.messages.find(c.message), std::string::npos) << run.messages;
    EXPECT_NE(run.messages.find("rien n'a \xC3\xA9t\xC3\xA9 \xC3\xA9"
                                "crit"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "quiz.toml"));
}

// Rows and columns count from 1; e.g. a fault in the second cell of the third row is
// questions.csv:3:2, and the message names the column by letter.
INSTANTIATE_TEST_SUITE_P(
    Spreadsheet, ImportRefuses,
    ::testing::Values(
        ImportFault{"LineBreakInAQuotedField",
                    "reponse;enonce\r\nCanberra;Capitale ?\r\nRh\xF4ne;\"Quel fleuve\r\n\xE0 Lyon ?\"\r\n",
                    "questions.csv:3:2",
                    "ligne 3, colonne B : la case contient un saut de ligne (Alt+Entr\xC3\xA9"
                    "e"},
        ImportFault{"UnknownColumn", "Reponses;enonce\r\nCanberra;Capitale ?\r\n", "questions.csv:1:1",
                    "ligne 1, colonne A : \xC2\xAB Reponses \xC2\xBB n'est pas un nom de colonne connu ; vouliez-vous "
                    "dire \xC2\xAB reponse \xC2\xBB ?"},
        ImportFault{"EmptyAnswer", "enonce;reponse\nCapitale ?;Canberra\nFleuve ?;\n", "questions.csv:3:2",
                    "ligne 3, colonne B : la r\xC3\xA9ponse est vide"},
        ImportFault{"CellWithoutAColumn", "reponse;enonce\nCanberra;Capitale ?;oubli\n", "questions.csv:2:3",
                    "ligne 2, colonne C : cette case n'a pas de nom de colonne"},
        ImportFault{"NoAnswerColumn", "enonce;image\nCapitale ?;a.jpg\n", "questions.csv:1:1",
                    "il manque la colonne reponse"},
        ImportFault{"QuoteNeverClosed", "reponse;enonce\nCanberra;\"Capitale ?\n", "questions.csv:2:2",
                    "ligne 2, colonne B : le guillemet qui ouvre cette case n'est jamais referm\xC3\xA9"},
        ImportFault{"ExtraTextInATextQuiz", "reponse;texte_en_plus\nCanberra;Depuis 1913.\n", "questions.csv:1:2",
                    "texte_en_plus ne sert que dans un quiz image, son ou vid\xC3\xA9o"}),
    [](const auto& info) { return std::string(info.param.name); });

// An existing file at the output path, whatever its contents, makes the import fail with status 1
// and stay untouched.
TEST(ImportSpreadsheet, NeverWritesOverAFile) {
    ScratchFolder folder;
    writeFile(folder / "questions.csv", kFrenchSpreadsheet);
    writeFile(folder / "quiz.toml", std::string("mon quiz"));
    CommandRun run = runVarlo({"importer", (folder / "questions.csv").string(), "-o", (folder / "quiz.toml").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.messages.find("existe d\xC3\xA9j\xC3\xA0"), std::string::npos) << run.messages;
    EXPECT_EQ(readText(folder / "quiz.toml"), "mon quiz");
}

}  // namespace
}  // namespace varlo::tools::testing

namespace varlo::tools::testing {
namespace {

// `varlo fiche`

// Checks that tags nest and close (void elements aside) and that no '<'
// or '&' of the quiz's texts is left raw; returns the first fault.
std::string htmlFault(const std::string& html) {
    // Tags that take no closing tag are skipped by name; DOCTYPE is listed with its "!" because
    // the name is everything after '<'.
    static const std::vector<std::string> kVoid = {"meta", "img", "br", "!DOCTYPE"};
    // Stack of open tag names; each closing tag must match the top one.
    std::vector<std::string> open;
    for (size_t at = 0; at < html.size();) {
        // An '&' passes only as the start of a short entity, with ';' at most 6 characters on:
        // "&amp;" passes, while a lone '&' in running text fails.
        if (html[at] == '&') {
            size_t end = html.find(';', at);
            if (end == std::string::npos || end - at > 6) return "raw & at " + std::to_string(at);
            at = end + 1;
            continue;
        }
        if (html[at] != '<') {
            ++at;
            continue;
        }
        size_t end = html.find('>', at);
        if (end == std::string::npos) return "unclosed tag at " + std::to_string(at);
        std::string tag = html.substr(at + 1, end - at - 1);
        // A '<' between this '<' and the next '>' means an unescaped '<' stood in the text before
        // a real tag.
        if (tag.find('<') != std::string::npos) return "raw < at " + std::to_string(at);
        at = end + 1;
        // The name runs from after '<' or '</' to the first space, or to the end of the tag; the
        // bool start of 0 or 1 skips the slash.
        bool closing = !tag.empty() && tag[0] == '/';
        std::string name = tag.substr(closing, tag.find_first_of(" >", closing) - closing);
        if (std::find(kVoid.begin(), kVoid.end(), name) != kVoid.end()) continue;
        // Style content may hold '<' and '&' freely, so it is skipped whole up to "</style>",
        // which is 8 characters long.
        if (name == "style") {
            size_t close = html.find("</style>", at);
            if (close == std::string::npos) return "style not closed";
            at = close + 8;
            continue;
        }
        if (!closing) {
            open.push_back(name);
        } else if (open.empty() || open.back() != name) {
            return "</" + name + "> closes <" + (open.empty() ? std::string() : open.back()) + ">";
        } else {
            open.pop_back();
        }
    }
    // Returns the empty string when every tag closed, which is what the tests compare against.
    return open.empty() ? "" : "<" + open.back() + "> never closed";
}

// Decodes base64 by gathering 6 bits per character and taking out a byte whenever 8 or more are
// held; it stops at the first '='.
std::vector<uint8_t> fromBase64(std::string_view text) {
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        bits = bits << 6 | static_cast<uint32_t>(kAlphabet.find(c));
        // count -= 8 leaves the bits not yet taken; e.g. after two characters count is 12, one
        // byte comes from bits 11 to 4 and 4 bits wait.
        if ((count += 6) >= 8) out.push_back(static_cast<uint8_t>(bits >> (count -= 8)));
    }
    return out;
}

class AnswerSheet : public ::testing::TestWithParam<const char*> {};

// For each demo quiz the sheet is one self-contained page: well nested, with no outside fetch or
// link, every question, answer, extra text and score code, and every picture embedded.
TEST_P(AnswerSheet, EveryQuestionAnswerAndPictureInOnePage) {
    ScratchFolder folder;
    const fs::path quizPath = demoQuiz(GetParam());
    CommandRun run = runVarlo({"fiche", quizPath.string(), "-o", (folder / "fiche.html").string()});
    ASSERT_EQ(run.status, 0) << run.messages;
    const std::string html = readText(folder / "fiche.html");
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
    EXPECT_EQ(htmlFault(html), "");
    EXPECT_EQ(html.find("src=\"http"), std::string::npos);  // nothing fetched from elsewhere
    EXPECT_EQ(html.find("href="), std::string::npos);

    QuizSource quiz;
    Diagnostics diagnostics;
    ASSERT_TRUE(readQuizSource(quizPath, quiz, diagnostics));
    // Answers are Windows-1252 in the model and UTF-8 in the page, so each is converted before it
    // is searched for.
    for (int number = 1; number <= quiz.quiz->questionCount; ++number) {
        const QuizQuestion* question = questionByNumber(*quiz.quiz, number);
        EXPECT_NE(html.find("<h2>Question " + std::to_string(number) + "</h2>"), std::string::npos) << number;
        EXPECT_NE(html.find("<strong>" + cp1252ToUtf8(question->firstAnswer) + "</strong>"), std::string::npos)
            << number;
        // Extra texts are expected only when the quiz has an extra type and the question's text is
        // not empty.
        if (question->extraText[0] && quiz.quiz->extraType != 0)
            EXPECT_NE(html.find(cp1252ToUtf8(question->extraText)), std::string::npos) << number;
    }
    // Of the codes 1 to questionCount, only the non-empty ones must appear.
    for (int score = 1; score <= quiz.quiz->questionCount; ++score)
        if (quiz.quiz->scoreCodes[score - 1][0])
            EXPECT_NE(html.find(cp1252ToUtf8(quiz.quiz->scoreCodes[score - 1])), std::string::npos) << score;

    // Every picture is inside the page, byte for byte, in question order.
    std::vector<std::vector<uint8_t>> embedded;
    // Collects each inline image in page order, decoding from after ";base64," up to the closing
    // quote.
    for (size_t at = html.find("src=\"data:image/"); at != std::string::npos;
         at = html.find("src=\"data:image/", at + 1)) {
        size_t start = html.find(";base64,", at) + 8;
        embedded.push_back(fromBase64(std::string_view(html).substr(start, html.find('"', start) - start)));
    }
    // Every media file that is not a clip counts as a picture, and the embedded images must equal
    // them in order and byte for byte.
    std::vector<std::vector<uint8_t>> pictures;
    for (const MediaFile& media : quiz.media)
        if (media.role != MediaRole::kClip) pictures.push_back(media.bytes);
    EXPECT_EQ(embedded, pictures);
}

// Parameter 2's name holds a hyphen, which gtest refuses in test names, so it is renamed.
INSTANTIATE_TEST_SUITE_P(DemoQuizzes, AnswerSheet,
                         ::testing::Values("texte", "images", "deux-reponses", "son", "video"),
                         [](const auto& info) { return std::string(info.index == 2 ? "deux_reponses" : info.param); });

// Without -o the sheet goes to standard output; markup and '&' in the quiz's texts must be
// escaped, and the answer is shown as the student will type it.
TEST(AnswerSheet, EscapesTextsAndShowsWhatTheStudentWillType) {
    ScratchFolder folder;
    writeFile(folder / "quiz.toml", "genre = \"texte\"\ntitre = \"<b>Essai</b> & co\"\ncodes = [\"a\"]\n"
                                    "[[question]]\nreponse = \"l\xE2\x80\x99"
                                    "abolition\"\nenonce = \"x < y ?\"\n");
    CommandRun run = runVarlo({"fiche", (folder / "quiz.toml").string()});
    ASSERT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(htmlFault(run.out), "");
    EXPECT_NE(run.out.find("&lt;b&gt;Essai&lt;/b&gt; &amp; co"), std::string::npos);
    EXPECT_NE(run.out.find("x &lt; y ?"), std::string::npos);
    EXPECT_NE(run.out.find("l'\xC3\xA9l\xC3\xA8ve tapera : l'abolition"), std::string::npos) << run.out;
}

// The sheet writer replaces only a file it recognises as one of its own sheets; any other file, a
// folder or a device path is refused with status 1 and left alone.
TEST(AnswerSheet, WritesOverAnEarlierSheetOnly) {
    ScratchFolder folder;
    writeFile(folder / "notes.html", std::string("<p>mes notes</p>"));
    CommandRun refused = runVarlo({"fiche", demoQuiz("texte").string(), "-o", (folder / "notes.html").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.messages.find("n'est pas une fiche de varlo"), std::string::npos) << refused.messages;
    EXPECT_EQ(readText(folder / "notes.html"), "<p>mes notes</p>");
    // Neither a folder nor a device is opened to look for the mark.
    for (const std::string output : {folder.path().string(), std::string("/proc/self/mem")}) {
        CommandRun notAFile = runVarlo({"fiche", demoQuiz("texte").string(), "-o", output});
        EXPECT_EQ(notAFile.status, 1) << output;
        EXPECT_NE(notAFile.messages.find("n'est pas une fiche de varlo"), std::string::npos) << notAFile.messages;
    }
    // A sheet the command wrote may be replaced by the next run, here by one that embeds pictures.
    ASSERT_EQ(runVarlo({"fiche", demoQuiz("texte").string(), "-o", (folder / "fiche.html").string()}).status, 0);
    EXPECT_EQ(runVarlo({"fiche", demoQuiz("images").string(), "-o", (folder / "fiche.html").string()}).status, 0);
    EXPECT_NE(readText(folder / "fiche.html").find("data:image/"), std::string::npos);
}

}  // namespace
}  // namespace varlo::tools::testing
