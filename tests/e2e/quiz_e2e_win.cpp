// Black-box runs of a built quiz executable: the driver starts it in a
// folder of its own, finds its controls by id across processes, types and
// judges answers, reads verdicts and score, closes it, checks the saved file
// byte for byte and starts it again to find everything restored.
//
// Environment (set by CTest): VARLO_E2E_QUIZ, the quiz executable;
// VARLO_E2E_WORK, a folder holding "play" (writable) and "readonly" (made
// read-only by the fixture script). Optional VARLO_E2E_SCREENSHOT: a .bmp
// path that receives a picture of the restored, partly solved quiz.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/header_ids.h"
#include "e2e/quiz_driver_win.h"
#include "questions/control_ids.h"
#include "support/whole_files_win.h"

namespace varlo::e2e {
namespace {

using testing::readWholeFile;

// Passed to every RunningQuiz so readiness waits for verdict label 12; it is also the number of
// lines in a saved file, each ended by "\r\n" even when its box is empty.
constexpr int kQuestions = 12;

// The quiz's main window as a 24-bit BMP, read from the screen.
bool screenshot(const RunningQuiz& quiz, const std::string& path) {
    HWND main = quiz.main();
    // Let the quiz paint everything before the screen is read.
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // The WM_NULL send returns only once the quiz's thread takes sent messages again, so the
    // redraw asked for above has been handled before the screen is copied.
    WaitForInputIdle(quiz.process(), kMessageTimeout);
    sendAndWait(main, WM_NULL);
    RECT r{};
    GetWindowRect(main, &r);
    // The window rectangle is in screen coordinates and includes the frame, so the copy is taken
    // from the screen at r.left, r.top rather than from the window's client area.
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A positive height gives a bottom-up DIB, the row order a BMP file stores, so the pixel bits
    // can be written as they are.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    // Each BMP row is padded to a multiple of 4 bytes: a width of 301 gives 903 bytes, rounded up
    // to 904.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD imageSize = stride * static_cast<DWORD>(height);
    // 0x4D42 is "BM" in little-endian order; the pixels start right after the 14-byte file header
    // and the 40-byte info header, at offset 54.
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) + imageSize,
                          0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    // CreateDIBSection has already run, so this size only goes into the header written to the
    // file.
    info.bmiHeader.biSizeImage = imageSize;
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    // The && chain stops at the first failed write, and the result is then false; how many bytes
    // were written is not checked.
    const bool ok = out != INVALID_HANDLE_VALUE && WriteFile(out, &file, sizeof file, &written, nullptr) &&
                    WriteFile(out, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr) &&
                    WriteFile(out, bits, imageSize, &written, nullptr);
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    // The old object goes back into the memory DC before the bitmap is deleted, since a bitmap
    // still selected into a DC should not be deleted.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

// Each test reads its paths again; a failed ASSERT in SetUp stops the test before its body runs.
// savedName_ is, for example, "quiz.txt" for "Z:\build\quiz.exe".
class TextQuiz : public ::testing::Test {
protected:
    void SetUp() override {
        executable_ = windowsPath(environment("VARLO_E2E_QUIZ"));
        work_ = windowsPath(environment("VARLO_E2E_WORK"));
        ASSERT_FALSE(executable_.empty()) << "VARLO_E2E_QUIZ is not set";
        ASSERT_FALSE(work_.empty()) << "VARLO_E2E_WORK is not set";
        savedName_ = savedAnswersName(executable_);
    }

    std::string executable_;
    std::string work_;
    std::string savedName_;
};

// The answers typed in the first run, and what each gives.
struct Typed {
    int box;
    const char* text;
    const char* verdict;
};
// Between them the answers give every verdict the tests check: three BRAVO, Quasiment, Anagramme
// and FAUX.
const Typed kTyped[] = {
    {1, "canberra", "BRAVO"},       {2, "rh\xf4ne", "BRAVO"},  // code page 1252 upper-cased: RH\xd4NE
    {3, "  Victor Hugo ", "BRAVO"},                            // spaces trimmed
    {4, "mont blan", "Quasiment"},  {5, "1798", "Anagramme"}, {12, "Seine", "FAUX"},
};

TEST_F(TextQuiz, PlaysClosesAndComesBackRestored) {
    const std::string directory = work_ + "\\play";
    const std::string savedPath = directory + "\\" + savedName_;
    // Deleting the saved file makes the first run start with every box empty and a score of " 0 /
    // 12".
    DeleteFileA(savedPath.c_str());
    std::string expectedFile;
    {
        RunningQuiz quiz(executable_, directory, kQuestions);
        ASSERT_TRUE(quiz.ready()) << "no quiz window from " << executable_;
        EXPECT_EQ(quiz.headerText(kScoreLabelId), " 0 / 12");
        EXPECT_EQ(quiz.headerText(kCodeBoxId), "");
        for (const Typed& typed : kTyped)
            EXPECT_EQ(quiz.typeAndJudge(typed.box, typed.text, typed.verdict), typed.verdict);
        EXPECT_EQ(quiz.verdict(6), "?");
        // Boxes 1, 2 and 3 are the only BRAVO verdicts, which gives " 3 / 12".
        EXPECT_EQ(quiz.headerText(kScoreLabelId), " 3 / 12");
        EXPECT_EQ(quiz.headerText(kCodeBoxId), "Trois : le compte est bon.");
        for (int box = 1; box <= kQuestions; ++box) expectedFile += quiz.boxText(box) + "\r\n";
        quiz.close();
        EXPECT_EQ(quiz.exitCode(), 0);
    }
    // The saved lines keep the text exactly as typed, with the spaces of box 3 left in, and boxes
    // 6 to 11 are empty lines.
    EXPECT_EQ(expectedFile,
              "canberra\r\nrh\xf4ne\r\n  Victor Hugo \r\nmont blan\r\n1798\r\n\r\n\r\n\r\n\r\n\r\n\r\nSeine\r\n");
    EXPECT_EQ(readWholeFile(savedPath), expectedFile);
    // readWholeFile gives "<missing>" for a file that does not exist, so no ".new" file may be
    // left beside the saved one.
    EXPECT_EQ(readWholeFile(savedPath + ".new"), "<missing>");

    // The second run has to rebuild both the box texts and their verdicts from the saved file
    // alone.
    RunningQuiz again(executable_, directory, kQuestions);
    ASSERT_TRUE(again.ready());
    for (const Typed& typed : kTyped) {
        EXPECT_EQ(again.boxText(typed.box), typed.text) << typed.box;
        EXPECT_EQ(again.verdict(typed.box), typed.verdict) << typed.box;
    }
    EXPECT_EQ(again.headerText(kScoreLabelId), " 3 / 12");
    EXPECT_EQ(again.headerText(kCodeBoxId), "Trois : le compte est bon.");
    const std::string picture = environment("VARLO_E2E_SCREENSHOT");
    if (!picture.empty()) EXPECT_TRUE(screenshot(again, windowsPath(picture)));
    again.close();
    EXPECT_EQ(again.exitCode(), 0);
    // Closing the restored quiz without changes must leave the saved bytes as they were.
    EXPECT_EQ(readWholeFile(savedPath), expectedFile);
}

TEST_F(TextQuiz, F2AndSauverSaveWithoutClosing) {
    const std::string directory = work_ + "\\play";
    const std::string savedPath = directory + "\\" + savedName_;
    DeleteFileA(savedPath.c_str());
    RunningQuiz quiz(executable_, directory, kQuestions);
    ASSERT_TRUE(quiz.ready());
    sendAndWait(quiz.box(7), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Jupiter"));
    // Bits 30 and 31 of the lParam mark a key release, and its low word is a repeat count of 1.
    PostMessageA(quiz.box(7), WM_KEYUP, VK_F2, 0xC03C0001);
    // Only box 7 is filled: six empty lines, "Jupiter", then five more, twelve lines in all.
    const std::string afterF2 = "\r\n\r\n\r\n\r\n\r\n\r\nJupiter\r\n\r\n\r\n\r\n\r\n\r\n";
    EXPECT_TRUE(pollUntil([&] { return readWholeFile(savedPath) == afterF2; })) << readWholeFile(savedPath);

    sendAndWait(quiz.box(8), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("L\xe9onard de Vinci"));
    // A post does not block the test, so the result is found by polling the file instead.
    PostMessageA(GetDlgItem(quiz.header(), kSaveButtonId), BM_CLICK, 0, 0);
    const std::string afterSauver = "\r\n\r\n\r\n\r\n\r\n\r\nJupiter\r\nL\xe9onard de Vinci\r\n\r\n\r\n\r\n\r\n";
    EXPECT_TRUE(pollUntil([&] { return readWholeFile(savedPath) == afterSauver; })) << readWholeFile(savedPath);
    EXPECT_TRUE(IsWindow(quiz.main()));
    quiz.close();
    EXPECT_EQ(quiz.exitCode(), 0);
}

TEST_F(TextQuiz, ReadOnlyFolderMakesThePlayerSaySo) {
    const std::string directory = work_ + "\\readonly";
    const std::string probe = directory + "\\probe.txt";
    // If the probe file can be created, the folder is still writable and the test is skipped
    // rather than failed.
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        DeleteFileA(probe.c_str());
        GTEST_SKIP() << directory << " accepts files here: this machine cannot make it read-only";
    }
    RunningQuiz quiz(executable_, directory, kQuestions);
    ASSERT_TRUE(quiz.ready());
    EXPECT_EQ(quiz.typeAndJudge(1, "Canberra", "BRAVO"), "BRAVO");

    PostMessageA(GetDlgItem(quiz.header(), kSaveButtonId), BM_CLICK, 0, 0);
    const MessageBoxSeen onSauver = quiz.dismissMessageBox();
    EXPECT_EQ(onSauver.caption, "Varlo");
    // The literal is split so that the hex escape stops at \xea and \xe9: written as one, "\xe9es"
    // would read the 'e' after it as another hex digit.
    EXPECT_NE(onSauver.text.find("n'ont pas pu \xeatre enregistr\xe9"
                                 "es"),
              std::string::npos)
        << onSauver.text;
    EXPECT_NE(onSauver.text.find(savedName_), std::string::npos) << onSauver.text;

    // F2 must give the same failure message as the Sauver button.
    PostMessageA(quiz.box(1), WM_KEYUP, VK_F2, 0xC03C0001);
    const MessageBoxSeen onF2 = quiz.dismissMessageBox();
    EXPECT_EQ(onF2.text, onSauver.text);

    quiz.close();
    // Closing shows one more warning that the answers are lost; after OK the quiz still exits with
    // 0.
    const MessageBoxSeen onClose = quiz.dismissMessageBox();
    EXPECT_EQ(onClose.caption, "Varlo");
    EXPECT_NE(onClose.text.find("perdues \xe0 la fermeture"), std::string::npos) << onClose.text;
    EXPECT_EQ(quiz.exitCode(), 0);
    EXPECT_EQ(readWholeFile(directory + "\\" + savedName_), "<missing>");
}

// A copy of `executable` in `directory` whose "PATCH" 104 resource (the
// packed questions) has its second half overwritten, so that it unpacks
// neither as stored nor deciphered; false when it cannot be made.
bool copyWithCorruptPackage(const std::string& executable, const std::string& directory, const std::string& copyName) {
    // The executable is loaded only as data, to read the bytes of its resource without running any
    // of its code.
    HMODULE image = LoadLibraryExA(executable.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!image) return false;
    std::string packed;
    if (HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(104), "PATCH")) {
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
        if (bytes) packed.assign(bytes, SizeofResource(image, found));
    }
    FreeLibrary(image);
    std::string file = readWholeFile(executable);
    // A resource shorter than 16 bytes, or one that is not found exactly once in the file, gives
    // false, so only the resource's own bytes get overwritten; for a 1000-byte resource at offset
    // at, bytes at+500 to at+999 become 0xFF.
    const size_t at = packed.size() < 16 ? std::string::npos : file.find(packed);
    if (at == std::string::npos || file.find(packed, at + 1) != std::string::npos) return false;
    std::fill(file.begin() + static_cast<std::ptrdiff_t>(at + packed.size() / 2),
              file.begin() + static_cast<std::ptrdiff_t>(at + packed.size()), '\xff');
    return testing::writeWholeFile(directory + "\\" + copyName, file);
}

TEST_F(TextQuiz, CorruptPackageLeavesTheSavedAnswersAsTheyWere) {
    const std::string directory = work_ + "\\corrupt";
    CreateDirectoryA(directory.c_str(), nullptr);
    // The copy keeps the executable's name, so the saved file it looks for is still savedName_.
    const std::string copyName = executable_.substr(executable_.find_last_of('\\') + 1);
    ASSERT_TRUE(copyWithCorruptPackage(executable_, directory, copyName));
    const std::string savedPath = directory + "\\" + savedName_;
    const std::string saved = "canberra\r\nrh\xf4ne\r\n\r\nmont blanc\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nSeine\r\n";
    ASSERT_TRUE(testing::writeWholeFile(savedPath, saved));

    // A question count of 0 and no wait: the refusal message box comes before any window, and must
    // be dismissed before waitForWindows() can succeed.
    RunningQuiz quiz(directory + "\\" + copyName, directory, 0, false);
    const MessageBoxSeen refused = quiz.dismissMessageBox();
    // Split for the same reason as above: 'c' is a hex digit too.
    EXPECT_EQ(refused.text, "Erreur dans le d\xe9"
                            "chiffrage");
    ASSERT_TRUE(quiz.waitForWindows());
    // Saving from an empty, refused quiz must not write its empty boxes over the saved answers.
    sendAndWait(GetDlgItem(quiz.header(), kSaveButtonId), BM_CLICK);  // "Sauver"
    EXPECT_EQ(readWholeFile(savedPath), saved);
    quiz.close();
    EXPECT_EQ(quiz.exitCode(), 0);
    EXPECT_EQ(readWholeFile(savedPath), saved);
    EXPECT_EQ(readWholeFile(savedPath + ".new"), "<missing>");
}

TEST_F(TextQuiz, SavedFileHeldAtStartUpIsNotOverwritten) {
    const std::string directory = work_ + "\\held";
    CreateDirectoryA(directory.c_str(), nullptr);
    const std::string savedPath = directory + "\\" + savedName_;
    // "quiz.txt" gives the aside file "quiz-nouveau.txt".
    const std::string asidePath = savedPath.substr(0, savedPath.size() - 4) + "-nouveau.txt";
    DeleteFileA(asidePath.c_str());
    const std::string saved = "canberra\r\n\r\n  Victor Hugo \r\n";
    ASSERT_TRUE(testing::writeWholeFile(savedPath, saved));
    // A backup or a virus scan holds the file, sharing nothing, while the quiz starts.
    HANDLE holder = CreateFileA(savedPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    RunningQuiz quiz(executable_, directory, kQuestions);
    ASSERT_TRUE(quiz.ready());
    const MessageBoxSeen atStart = quiz.dismissMessageBox();
    // The file is released before the close, so the quiz's question about replacing it is not
    // blocked by the handle.
    CloseHandle(holder);
    EXPECT_EQ(atStart.caption, "Varlo");
    EXPECT_NE(atStart.text.find("n'a pas pu \xeatre lu"), std::string::npos) << atStart.text;
    EXPECT_NE(atStart.text.find(savedName_), std::string::npos) << atStart.text;
    // The file could not be read, so box 1 starts empty instead of showing "canberra".
    EXPECT_EQ(quiz.boxText(1), "");
    EXPECT_EQ(quiz.typeAndJudge(7, "Jupiter", "BRAVO"), "BRAVO");

    quiz.close();
    // Answering IDNO keeps the held file unchanged and sends the answers to the aside file, whose
    // name the message gives.
    const MessageBoxSeen onClose = quiz.dismissMessageBox(IDNO);
    EXPECT_NE(onClose.text.find("Faut-il le remplacer"), std::string::npos) << onClose.text;
    EXPECT_NE(onClose.text.find(asidePath.substr(asidePath.find_last_of('\\') + 1)), std::string::npos) << onClose.text;
    EXPECT_EQ(quiz.exitCode(), 0);
    EXPECT_EQ(readWholeFile(savedPath), saved);
    EXPECT_EQ(readWholeFile(asidePath), "\r\n\r\n\r\n\r\n\r\n\r\nJupiter\r\n\r\n\r\n\r\n\r\n\r\n");
}

}  // namespace
}  // namespace varlo::e2e
