/*
 * Builds the saved-answers file's name, its aside name and the bytes a save writes, with no
 * platform calls. SavedLineCursor walks an earlier file's bytes so that savedAnswersContent can
 * take a box's line from it whenever that box's text is missing.
 */
#include "questions/saved_answers.h"

namespace varlo {

std::string savedAnswersFileName(std::string_view modulePath) {
    const std::size_t slash = modulePath.find_last_of('\\');
    // Example: "C:\q\jeu.exe" has its last backslash at index 4, leaving "jeu.exe", which becomes
    // "jeu.txt"; a name of "ab" becomes "ab.txt".
    std::string name(slash == std::string_view::npos ? modulePath : modulePath.substr(slash + 1));
    if (name.size() < 3) return name + ".txt";
    name.replace(name.size() - 3, 3, "txt");
    return name;
}

std::string asideAnswersFileName(std::string_view savedName) {
    constexpr std::string_view extension = ".txt";
    constexpr std::string_view mark = "-nouveau";
    std::string name(savedName);
    // The test is strictly longer, so a name that is just ".txt" counts as having no extension and
    // becomes ".txt-nouveau.txt".
    if (name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
        return name.insert(name.size() - extension.size(), mark);
    }
    return name.append(mark).append(extension);
}

std::string SavedLineCursor::nextLine(std::size_t limit) {
    std::string text;
    // Stops at CR, at the end of the bytes, or at `limit` characters; an LF met here is copied
    // into the text.
    while (cursor_ < bytes_.size() && bytes_[cursor_] != '\r' && text.size() < limit) {
        text.push_back(bytes_[cursor_++]);
    }
    // Skip the rest of a long line, then past its CR and the LF after it.
    const std::size_t cr = bytes_.find('\r', cursor_);
    cursor_ = cr == std::string_view::npos ? bytes_.size() : cr;
    const std::size_t lf = bytes_.find('\n', cursor_);
    cursor_ = lf == std::string_view::npos ? bytes_.size() : lf + 1;
    return text;
}

std::string savedAnswersContent(const std::vector<std::optional<std::string>>& boxTexts,
                                std::string_view previousFile) {
    SavedLineCursor previous(previousFile);
    std::string content;
    for (const std::optional<std::string>& text : boxTexts) {
        // Read for every box, even one whose text is present, so box n always lines up with line
        // n; npos keeps the whole line.
        const std::string previousLine = previous.nextLine(std::string::npos);
        content += text ? *text : previousLine;
        content += "\r\n";
    }
    return content;
}

}  // namespace varlo
