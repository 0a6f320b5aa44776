/*
 * Maps the numbered question kinds and extra types to the French words a quiz source uses and back
 * again, lists the keys a quiz table and a question table may hold, and folds a key to a plain
 * form. Name lookups compare bytes exactly, and normaliseKey is the separate step that makes
 * spelling variants of a key equal.
 */
#include "tools/builder/source_format.h"

#include <array>

namespace varlo::tools {
namespace {

// A kind's number is its index here, from 0 to 3.
constexpr std::array<std::string_view, 4> kKindNames = {"texte", "image", "son", "vid\xC3\xA9o"};

// Names of the extra types, by number. docs/quiz-format.md explains each.
constexpr std::array<std::string_view, kLastExtraType + 1> kExtraTypeNames = {
    "aucun",                      // 0: nothing more
    "seconde-image",              // 1: the second picture replaces the first
    "texte",                      // 2: the extra text is shown once solved
    "texte-et-seconde-image",     // 3: both
    "textes-a-la-fin",            // 4: every extra text shown once all is right
    "nombre-de-mots",             // 5: the word-count hint
    "texte-cache",                // 6: the extra text is carried, never shown
    "nombre-de-mots-puis-texte",  // 7: hint, replaced by the extra text once solved
};

}  // namespace

std::string_view kindName(int32_t kind) {
    // A number outside the table gives an empty view rather than a failure.
    if (kind < 0 || kind >= static_cast<int32_t>(kKindNames.size())) return {};
    return kKindNames[static_cast<size_t>(kind)];
}

std::optional<int32_t> kindFromName(std::string_view name) {
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (name == kKindNames[i]) return static_cast<int32_t>(i);
    // The unaccented spelling is also read as kind 3, but kindName always writes the accented one.
    if (name == "video") return 3;
    return std::nullopt;
}

std::string_view extraTypeName(int32_t extraType) {
    if (extraType < 0 || extraType >= static_cast<int32_t>(kExtraTypeNames.size())) return {};
    return kExtraTypeNames[static_cast<size_t>(extraType)];
}

std::optional<int32_t> extraTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kExtraTypeNames.size(); ++i)
        if (name == kExtraTypeNames[i]) return static_cast<int32_t>(i);
    // Extra types accept no other spellings.
    return std::nullopt;
}

std::string extraTypeNameList() {
    std::string list;
    for (size_t i = 0; i < kExtraTypeNames.size(); ++i) {
        if (i) list += ", ";
        // Builds text of the form "aucun" (0), "seconde-image" (1) and so on through the last
        // type.
        list.append("\"").append(kExtraTypeNames[i]).append("\" (").append(std::to_string(i)).append(")");
    }
    return list;
}

std::span<const std::string_view> quizKeys() {
    // Static, so the returned span stays valid after the call.
    static constexpr std::string_view kKeys[] = {kKeyKind,         kKeyTitle,         kKeyAuthor,     kKeyDescription,
                                                 kKeyLink,         kKeyFooter,        kKeyBackground, kKeyAnswers,
                                                 kKeyFirstCaption, kKeySecondCaption, kKeyExtraType,  kKeyScoreCodes,
                                                 kKeyEncipher,     kKeyStraighten,    kKeyQuestion};
    return kKeys;
}

std::span<const std::string_view> questionKeys() {
    static constexpr std::string_view kKeys[] = {kKeyAnswer,  kKeySecondAnswer,  kKeyPrompt, kKeyExtraText,
                                                 kKeyPicture, kKeySecondPicture, kKeyClip};
    return kKeys;
}

std::string normaliseKey(std::string_view key) {
    // Two-byte UTF-8 letters of French keys and their plain forms.
    struct Accent {
        std::string_view utf8;
        char plain;
    };
    // Only these two-byte sequences are folded. Any other non-ASCII byte is copied through
    // unchanged.
    static constexpr Accent kAccents[] = {
        {"\xC3\xA9", 'e'}, {"\xC3\xA8", 'e'}, {"\xC3\xAA", 'e'}, {"\xC3\xAB", 'e'}, {"\xC3\x89", 'e'},
        {"\xC3\x88", 'e'}, {"\xC3\x8A", 'e'}, {"\xC3\xA0", 'a'}, {"\xC3\xA2", 'a'}, {"\xC3\x80", 'a'},
        {"\xC3\xA7", 'c'}, {"\xC3\x87", 'c'}, {"\xC3\xAE", 'i'}, {"\xC3\xAF", 'i'}, {"\xC3\xB4", 'o'},
        {"\xC3\xBB", 'u'}, {"\xC3\xB9", 'u'}, {"\xC3\xBC", 'u'},
    };
    std::string plain;
    for (size_t i = 0; i < key.size();) {
        bool replaced = false;
        for (const Accent& accent : kAccents) {
            // substr stops at the end of the key, so a match attempted near the end never reads
            // past it.
            if (key.substr(i, accent.utf8.size()) == accent.utf8) {
                plain += accent.plain;
                i += accent.utf8.size();
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        char c = key[i++];
        // Spaces and hyphens become underscores and ASCII capitals are lowered. For example,
        // "Seconde-Image" becomes "seconde_image", and "RÉponse" becomes "reponse" because the
        // accent table maps capitals to lower-case letters.
        if (c == ' ' || c == '-') c = '_';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        plain += c;
    }
    return plain;
}

}  // namespace varlo::tools
