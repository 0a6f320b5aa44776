#pragma once
// The vocabulary of a quiz source file (docs/quiz-format.md): its keys, the
// names of the quiz kinds and of the extra-text types, and what each extra
// type needs from every question.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "content/extra_type.h"  // what each extra type needs and shows

namespace varlo::tools {

// Top-level keys.
inline constexpr std::string_view kKeyKind = "genre";
inline constexpr std::string_view kKeyTitle = "titre";
inline constexpr std::string_view kKeyAuthor = "auteur";
inline constexpr std::string_view kKeyDescription = "description";
inline constexpr std::string_view kKeyLink = "lien";
inline constexpr std::string_view kKeyFooter = "pied_de_page";
inline constexpr std::string_view kKeyBackground = "couleur_de_fond";
inline constexpr std::string_view kKeyAnswers = "reponses_par_question";
inline constexpr std::string_view kKeyFirstCaption = "legende_premiere_reponse";
inline constexpr std::string_view kKeySecondCaption = "legende_seconde_reponse";
inline constexpr std::string_view kKeyExtraType = "supplement";
inline constexpr std::string_view kKeyScoreCodes = "codes";
inline constexpr std::string_view kKeyEncipher = "chiffrer";
inline constexpr std::string_view kKeyQuestion = "question";
inline constexpr std::string_view kKeyStraighten = "redresser";  // build-time only, not stored

// Keys of one [[question]] table.
inline constexpr std::string_view kKeyAnswer = "reponse";
inline constexpr std::string_view kKeySecondAnswer = "seconde_reponse";
inline constexpr std::string_view kKeyPrompt = "enonce";
inline constexpr std::string_view kKeyExtraText = "texte_en_plus";
inline constexpr std::string_view kKeyPicture = "image";
inline constexpr std::string_view kKeySecondPicture = "seconde_image";
inline constexpr std::string_view kKeyClip = "extrait";

// Every top-level key, and every key of one [[question]] table.
std::span<const std::string_view> quizKeys();
std::span<const std::string_view> questionKeys();

// A second answer of "-" means the question asks for its first answer only.
inline constexpr std::string_view kNoSecondAnswer = "-";

// Background of the question pane when the source names none: RGB(90, 95, 150).
inline constexpr int kDefaultBackgroundRed = 90;
inline constexpr int kDefaultBackgroundGreen = 95;
inline constexpr int kDefaultBackgroundBlue = 150;

// Resource ids of the media of question n (1-based).
inline constexpr int kPictureIdBase = 400;
inline constexpr int kSecondPictureIdBase = 10400;

// Answers this short get no closeness hints from the player.
inline constexpr size_t kShortAnswerLength = 3;

// "texte", "image", "son", "vidéo" for the kinds 0..3.
std::string_view kindName(int32_t kind);
// Accepts the four names (and "video" without the accent).
std::optional<int32_t> kindFromName(std::string_view name);

// Readable name of an extra type 0..7, empty above.
std::string_view extraTypeName(int32_t extraType);
std::optional<int32_t> extraTypeFromName(std::string_view name);
// All names with their numbers, for messages: "aucun (0), seconde-image (1), ...".
std::string extraTypeNameList();

// A key as the author wrote it, lowered, accents taken off and spaces or
// hyphens made underscores, so "Réponse", "seconde réponse" and
// "seconde-reponse" all name the keys above.
std::string normaliseKey(std::string_view key);

}  // namespace varlo::tools
