/*
 * Exercises the Windows side of saved answers against real windows and files. Each test runs in a
 * temporary current directory and builds an answer pane: a hidden top-level window with Edit
 * children numbered from 4001. It then saves with saveAnswers or saveAnswersOrWarn and reads back
 * with SavedAnswersReader. The fixture's unread_ is handed to the reader and to the warning
 * functions, which update it, so a failed read at start-up changes what later saves do.
 * MessageBoxWatcher reads and answers, from a second thread, the modal boxes the code shows on the
 * test thread.
 */
#include "questions/saved_answers_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/player_panes_win.h"

namespace varlo {
namespace {

using testing::readWholeFile;
using testing::writeWholeFile;

// A stand-in question pane: a window holding answer boxes 4001 and up.
class SavedAnswersWin : public ::testing::Test {
protected:
    // The temporary directory comes first, because savedAnswersPath() is a bare file name that
    // resolves in the current directory. The pane is never shown; the code finds the boxes under
    // it by control id.
    void SetUp() override {
        directory_ = std::make_unique<testing::TemporaryCurrentDirectory>();
        quiz_ = std::make_unique<QuizState>();
        pane_ = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(pane_, nullptr);
    }
    // Destroying the pane also destroys its Edit children. The directory goes last, after
    // everything that used its files.
    void TearDown() override {
        DestroyWindow(pane_);
        quiz_.reset();
        directory_.reset();
    }

    // Sets the counts the save code reads from QuizState, then creates one Edit per text with id
    // 4001 + index in box order. Passing fewer texts than questions × answers leaves the later
    // boxes unbuilt, as in a pane that stopped building part way.
    void makeBoxes(int questions, int answers, const std::vector<const char*>& texts, int kind = kPictureQuiz) {
        quiz_->questionCount = questions;
        quiz_->answersPerQuestion = answers;
        quiz_->quizKind = kind;
        for (size_t i = 0; i < texts.size(); ++i) {
            CreateWindowExA(0, "Edit", texts[i], WS_CHILD, 0, 0, 100, 20, pane_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(4001 + i)), GetModuleHandleA(nullptr),
                            nullptr);
        }
    }

    // Whether the last reader found a saved file it could not read and the
    // player has not chosen yet what becomes of it.
    bool unreadAtStart() const { return unread_ == UnreadFile::kAsk; }

    // Reads the saved file the way the pane does at start-up and records in unread_ whether an
    // existing file could not be read.
    std::vector<std::string> readBack(int boxes) {
        SavedAnswersReader reader(unread_);
        std::vector<std::string> lines;
        for (int box = 0; box < boxes; ++box) lines.push_back(reader.nextLine());
        return lines;
    }

    std::unique_ptr<testing::TemporaryCurrentDirectory> directory_;
    std::unique_ptr<QuizState> quiz_;
    HWND pane_ = nullptr;
    UnreadFile unread_ = UnreadFile::kNone;  // as the pane keeps it
};

// Keeping what follows the last backslash and swapping the final "exe" for "txt" must give exactly
// the name the code uses. The save must then land in the temporary directory under that name.
TEST_F(SavedAnswersWin, FileIsNamedAfterTheExecutableInTheCurrentDirectory) {
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string name = module;
    name = name.substr(name.find_last_of('\\') + 1);
    ASSERT_EQ(name.substr(name.size() - 4), ".exe");
    EXPECT_EQ(savedAnswersPath(), name.substr(0, name.size() - 3) + "txt");

    makeBoxes(1, 1, {"oui"});
    ASSERT_TRUE(saveAnswers(*quiz_, pane_));
    EXPECT_EQ(readWholeFile(directory_->path() + "\\" + savedAnswersPath()), "oui\r\n");
}

// 3 questions × 2 answers give 6 lines taken from boxes 4001 to 4006 in order. The empty third box
// still gets its own CR LF.
TEST_F(SavedAnswersWin, TwoAnswersAQuestionGiveOneLineEachInBoxOrder) {
    makeBoxes(3, 2, {"q1a", "q1b", "", "q2b", "caf\xe9", "-"});
    ASSERT_TRUE(saveAnswers(*quiz_, pane_));
    EXPECT_EQ(readWholeFile(savedAnswersPath()), "q1a\r\nq1b\r\n\r\nq2b\r\ncaf\xe9\r\n-\r\n");
    EXPECT_EQ(readBack(6), (std::vector<std::string>{"q1a", "q1b", "", "q2b", "caf\xe9", "-"}));
}

TEST_F(SavedAnswersWin, AllEmptyBoxesGiveBareLineEnds) {
    makeBoxes(4, 1, {"", "", "", ""});
    ASSERT_TRUE(saveAnswers(*quiz_, pane_));
    EXPECT_EQ(readWholeFile(savedAnswersPath()), "\r\n\r\n\r\n\r\n");
    EXPECT_EQ(readBack(4), (std::vector<std::string>(4)));
}

// A text quiz with 2 answers still writes 4 × 2 = 8 lines. With only four boxes built and no
// earlier file, the other four lines are empty.
TEST_F(SavedAnswersWin, TextQuizWithTwoAnswersKeepsTwoLinesAQuestion) {
    makeBoxes(4, 2, {"un", "deux", "trois", "quatre"}, kTextQuiz);
    ASSERT_TRUE(saveAnswers(*quiz_, pane_));
    EXPECT_EQ(readWholeFile(savedAnswersPath()), "un\r\ndeux\r\ntrois\r\nquatre\r\n\r\n\r\n\r\n\r\n");
}

// No questions give an empty file that exists, not a missing one, and reading it gives empty
// lines.
TEST_F(SavedAnswersWin, NoQuestionsGiveAnEmptyFile) {
    makeBoxes(0, 1, {});
    ASSERT_TRUE(saveAnswers(*quiz_, pane_));
    EXPECT_EQ(readWholeFile(savedAnswersPath()), "");
    EXPECT_EQ(readBack(2), (std::vector<std::string>(2)));
}

// Counting the non-folder entries after a save proves the temporary file was renamed over the old
// one, or removed, rather than left beside it. The "." and ".." entries are folders and are
// skipped.
TEST_F(SavedAnswersWin, SavingReplacesTheFileAndLeavesNoTemporaryBehind) {
    ASSERT_TRUE(writeWholeFile(savedAnswersPath(), "ancien\r\nancien\r\nancien\r\nancien\r\n"));
    makeBoxes(2, 1, {"nouveau", ""});
    ASSERT_TRUE(saveAnswers(*quiz_, pane_));
    EXPECT_EQ(readWholeFile(savedAnswersPath()), "nouveau\r\n\r\n");
    WIN32_FIND_DATAA found{};
    int files = 0;
    HANDLE search = FindFirstFileA("*", &found);
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    EXPECT_EQ(files, 1);
}

TEST_F(SavedAnswersWin, AFailedSaveKeepsTheAnswersSavedBefore) {
    const std::string before = "gard\xe9\r\n\r\n";
    ASSERT_TRUE(writeWholeFile(savedAnswersPath(), before));
    // The temporary file cannot be made: a folder has taken its name.
    ASSERT_TRUE(CreateDirectoryA((savedAnswersPath() + ".new").c_str(), nullptr));
    makeBoxes(2, 1, {"perdu", ""});
    EXPECT_FALSE(saveAnswers(*quiz_, pane_));
    EXPECT_EQ(readWholeFile(savedAnswersPath()), before);
}

// Three questions but only box 4001 built: the lines for boxes 4002 and 4003 are copied from the
// file already on disk.
TEST_F(SavedAnswersWin, BoxesThePaneNeverBuiltKeepTheirSavedAnswers) {
    // The pane stopped building after question 1 (a clip that would not play).
    ASSERT_TRUE(writeWholeFile(savedAnswersPath(), "un\r\ndeux\r\ntrois\r\n"));
    makeBoxes(3, 1, {"neuf"});
    ASSERT_TRUE(saveAnswers(*quiz_, pane_));
    EXPECT_EQ(readWholeFile(savedAnswersPath()), "neuf\r\ndeux\r\ntrois\r\n");
}

// Reads and dismisses the message box the GUI thread shows, from another thread.
class MessageBoxWatcher {
public:
    // Dismisses the box with `button` (IDOK, or IDYES / IDNO for a question).
    explicit MessageBoxWatcher(DWORD guiThread, int button = IDOK)
        : button_(button), thread_([this, guiThread] {
              // Polls every 10 ms, up to 500 times (about 5 s), over the GUI thread's top-level
              // windows. It stops once a box has been answered or the destructor sets done_. The
              // box is modal on the test thread, so only another thread can see it.
              for (int tries = 0; tries < 500 && !done_; ++tries) {
                  Sleep(10);
                  EnumThreadWindows(guiThread, &MessageBoxWatcher::visit, reinterpret_cast<LPARAM>(this));
              }
          }) {}
    // Setting done_ before joining makes a watcher whose box never appeared stop at its next check
    // instead of waiting out all 500 tries.
    ~MessageBoxWatcher() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
    }
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // Waits until the box was seen and dismissed (or the watch gave up).
    void finish() {
        // Joins without setting done_, so it waits for the box or the full timeout. caption_ and
        // text_ are read only after this join.
        if (thread_.joinable()) thread_.join();
    }
    const std::string& caption() const { return caption_; }
    const std::string& text() const { return text_; }

private:
    // "#32770" is the dialog class MessageBox windows use, and id 0xFFFF is the static holding the
    // message. Hidden dialogs are passed over. Posting WM_COMMAND with the button id closes the
    // box as if that button were pressed, and returning FALSE ends the enumeration.
    static BOOL CALLBACK visit(HWND window, LPARAM self) {
        auto* watcher = reinterpret_cast<MessageBoxWatcher*>(self);
        char className[32] = {};
        GetClassNameA(window, className, sizeof className);
        if (std::string(className) != "#32770" || !IsWindowVisible(window)) return TRUE;
        watcher->caption_ = testing::textOf(window);
        watcher->text_ = testing::textOf(GetDlgItem(window, 0xFFFF));
        watcher->done_ = true;
        PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(watcher->button_), 0);
        return FALSE;
    }

    const int button_;
    std::atomic<bool> done_{false};
    std::string caption_;
    std::string text_;
    std::thread thread_;
};

TEST_F(SavedAnswersWin, PlayerIsToldWhenTheFileCannotBeWritten) {
    ASSERT_TRUE(CreateDirectoryA((savedAnswersPath() + ".new").c_str(), nullptr));
    makeBoxes(1, 1, {"oui"});
    struct Case {
        SaveMoment moment;
        const char* ending;
    };
    for (const Case& row : {Case{SaveMoment::kOnRequest, "n'ont pas \xe9t\xe9 modifi\xe9"
                                                         "es."},
                            Case{SaveMoment::kBeforeClosing, "seront perdues \xe0 la fermeture."}}) {
        MessageBoxWatcher watcher(GetCurrentThreadId());
        EXPECT_FALSE(saveAnswersOrWarn(*quiz_, pane_, unread_, pane_, row.moment));
        watcher.finish();
        EXPECT_EQ(watcher.caption(), "Varlo");
        const std::string& text = watcher.text();
        EXPECT_EQ(text.rfind("Vos r\xe9ponses n'ont pas pu \xeatre enregistr\xe9"
                             "es",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find(directory_->path()), std::string::npos) << text;
        EXPECT_NE(text.find(savedAnswersPath()), std::string::npos) << text;
        const std::string ending = row.ending;
        // std::min keeps substr in range, so a text shorter than the ending fails the check
        // instead of throwing.
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), ending.size())), ending);
    }
    // "<missing>" is what readWholeFile gives for an absent file: neither failed save created the
    // saved file.
    EXPECT_EQ(readWholeFile(savedAnswersPath()), "<missing>");
}

// No watcher is made, so a box shown here would block the test.
TEST_F(SavedAnswersWin, ASuccessfulSaveShowsNothing) {
    makeBoxes(1, 1, {"oui"});
    EXPECT_TRUE(saveAnswersOrWarn(*quiz_, pane_, unread_, pane_));
}

// With the package refused and questionCount still 0, both calls report success yet leave the old
// file byte for byte and create no temporary file.
TEST_F(SavedAnswersWin, AQuizThatFailedToLoadWritesNothing) {
    const std::string before = "gard\xe9\r\nencore\r\n";
    ASSERT_TRUE(writeWholeFile(savedAnswersPath(), before));
    quiz_->packageRefused = 1;  // questionCount stays 0, as the loader leaves it
    EXPECT_TRUE(saveAnswers(*quiz_, pane_));
    EXPECT_TRUE(saveAnswersOrWarn(*quiz_, pane_, unread_, pane_, SaveMoment::kBeforeClosing));
    EXPECT_EQ(readWholeFile(savedAnswersPath()), before);
    EXPECT_EQ(readWholeFile(savedAnswersPath() + ".new"), "<missing>");
}

// The saved file held open without sharing by another program while the
// boxes are built: they start empty and the file is remembered as unread.
class UnreadSavedFile : public SavedAnswersWin {
protected:
    // Opening the file with share mode 0 makes the reader's own open fail. The boxes therefore
    // start empty and unread_ becomes kAsk. The holder is closed before any save, so what the
    // tests show is the effect of the player's answer, not of the lock.
    void SetUp() override {
        SavedAnswersWin::SetUp();
        ASSERT_TRUE(writeWholeFile(savedAnswersPath(), before_));
        HANDLE holder = CreateFileA(savedAnswersPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        EXPECT_EQ(readBack(2), (std::vector<std::string>{"", ""}));
        CloseHandle(holder);
        ASSERT_TRUE(unreadAtStart());
        makeBoxes(2, 1, {"nouveau", ""});
    }

    std::string asidePath() const { return asideAnswersFileName(savedAnswersPath()); }

    const std::string before_ = "ancienne r\xe9ponse\r\nautre\r\n";
};

// The box must give the full path and start with its own sentence. Once the package was refused,
// the call returns false and shows nothing, so no second watcher is needed.
TEST_F(UnreadSavedFile, PlayerIsToldAtStartUp) {
    MessageBoxWatcher watcher(GetCurrentThreadId());
    EXPECT_TRUE(warnIfSavedAnswersUnreadable(*quiz_, unread_, pane_));
    watcher.finish();
    EXPECT_EQ(watcher.caption(), "Varlo");
    EXPECT_EQ(watcher.text().rfind("Le fichier de vos r\xe9ponses existe mais n'a pas pu \xeatre lu", 0), 0u)
        << watcher.text();
    EXPECT_NE(watcher.text().find(directory_->path() + "\\" + savedAnswersPath()), std::string::npos);
    EXPECT_NE(watcher.text().find("sans votre accord"), std::string::npos);

    quiz_->packageRefused = 1;  // the package message said enough
    EXPECT_FALSE(warnIfSavedAnswersUnreadable(*quiz_, unread_, pane_));
}

// Answering No keeps the old file untouched and writes the new answers to the set-aside file.
TEST_F(UnreadSavedFile, SauverAsksToo) {
    MessageBoxWatcher watcher(GetCurrentThreadId(), IDNO);
    EXPECT_TRUE(saveAnswersOrWarn(*quiz_, pane_, unread_, pane_, SaveMoment::kOnRequest));
    watcher.finish();
    EXPECT_NE(watcher.text().find("Faut-il le remplacer"), std::string::npos) << watcher.text();
    EXPECT_EQ(readWholeFile(savedAnswersPath()), before_);
    EXPECT_EQ(readWholeFile(asidePath()), "nouveau\r\n\r\n");
}

// Answering clears kAsk, so the next save goes straight to the set-aside file and shows no box.
// The second file is written whole from the current boxes.
TEST_F(UnreadSavedFile, QuestionNamesBothFilesAndKeepingIsAskedOnce) {
    MessageBoxWatcher watcher(GetCurrentThreadId(), IDNO);
    EXPECT_TRUE(saveAnswersOrWarn(*quiz_, pane_, unread_, pane_, SaveMoment::kBeforeClosing));
    watcher.finish();
    const std::string& text = watcher.text();
    EXPECT_EQ(text.rfind("Le fichier de vos r\xe9ponses n'a pas pu \xeatre lu au d\xe9marrage", 0), 0u) << text;
    EXPECT_NE(text.find(directory_->path() + "\\" + savedAnswersPath()), std::string::npos) << text;
    EXPECT_NE(text.find(directory_->path() + "\\" + asidePath()), std::string::npos) << text;
    EXPECT_FALSE(unreadAtStart());

    // Asked once: the next save goes aside with no box at all.
    SetWindowTextA(GetDlgItem(pane_, 4002), "encore");
    MessageBoxWatcher none(GetCurrentThreadId());
    EXPECT_TRUE(saveAnswersOrWarn(*quiz_, pane_, unread_, pane_));
    EXPECT_EQ(none.caption(), "");
    EXPECT_EQ(readWholeFile(asidePath()), "nouveau\r\nencore\r\n");
    EXPECT_EQ(readWholeFile(savedAnswersPath()), before_);
}

// Answering Yes replaces the saved file and creates no set-aside file.
TEST_F(UnreadSavedFile, ReplacingItIsThePlayersChoice) {
    MessageBoxWatcher watcher(GetCurrentThreadId(), IDYES);
    EXPECT_TRUE(saveAnswersOrWarn(*quiz_, pane_, unread_, pane_, SaveMoment::kBeforeClosing));
    watcher.finish();
    EXPECT_EQ(readWholeFile(savedAnswersPath()), "nouveau\r\n\r\n");
    EXPECT_EQ(readWholeFile(asidePath()), "<missing>");
    EXPECT_FALSE(unreadAtStart());
}

// A missing file, an empty one and a readable one all leave unread_ unchanged; only a failed open
// sets kAsk.
TEST_F(SavedAnswersWin, OnlyAMissingOrReadableFileCountsAsRead) {
    EXPECT_EQ(readBack(1), std::vector<std::string>{""});
    EXPECT_FALSE(unreadAtStart());
    ASSERT_TRUE(writeWholeFile(savedAnswersPath(), ""));
    EXPECT_EQ(readBack(1), std::vector<std::string>{""});
    EXPECT_FALSE(unreadAtStart());
    ASSERT_TRUE(writeWholeFile(savedAnswersPath(), "lu\r\n"));
    EXPECT_EQ(readBack(1), std::vector<std::string>{"lu"});
    EXPECT_FALSE(unreadAtStart());
    // A folder under the file's name cannot be read either.
    ASSERT_TRUE(DeleteFileA(savedAnswersPath().c_str()));
    ASSERT_TRUE(CreateDirectoryA(savedAnswersPath().c_str(), nullptr));
    EXPECT_EQ(readBack(1), std::vector<std::string>{""});
    EXPECT_TRUE(unreadAtStart());
}

// The reader applies the same cutting rules as the byte cursor, here on a real file: 85 bytes
// kept, a bare LF kept, a final line without CR LF kept.
TEST_F(SavedAnswersWin, ReaderCutsLongLinesAndToleratesMissingOnes) {
    ASSERT_TRUE(writeWholeFile(savedAnswersPath(), std::string(100, 'a') + "\r\nb\nc\r\nfin"));
    EXPECT_EQ(readBack(5), (std::vector<std::string>{std::string(85, 'a'), "b\nc", "fin", "", ""}));
}

TEST_F(SavedAnswersWin, ReaderWithoutFileOrWithAnEmptyOneGivesEmptyLines) {
    EXPECT_EQ(readBack(3), (std::vector<std::string>(3)));
    ASSERT_TRUE(writeWholeFile(savedAnswersPath(), ""));
    EXPECT_EQ(readBack(3), (std::vector<std::string>(3)));
}

}  // namespace
}  // namespace varlo
