// What `varlo build -o FOLDER` does to the folder, and how both commands
// answer input they cannot read: with our message and status 1, never an
// exception.

#include <gtest/gtest.h>

#include "tests/tools/builder/builder_test_support.h"
#include "tools/command_registry.h"

namespace varlo::tools::testing {
namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::vector<uint8_t>> snapshot(const fs::path& folder) {
    // Only the top level is listed; a sub-folder enters with empty bytes, so a blocking folder
    // such as block0.c.tmp still shows up, by name alone.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = entry.is_regular_file() ? readFile(entry.path())
                                                                          : std::vector<uint8_t>{};
    return files;
}

// A one-question text quiz with no picture, so building it after pictureQuiz leaves no picture
// blob for the player.
const std::string kTextQuiz = "genre = \"texte\"\ntitre = \"Essai\"\ncodes = [\"un\"]\n"
                              "[[question]]\nreponse = \"Canberra\"\nenonce = \"Capitale ?\"\n";

// The picture name goes into the TOML string unescaped, so it must hold no quote or backslash; the
// read-error cases pass /proc/self/mem to get a picture that opens but cannot be read.
std::string pictureQuiz(const std::string& picture) {
    return "genre = \"image\"\ntitre = \"Essai\"\ncodes = [\"un\"]\n[[question]]\nreponse = \"Paris\"\nimage = \"" +
           picture + "\"\n";
}

TEST(BuildFolder, AFailedWriteLeavesTheFolderAsItWas) {
    ScratchFolder folder;
    writeFile(folder / "a.gif", tinyGif());
    writeFile(folder / "quiz.toml", pictureQuiz("a.gif"));
    // A first good build fills the folder, and `before` records it byte for byte.
    ASSERT_EQ(runVarlo({"build", (folder / "quiz.toml").string(), "-o", (folder / "sortie").string()}).status, 0);
    const auto before = snapshot(folder / "sortie");

    // The next build changes every file, but one of its files cannot be written.
    writeFile(folder / "quiz.toml", kTextQuiz);
    // A folder at the path block0.c.tmp makes the build's write of that name fail, since a regular
    // file cannot be opened over a folder.
    fs::create_directory(folder / "sortie" / "block0.c.tmp");
    const auto blocked = snapshot(folder / "sortie");
    CommandRun failed = runVarlo({"build", (folder / "quiz.toml").string(), "-o", (folder / "sortie").string()});
    EXPECT_EQ(failed.status, 1);
    // The message must name the path that could not be written.
    EXPECT_NE(failed.messages.find("block0.c.tmp"), std::string::npos) << failed.messages;
    // Equal to `blocked` means no output was replaced or removed and no other file was added by
    // the failed run.
    EXPECT_EQ(snapshot(folder / "sortie"), blocked);
    fs::remove(folder / "sortie" / "block0.c.tmp");
    // With the blocking folder gone, the folder matches the first build exactly, so the failed
    // build changed nothing.
    EXPECT_EQ(snapshot(folder / "sortie"), before);
}

TEST(BuildFolder, RemovesOnlyFilesItWroteItself) {
    ScratchFolder folder;
    writeFile(folder / "a.gif", tinyGif());
    writeFile(folder / "quiz.toml", pictureQuiz("a.gif"));
    fs::create_directory(folder / "sortie");
    // The author's own files, named like blobs.
    writeFile(folder / "sortie" / "img999.bin", std::string("a moi"));
    writeFile(folder / "sortie" / "rcdata7.png", std::string("a moi aussi"));
    ASSERT_EQ(runVarlo({"build", (folder / "quiz.toml").string(), "-o", (folder / "sortie").string()}).status, 0);
    // img401.bin is the picture blob this build wrote; its absence from the list below shows that
    // the next build removes it.
    EXPECT_TRUE(fs::exists(folder / "sortie" / "img401.bin"));

    writeFile(folder / "quiz.toml", kTextQuiz);
    ASSERT_EQ(runVarlo({"build", (folder / "quiz.toml").string(), "-o", (folder / "sortie").string()}).status, 0);
    // The names come sorted. The picture blob is gone while the two files of the author's own,
    // though named like blobs, are still there.
    EXPECT_EQ(folderEntries(folder / "sortie"),
              (std::vector<std::string>{"block0.bin", "block0.c", "img999.bin", "patch104.bin", "patch105.bin",
                                        "quiz.rc", "rcdata7.png", "varlo-build.list"}));
    // A list naming what lies outside the folder is not followed.
    writeFile(folder / "gardé.txt", std::string("x"));
    // The list is overwritten with a parent-folder path, a bare ".." and an author file with a
    // trailing slash.
    writeFile(folder / "sortie" / "varlo-build.list", std::string("../gardé.txt\n..\nimg999.bin/\n"));
    ASSERT_EQ(runVarlo({"build", (folder / "quiz.toml").string(), "-o", (folder / "sortie").string()}).status, 0);
    // The file outside the output folder survives, so names from the list are not followed out of
    // the folder.
    EXPECT_TRUE(fs::exists(folder / "gardé.txt"));
}

// One command line and the text its refusal must contain.
struct ReadErrorCase {
    const char* name;
    std::vector<std::string> args;  // "DIR" stands for a scratch folder
    const char* message;
};

TEST(ReadErrors, GiveOurMessageAndStatusOne) {
    const ReadErrorCase cases[] = {
        {"source is a folder", {"build", "DIR", "-o", "DIR/sortie"}, "n'est pas un fichier"},
        {"source is unreadable", {"build", "/proc/self/mem", "-o", "DIR/sortie"}, "erreur de lecture"},
        {"source is missing", {"build", "DIR/absent.toml", "-o", "DIR/sortie"}, "impossible d'ouvrir le fichier"},
        {"picture is unreadable", {"build", "DIR/memoire.toml", "-o", "DIR/sortie"}, "erreur de lecture"},
        {"executable is unreadable", {"inspect", "/proc/self/mem"}, "erreur de lecture"},
        {"block is a folder", {"inspect", "DIR", "DIR", "DIR"}, "n'est pas un fichier"},
        {"build folder without blocks", {"inspect", "DIR/vide"}, "introuvable"},
        {"spreadsheet is a folder", {"importer", "DIR", "-o", "DIR/sortie"}, "n'est pas un fichier"},
        {"spreadsheet is unreadable", {"importer", "/proc/self/mem", "-o", "DIR/sortie"}, "erreur de lecture"},
        {"spreadsheet is missing", {"importer", "DIR/absent.csv", "-o", "DIR/sortie"}, "introuvable"},
        {"answer sheet source is a folder", {"fiche", "DIR", "-o", "DIR/sortie"}, "n'est pas un fichier"},
        {"answer sheet source is unreadable", {"fiche", "/proc/self/mem", "-o", "DIR/sortie"}, "erreur de lecture"},
        {"answer sheet picture is unreadable", {"fiche", "DIR/memoire.toml", "-o", "DIR/sortie"}, "erreur de lecture"},
    };
    // Each row gets a fresh folder holding an empty "vide" folder and memoire.toml, whose picture
    // is /proc/self/mem.
    for (const ReadErrorCase& row : cases) {
        ScratchFolder folder;
        fs::create_directory(folder / "vide");
        writeFile(folder / "memoire.toml", pictureQuiz("/proc/self/mem"));
        std::vector<std::string> args;
        for (std::string arg : row.args) {
            // "DIR/sortie" becomes the scratch path followed by "/sortie"; substr(3) keeps
            // everything after DIR, the slash included.
            if (arg.starts_with("DIR")) arg = folder.path().string() + arg.substr(3);
            args.push_back(arg);
        }
        CommandRun result = runVarlo(args);
        EXPECT_EQ(result.status, 1) << row.name << "\n" << result.messages;
        EXPECT_NE(result.messages.find(row.message), std::string::npos) << row.name << "\n" << result.messages;
        // A refused input must not leave a "sortie" folder behind.
        EXPECT_FALSE(fs::exists(folder / "sortie")) << row.name;
    }
}

}  // namespace
}  // namespace varlo::tools::testing
