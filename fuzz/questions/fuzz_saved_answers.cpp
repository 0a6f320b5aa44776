// Any bytes (up to 1 MB) as a saved-answers file: the first byte says how
// many answer boxes ask for a line (0 to 255), the rest is the file. Every
// line handed out is at most 85 bytes and holds no CR; past the end lines are
// empty; saving those lines and reading the save back gives them again; and
// a save in which no box was built keeps every earlier line whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "questions/saved_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace varlo;
    if (size == 0 || size > (1u << 20)) return 0;
    const int boxes = data[0];
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);

    SavedLineCursor cursor(file);
    std::vector<std::optional<std::string>> lines;
    for (int box = 0; box < boxes; ++box) {
        std::string line = cursor.nextLine();
        if (line.size() > kSavedLineLimit || line.find('\r') != std::string::npos) std::abort();
        if (!file.starts_with(line) && box == 0) std::abort();
        lines.push_back(std::move(line));
    }

    const std::string saved = savedAnswersContent(lines);
    SavedLineCursor again(saved);
    for (const std::optional<std::string>& line : lines)
        if (again.nextLine() != *line) std::abort();
    if (!again.nextLine().empty()) std::abort();

    // No box built: every line of the earlier file comes back whole.
    const std::vector<std::optional<std::string>> unbuilt(static_cast<size_t>(boxes));
    const std::string kept = savedAnswersContent(unbuilt, file);
    SavedLineCursor before(file), after(kept);
    for (int box = 0; box < boxes; ++box)
        if (before.nextLine(std::string::npos) != after.nextLine(std::string::npos)) std::abort();
    return 0;
}
