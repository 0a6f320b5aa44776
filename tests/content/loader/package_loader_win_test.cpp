/*
 * Checks loadQuizPackage on Windows. It reads block 0 from a 70-byte array and the next blocks
 * from the module's PATCH resources 104 and 105, then fills the QuizState with texts, questions,
 * score codes and a background brush, and reports a failure in a message box. The same tests are
 * built into several programs that store the blocks plainly or enciphered, named through the
 * VARLO_ macros. MessageBoxCloser closes those boxes from a second thread, so failure paths run to
 * the end and their messages can be checked.
 */
#include "content/package_loader_win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "content/lzw_unpacker.h"
#include "content/quiz_state_win.h"

namespace varlo {
namespace {

// The quiz every test program of this folder carries, however it is stored.
constexpr char kLink[] = "www.varlo.fr";
constexpr char kFooter[] = "Bon jeu !";
constexpr COLORREF kLoadedBackground = RGB(0x10, 0x20, 0x30);
// The background a quiz has when no package colour is applied.
constexpr COLORREF kDefaultBackground = RGB(90, 95, 150);
// Control ID under which a standard message box holds its text.
constexpr int kMessageBoxTextId = 0xFFFF;

struct ShownMessage {
    std::string caption;
    std::string text;
};

// Closes every message box the thread under test shows, keeping its texts,
// so failure paths run without anybody at the keyboard.
class MessageBoxCloser {
public:
    // thread_ is set before the watcher starts, since watcher_ is the last member declared and so
    // the last constructed.
    MessageBoxCloser() : thread_(GetCurrentThreadId()), watcher_([this] { watch(); }) {}
    ~MessageBoxCloser() { stop(); }

    // Joins the watcher before reading shown_, which only the watcher writes; the destructor calls
    // stop again and, with the thread no longer joinable, only copies the list.
    std::vector<ShownMessage> stop() {
        done_ = true;
        if (watcher_.joinable()) watcher_.join();
        return shown_;
    }

private:
    void watch() {
        while (!done_) {
            EnumThreadWindows(thread_, closeMessageBox, reinterpret_cast<LPARAM>(this));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Message boxes use the dialog class "#32770". closing_ keeps the last box posted to, so a box
    // that survives a few polls is recorded once; PostMessageA does not wait on the thread under
    // test.
    static BOOL CALLBACK closeMessageBox(HWND window, LPARAM self) {
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        if (std::strcmp(className, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
        char caption[64] = {}, text[256] = {};
        GetWindowTextA(window, caption, sizeof caption);
        GetDlgItemTextA(window, kMessageBoxTextId, text, sizeof text);
        auto* closer = reinterpret_cast<MessageBoxCloser*>(self);
        if (closer->closing_ != window) closer->shown_.push_back({caption, text});
        closer->closing_ = window;
        PostMessageA(window, WM_COMMAND, IDOK, 0);
        return TRUE;
    }

    DWORD thread_;
    std::atomic<bool> done_{false};
    std::vector<ShownMessage> shown_;
    HWND closing_ = nullptr;
    std::thread watcher_;
};

// Copies a PATCH resource with a numeric ID; the result is empty when the module has none.
std::vector<uint8_t> resourceBytes(HMODULE module, int id) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), "PATCH");
    if (!found) return {};
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    return {bytes, bytes + SizeofResource(module, found)};
}

// Reads back the colour the brush was created with.
COLORREF brushColour(BrushHandle brush) {
    LOGBRUSH description{};
    GetObjectA(brush, sizeof description, &description);
    return description.lbColor;
}

// objects is declared after quiz, so it is built after quiz and destroyed before it.
struct PackageLoaderWin : ::testing::Test {
    QuizState quiz;
    SharedGdiObjects objects{quiz};
};

// Each test program stores the quiz its own way (see CMakeLists.txt).
using VARLO_LOADER_SUITE = PackageLoaderWin;

TEST_F(VARLO_LOADER_SUITE, BlocksAreStoredAsDeclared) {
    const char* enciphered = VARLO_ENCIPHERED_BLOCKS;  // "0" or "1" for blocks 0, 1, 2
    HMODULE self = GetModuleHandleA(nullptr);
    const std::vector<uint8_t> blocks[] = {
        {varloStoredBlock0, varloStoredBlock0 + 70}, resourceBytes(self, 104), resourceBytes(self, 105)};
    std::vector<uint8_t> decoded;
    for (int block = 0; block < 3; ++block) {
        SCOPED_TRACE(block);
        ASSERT_FALSE(blocks[block].empty());
        // Unpacking a stored block succeeds exactly when that block is stored plainly.
        EXPECT_EQ(unpackBlock(blocks[block].data(), blocks[block].size(), decoded) == UnpackResult::kOk,
                  enciphered[block] == '0');
    }
}

TEST_F(VARLO_LOADER_SUITE, LoadsTheQuizFromItsOwnResources) {
    HMODULE self = GetModuleHandleA(nullptr);
    // Snapshots of the stored bytes, compared after loading.
    const std::vector<uint8_t> block1Before = resourceBytes(self, 104);
    const std::vector<uint8_t> block0Before(varloStoredBlock0, varloStoredBlock0 + 70);
    ASSERT_FALSE(block1Before.empty());

    MessageBoxCloser closer;
    loadQuizPackage(quiz, self, varloStoredBlock0);
    // A good package shows no message box.
    EXPECT_TRUE(closer.stop().empty());

    EXPECT_STREQ(quiz.linkText, kLink);
    EXPECT_STREQ(quiz.footerText, kFooter);
    EXPECT_EQ(quiz.quizKind, kTextQuiz);
    EXPECT_EQ(quiz.questionCount, 2);
    EXPECT_EQ(quiz.answersPerQuestion, 2);
    EXPECT_STREQ(quiz.title, "Titre de test");
    EXPECT_STREQ(quiz.secondAnswerCaption, "Pr\xe9nom");
    const QuizQuestion* first = questionByNumber(quiz, 1);
    const QuizQuestion* second = questionByNumber(quiz, 2);
    EXPECT_STREQ(first->firstAnswer, "Hugo");
    EXPECT_STREQ(first->secondAnswer, "Victor");
    EXPECT_STREQ(first->prompt, "Qui a \xe9"
                                "crit ?");
    EXPECT_STREQ(second->secondAnswer, "-");
    EXPECT_EQ(quiz.extraType, 3);
    EXPECT_STREQ(first->extraText, "un");
    EXPECT_STREQ(second->extraText, "deux");
    EXPECT_STREQ(quiz.scoreCodes[0], "une sur deux");
    EXPECT_STREQ(quiz.scoreCodes[1], "deux sur deux");
    EXPECT_EQ(brushColour(quiz.backgroundBrush), kLoadedBackground);

    // Deciphering works on copies: the stored bytes stay as they were.
    EXPECT_EQ(resourceBytes(self, 104), block1Before);
    EXPECT_TRUE(std::equal(block0Before.begin(), block0Before.end(), varloStoredBlock0));
}

TEST_F(VARLO_LOADER_SUITE, MissingResourcesFailAfterBlock0) {
    MessageBoxCloser closer;
    // kernel32.dll holds no PATCH resources: block 0 still loads the link text, then one message
    // stops the load, leaving no questions and the default title and background.
    loadQuizPackage(quiz, GetModuleHandleA("kernel32.dll"), varloStoredBlock0);
    const std::vector<ShownMessage> shown = closer.stop();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Varlo");
    EXPECT_EQ(shown[0].text, "Erreur dans le d\xe9"
                             "chiffrage");
    EXPECT_EQ(quiz.questionCount, 0);
    EXPECT_STREQ(quiz.linkText, kLink);
    EXPECT_STREQ(quiz.title, "nom du varlo");
    EXPECT_EQ(brushColour(quiz.backgroundBrush), kDefaultBackground);
}

TEST_F(VARLO_LOADER_SUITE, UnreadableBlock0StopsEverything) {
    unsigned char garbage[70];
    std::memset(garbage, 0xFF, sizeof garbage);
    MessageBoxCloser closer;
    // Block 0 filled with 0xFF cannot be read, so even the link text stays empty and no question
    // list is made.
    loadQuizPackage(quiz, GetModuleHandleA(nullptr), garbage);
    EXPECT_EQ(closer.stop().size(), 1u);
    EXPECT_EQ(quiz.questionCount, 0);
    EXPECT_STREQ(quiz.linkText, "");
    EXPECT_EQ(quiz.firstQuestion, nullptr);
}

}  // namespace
}  // namespace varlo
