/*
 * Finds the known name nearest to one an author misspelt. Setting names are compared by edit
 * distance within a budget that grows with the name's length, with a prefix match as the fallback.
 * File names come from listing the regular files of the folder the name points into: a name that
 * differs only by case wins, and otherwise the nearest by case-insensitive edit distance.
 * didYouMean turns either result into the tail of a French message.
 */
#include "tools/builder/suggestions.h"

#include <algorithm>
#include <vector>

namespace varlo::tools {
namespace {

constexpr size_t kShortName = 4;   // names this short: one edit at most
constexpr size_t kMediumName = 8;  // up to this: two edits
constexpr size_t kLongNameEdits = 3;
constexpr size_t kPrefixMinLength = 4;  // "coul" is not yet a guess

// Worked values: a 4-byte name allows 1 edit, 5 to 8 bytes allow 2, and 9 or more allow 3.
size_t allowedEdits(size_t length) {
    if (length <= kShortName) return 1;
    if (length <= kMediumName) return 2;
    return kLongNameEdits;
}

// Only ASCII letters are folded; the bytes of an accented UTF-8 letter are left as they are, so
// such letters still differ by case.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

// Keeps a single row of the dynamic programming table, so memory grows with b only. row[j] is the
// distance from the first i bytes of a to the first j bytes of b, and `diagonal` saves the
// previous row's j-1 cell before it is overwritten. For example, "chat" against "chats" gives 1.
size_t nameDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::optional<std::string> closestName(std::string_view name, std::span<const std::string_view> candidates) {
    std::optional<std::string> best;
    // Starting one past the budget admits only candidates within it, and the strict < keeps the
    // first of equal distances in candidate order. Example: "coleur" (6 bytes, budget 2) reaches
    // "couleur" at distance 1.
    size_t bestDistance = allowedEdits(name.size()) + 1;
    for (std::string_view candidate : candidates) {
        // An exact match is skipped, so a known name never suggests itself.
        if (candidate == name) continue;
        size_t distance = nameDistance(name, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = std::string(candidate);
        }
    }
    if (best) return best;
    // The prefix fallback runs only when no candidate was near enough, and it returns the first
    // candidate in order that extends a name of at least 4 bytes.
    if (name.size() >= kPrefixMinLength)
        for (std::string_view candidate : candidates)
            if (candidate != name && candidate.starts_with(name)) return std::string(candidate);
    return std::nullopt;
}

std::optional<std::string> closeFileName(const std::filesystem::path& folder, std::string_view name) {
    namespace fs = std::filesystem;
    // `name` may go through sub-folders; only its last part is compared, and only against the
    // files of the folder it names.
    const fs::path wanted(std::u8string(name.begin(), name.end()));
    const fs::path parent = wanted.parent_path();
    const std::u8string leafUtf8 = wanted.filename().u8string();
    const std::string leaf(leafUtf8.begin(), leafUtf8.end());
    std::vector<std::string> names;
    std::error_code ec;
    fs::path searched = folder / parent;
    // With an empty folder and no sub-folder the path is empty, so the current directory is listed
    // instead.
    if (searched.empty()) searched = ".";
    // Any listing error ends the loop quietly, so an unreadable folder simply yields no
    // suggestion.
    for (fs::directory_iterator it(searched, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::u8string entry = it->path().filename().u8string();
        names.emplace_back(entry.begin(), entry.end());
    }
    // Sorting makes the result independent of directory order, so ties go to the alphabetically
    // first name.
    std::sort(names.begin(), names.end());
    // Puts the sub-folder part of `name` back in front of the found file, with forward slashes.
    auto relative = [&](const std::string& found) {
        const std::u8string text = (parent / fs::path(std::u8string(found.begin(), found.end()))).generic_u8string();
        return std::string(text.begin(), text.end());
    };
    // A case-only difference is preferred over any edit-distance match, and the identical file is
    // excluded.
    for (const std::string& candidate : names)
        if (candidate != leaf && lowered(candidate) == lowered(leaf)) return relative(candidate);
    std::optional<std::string> best;
    size_t bestDistance = allowedEdits(leaf.size()) + 1;
    for (const std::string& candidate : names) {
        size_t distance = nameDistance(lowered(leaf), lowered(candidate));
        if (candidate != leaf && distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    if (best) return relative(*best);
    return std::nullopt;
}

// Returns an empty string when there is no suggestion, so callers can append the result
// unconditionally.
std::string didYouMean(const std::optional<std::string>& suggestion) {
    if (!suggestion) return {};
    return " ; vouliez-vous dire \xC2\xAB " + *suggestion + " \xC2\xBB ?";
}

}  // namespace varlo::tools
