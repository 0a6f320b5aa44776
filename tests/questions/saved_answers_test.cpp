/*
 * Checks the platform-free rules of the saved answers file. It covers how the file's name comes
 * from the executable's path, where a set-aside copy is named, how SavedLineCursor splits raw
 * bytes into one line per answer box, and how savedAnswersContent writes lines back. The line
 * tests run as a parameterised suite whose rows carry their own names, so a failing row is
 * reported by name. The content tests feed their output back through the same cursor, which shows
 * that writing and reading agree.
 */
#include "questions/saved_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varlo {
namespace {

struct NameCase {
    const char* modulePath;
    const char* fileName;
};

// The last three characters of the file name are replaced with "txt" whatever they are, so an
// uppercase "EXE" changes the same way, a dot in a folder name plays no part, and "sans_extension"
// loses "ion". The two-character and empty names here get ".txt" appended instead.
TEST(SavedAnswersFileName, LastThreeCharactersOfTheExecutableNameBecomeTxt) {
    const NameCase cases[] = {
        {"C:\\jeux\\jeu.exe", "jeu.txt"},
        {"jeu.exe", "jeu.txt"},
        {"Z:\\tmp\\dossier.v2\\autre.EXE", "autre.txt"},
        {"C:\\quiz\\sans_extension", "sans_extenstxt"},
        {"C:\\quiz\\ab", "ab.txt"},  // too short to overwrite: nothing before the name is touched
        {"C:\\quiz\\", ".txt"},
    };
    for (const NameCase& row : cases) {
        // Streaming the input path makes a failing row name itself.
        EXPECT_EQ(savedAnswersFileName(row.modulePath), row.fileName) << row.modulePath;
    }
}

// "-nouveau" goes before the final ".txt", so "quiz.v2" keeps its inner dot. A name without that
// ending gets "-nouveau.txt" appended, and a bare ".txt", with nothing before the ending, is
// handled the same way.
TEST(AsideAnswersFileName, GoesBesideTheSavedFile) {
    const NameCase cases[] = {
        {"jeu.txt", "jeu-nouveau.txt"},
        {"quiz.v2.txt", "quiz.v2-nouveau.txt"},
        {"sans_extenstxt", "sans_extenstxt-nouveau.txt"},
        {".txt", ".txt-nouveau.txt"},
    };
    for (const NameCase& row : cases) {
        EXPECT_EQ(asideAnswersFileName(row.modulePath), row.fileName) << row.modulePath;
    }
}

// Asks the cursor for exactly `boxes` lines, one per answer box, so a row shows both the empty
// lines given past the data and the extra lines left unread.
std::vector<std::string> readLines(const std::string& bytes, int boxes) {
    SavedLineCursor cursor(bytes);
    std::vector<std::string> lines;
    for (int box = 0; box < boxes; ++box) lines.push_back(cursor.nextLine());
    return lines;
}

struct LinesCase {
    const char* name;
    std::string bytes;
    int boxes;
    std::vector<std::string> lines;
};

// gtest prints this instead of a byte dump of the struct when a row fails.
void PrintTo(const LinesCase& row, std::ostream* os) { *os << row.name; }

class SavedLines : public testing::TestWithParam<LinesCase> {};

TEST_P(SavedLines, GiveEachBoxItsLine) {
    const LinesCase& row = GetParam();
    EXPECT_EQ(readLines(row.bytes, row.boxes), row.lines);
}

// 100 bytes is over the cursor's 85-byte limit; 85 is the longest line kept whole.
const std::string k100(100, 'x');
const std::string k85(85, 'x');

// The rows pin down the cursor's rules. A long line keeps its first 85 bytes and the rest up to CR
// LF is dropped rather than passed to the next box. Only CR ends a line, and everything up to the
// following LF is skipped, so a bare LF stays in the text and a CR with no LF after it ends the
// data. A last line without CR LF still counts, high bytes pass through unchanged, and every box
// after the data runs out gets an empty line.
INSTANTIATE_TEST_SUITE_P(
    Rules, SavedLines,
    testing::Values(LinesCase{"plain", "Paris\r\nLondres\r\n", 2, {"Paris", "Londres"}},
                    LinesCase{"long_line_cut_next_box_gets_next_line", k100 + "\r\nsuite\r\n", 2, {k85, "suite"}},
                    LinesCase{"exactly_85_kept_whole", k85 + "\r\nb\r\n", 2, {k85, "b"}},
                    LinesCase{"missing_lines_leave_boxes_empty", "seul\r\n", 4, {"seul", "", "", ""}},
                    LinesCase{"extra_lines_ignored", "a\r\nb\r\nc\r\nd\r\n", 2, {"a", "b"}},
                    LinesCase{"last_line_without_cr_lf", "a\r\nfin", 3, {"a", "fin", ""}},
                    LinesCase{"long_last_line_without_cr_lf", "a\r\n" + k100, 2, {"a", k85}},
                    LinesCase{"bare_lf_is_text", "un\ndeux\r\ntrois\r\n", 2, {"un\ndeux", "trois"}},
                    LinesCase{"bytes_between_cr_and_lf_skipped", "ab\rcd\r\nsuite\r\n", 2, {"ab", "suite"}},
                    LinesCase{"cr_without_lf_ends_the_file", "ab\rcd", 2, {"ab", ""}},
                    LinesCase{"empty_lines", "\r\n\r\nc\r\n", 3, {"", "", "c"}},
                    LinesCase{"empty_file", "", 3, {"", "", ""}},
                    LinesCase{"cp1252_bytes_untouched",
                              "caf\xe9\r\n\x9c"
                              "uf\r\n",
                              2,
                              {"caf\xe9", "\x9c"
                                          "uf"}}),
    [](const testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

// Each text, empty ones included, gets its own CR LF, so five texts give five line ends that read
// back as the same five texts. No texts give an empty string, not a lone line end.
TEST(SavedAnswersContent, EveryTextEndsWithCrLfAndReadsBack) {
    const std::vector<std::string> texts{"Paris", "", "caf\xe9", "-", ""};
    const std::string content = savedAnswersContent({texts.begin(), texts.end()});
    EXPECT_EQ(content, "Paris\r\n\r\ncaf\xe9\r\n-\r\n\r\n");
    EXPECT_EQ(readLines(content, 5), texts);
    EXPECT_EQ(savedAnswersContent({}), "");
}

// A nullopt box was never built, so its line is copied from the previous content exactly as
// stored. The 100-byte line stays whole rather than being cut to 85, and the bare LF inside the
// third line survives. The fourth box has no previous line and gets an empty one. Without previous
// content, both missing boxes write empty lines.
TEST(SavedAnswersContent, BoxesNeverBuiltKeepTheirPreviousLinesWhole) {
    const std::string previous = "ancien 1\r\n" + k100 + "\r\nun\ndeux\r\n";
    const std::vector<std::optional<std::string>> boxes{"neuf", std::nullopt, std::nullopt, std::nullopt, ""};
    EXPECT_EQ(savedAnswersContent(boxes, previous), "neuf\r\n" + k100 + "\r\nun\ndeux\r\n\r\n\r\n");
    EXPECT_EQ(savedAnswersContent(boxes), "neuf\r\n\r\n\r\n\r\n\r\n");
}

}  // namespace
}  // namespace varlo
