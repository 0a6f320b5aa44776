#pragma once
// "Vouliez-vous dire ... ?": the known name nearest to one an author misspelt,
// for setting names (edit distance) and file names (case first, then edit
// distance among the files of the folder).

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varlo::tools {

// Levenshtein distance of two byte strings (unit costs).
size_t nameDistance(std::string_view a, std::string_view b);

// The candidate nearest to `name`, when it is near enough to be what the
// author meant: a few edits away (more for longer names), or `name` is the
// start of it ("couleur" for "couleur_de_fond").
std::optional<std::string> closestName(std::string_view name, std::span<const std::string_view> candidates);

// The file of `folder` (or of the sub-folder that `name` goes through) whose
// name differs from `name` only by case, or else is a few edits away; the
// result is written as `name` is, relative to `folder`. Empty when none.
std::optional<std::string> closeFileName(const std::filesystem::path& folder, std::string_view name);

// " ; vouliez-vous dire « X » ?" or nothing.
std::string didYouMean(const std::optional<std::string>& suggestion);

}  // namespace varlo::tools
