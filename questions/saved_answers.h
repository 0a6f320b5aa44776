#pragma once
// The saved-answers file without the platform: its name, how its lines are
// read back, and the bytes a save writes. One line per answer box, each
// ended by CR LF; only the typed texts, nothing else.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varlo {

// Most characters a saved line gives back (the answer boxes take no more).
inline constexpr std::size_t kSavedLineLimit = 85;

// The file's name from the executable's full path: the name after the last
// backslash with its last three characters replaced by "txt" (jeu.exe keeps
// its answers in jeu.txt). A name shorter than three characters gets ".txt"
// added instead, so nothing is written outside the name. The result is a
// relative path: the file lives in the current directory.
std::string savedAnswersFileName(std::string_view modulePath);

// Where the answers go when the player keeps a saved file that could not be
// read at start-up: beside it, "-nouveau" before its ".txt" (jeu.txt gives
// jeu-nouveau.txt; a name without ".txt" gets "-nouveau.txt" added).
std::string asideAnswersFileName(std::string_view savedName);

// Walks the file's bytes one answer box at a time. Only CR ends a line's
// text: a bare LF before it is kept as an ordinary character, and anything
// between the CR and the next LF is skipped. Past the end every line is empty.
class SavedLineCursor {
public:
    SavedLineCursor() = default;
    explicit SavedLineCursor(std::string_view bytes) : bytes_(bytes) {}

    // The next box's text: the line's first `limit` bytes at most.
    std::string nextLine(std::size_t limit = kSavedLineLimit);

private:
    std::string_view bytes_;
    std::size_t cursor_ = 0;
};

// The bytes a save writes: every text followed by CR LF, in box order. A box
// given as nullopt was never built (the question pane stopped early); its
// line is kept whole from `previousFile`, the file's content before the
// save, so its saved answer is not lost.
std::string savedAnswersContent(const std::vector<std::optional<std::string>>& boxTexts,
                                std::string_view previousFile = {});

}  // namespace varlo
