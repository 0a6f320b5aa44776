// Reads a quiz source (TOML) into a QuizSource, checking every rule the
// player relies on. Messages are in French, for the quiz authors.

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <span>

#include "content/lzw_unpacker.h"
#include "tools/builder/answer_typography.h"
#include "tools/builder/file_input.h"
#include "tools/builder/media_format.h"
#include "tools/builder/quiz_source.h"
#include "tools/builder/source_format.h"
#include "tools/builder/source_lint.h"
#include "tools/builder/suggestions.h"
#include "tools/builder/toml_depth_guard.h"
#include "tools/builder/toml_precheck.h"
#include "tools/packer/block_writer.h"
#include "tools/packer/cp1252.h"
#include "tools/packer/lzw_packer.h"

namespace varlo::tools {
namespace {

// Stripped from the start of the source text in readQuizSourceText before the size check and the
// lint, so a byte order mark never counts against the limit and is never seen by the parser.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// Each text limit is one byte less than the buffer it is copied into, and it is measured on the
// converted code page 1252 bytes, which hold one byte per character.
constexpr size_t kFieldMaxBytes = kTextSize - 1;
constexpr size_t kLinkMaxBytes = kLinkTextSize - 1;
constexpr size_t kFooterMaxBytes = kFooterTextSize - 1;
constexpr int64_t kMaxExtraType = 255;  // stored in one byte

// Wraps text in the fixed opening and closing marks, with one space inside each, so every setting
// name or value quoted in a message stands out from the surrounding French sentence.
std::string inQuotes(std::string_view text) { return "\xC2\xAB " + std::string(text) + " \xC2\xBB"; }

// toml++ regions hold 1-based line and column numbers; a line of 0 means the node has no known
// position, which keysOf checks for before falling back to the value's position.
SourcePlace placeOf(const toml::source_region& region) {
    return {static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

// Decodes the next code point of well-formed UTF-8 (toml++ has checked it).
char32_t nextCodePoint(std::string_view text, size_t& at, size_t& length) {
    // The lead byte gives the sequence length: below 0x80 one byte, below 0xE0 two, below 0xF0
    // three, otherwise four; its high marker bits are masked off and each continuation byte adds
    // six bits.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence that would run past the end is cut to the lead byte alone, so the loop in text()
    // always advances and never reads beyond the string.
    if (at + length > text.size()) length = 1;
    char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // Example: bytes 0xD0 0x90 give length 2, then (0xD0 & 0x1F) = 0x10, shifted left six and
    // joined with (0x90 & 0x3F) = 0x10, which yields 0x410.
    for (size_t i = 1; i < length; ++i) point = point << 6 | (byte(at + i) & 0x3F);
    size_t start = at;
    at += length;
    length = at - start;
    return point;
}

// Formats a code point as "U+" followed by at least four uppercase hexadecimal digits, so 0x410
// becomes "U+0410" and 0x1F600 becomes "U+1F600"; the 16-byte buffer fits any 32-bit value.
std::string codePointLabel(char32_t point) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(point));
    return buffer;
}

// The keys of one table, normalised, checked against the allowed ones.
using KeyMap = std::map<std::string, const toml::node*, std::less<>>;

// Reads one parsed TOML root into the shared QuizState and QuizSource. It reports every problem
// through Diagnostics and keeps going after an error, so one run shows the author as many faults
// as possible.
class SourceReader {
public:
    // quiz_ is bound to *source.quiz, so the QuizSource must already own its quiz state when the
    // reader is built; the reader keeps references to folder, source and diagnostics, which must
    // outlive it.
    SourceReader(const std::filesystem::path& folder, const ReadOptions& options, QuizSource& source,
                 Diagnostics& diagnostics)
        : folder_(folder), options_(options), source_(source), quiz_(*source.quiz), diagnostics_(diagnostics) {}

    void read(const toml::table& root);

private:
    void error(SourcePlace place, std::string message) { diagnostics_.error(place, std::move(message)); }
    void warning(SourcePlace place, std::string message) { diagnostics_.warning(place, std::move(message)); }

    // `question` is the question's number, 0 for the quiz's own settings.
    KeyMap keysOf(const toml::table& table, std::span<const std::string_view> allowed, int question);
    std::optional<std::string> text(const toml::node& node, std::string_view key, size_t maxBytes, bool pipeAllowed);
    std::string textOr(const KeyMap& keys, std::string_view key, size_t maxBytes);
    void readHeader(const KeyMap& keys, SourcePlace top);
    void readKind(const KeyMap& keys, SourcePlace top);
    void readBackground(const KeyMap& keys);
    void readAnswersPerQuestion(const KeyMap& keys);
    void readExtraType(const KeyMap& keys);
    void readEncipher(const KeyMap& keys);
    void readStraighten(const KeyMap& keys);
    std::string answerText(const toml::node& node, std::string_view key, int number);
    void checkKindFitsExtraType(const KeyMap& keys);
    void readQuestions(const KeyMap& keys);
    void readQuestion(const toml::table& table, int number);
    void readQuestionMedia(const KeyMap& keys, SourcePlace place, int number);
    void loadMedia(const toml::node& node, std::string_view key, MediaRole role, int number);
    void readScoreCodes(const KeyMap& keys);
    void checkShortAnswer(const std::string& answer, const toml::node& node, int number);
    void checkBlockSizes(const KeyMap& keys);

    const std::filesystem::path& folder_;
    // Held by value, unlike the other members, so readStraighten can switch straightening on for
    // this read without changing the caller's options.
    ReadOptions options_;
    QuizSource& source_;
    QuizState& quiz_;
    Diagnostics& diagnostics_;
    // Stays kTextQuiz when genre is missing or unknown, so kind checks still have a value;
    // kindKnown_ records whether it came from the file and suppresses media errors that would
    // follow from a guessed kind.
    int32_t kind_ = kTextQuiz;
    bool kindKnown_ = false;
};

// Names are normalised before the lookup, so every later find() uses the normalised constants.
// Unknown names are reported and left out of the map. When a duplicate is found, emplace keeps the
// first value and reports the second.
KeyMap SourceReader::keysOf(const toml::table& table, std::span<const std::string_view> allowed, int question) {
    // The location phrase is only used in the duplicate message; the unknown-setting message
    // builds its own from the question number.
    const std::string where = question > 0 ? "dans la question " + std::to_string(question)
                                           : std::string("en t\xC3\xAAte du quiz");
    KeyMap keys;
    for (const auto& [key, node] : table) {
        std::string name = normaliseKey(key.str());
        SourcePlace place = placeOf(key.source());
        // Some keys carry no position, so the value's position is used instead.
        if (place.line == 0) place = placeOf(node.source());
        bool known = false;
        for (std::string_view candidate : allowed) known |= name == candidate;
        if (!known) {
            error(place, unknownSettingMessage(key.str(), question));
            continue;
        }
        if (!keys.emplace(name, &node).second)
            error(place,
                  "r\xC3\xA9glage " + inQuotes(name) + " donn\xC3\xA9 deux fois " + where + " ; n'en gardez qu'un");
    }
    return keys;
}

// Returns the value converted to code page 1252 bytes, not UTF-8, or nullopt after reporting.
// Every check runs on the converted bytes, and line-break, NUL, pipe and length faults are all
// reported together before the value is refused.
std::optional<std::string> SourceReader::text(const toml::node& node, std::string_view key, size_t maxBytes,
                                              bool pipeAllowed) {
    SourcePlace place = placeOf(node.source());
    const auto* value = node.as_string();
    if (!value) {
        error(place, inQuotes(key) + " doit \xC3\xAAtre un texte entre guillemets, par exemple " + std::string(key) +
                         " = \"...\"");
        return std::nullopt;
    }
    const std::string& utf8 = value->get();
    bool ok = true;
    // A pre-scan names the first character outside code page 1252 with its code point, which is
    // more useful than the converter's generic failure; it stops at the first such character, so
    // only one is reported.
    for (size_t at = 0, length = 0; at < utf8.size();) {
        size_t start = at;
        char32_t point = nextCodePoint(utf8, at, length);
        if (codePointToCp1252(point) < 0) {
            error(place, inQuotes(key) + " contient le caract\xC3\xA8re " + inQuotes(utf8.substr(start, length)) +
                             " (" + codePointLabel(point) +
                             ") que le lecteur ne peut pas afficher (il n'existe pas en code page 1252) ; "
                             "remplacez-le");
            ok = false;
            break;
        }
    }
    std::string bytes, conversionError;
    if (ok && !utf8ToCp1252(utf8, bytes, conversionError)) {
        error(place, inQuotes(key) + " : " + conversionError);
        ok = false;
    }
    // The checks below need converted bytes, so an encoding fault ends the checks here.
    if (!ok) return std::nullopt;
    if (bytes.find_first_of("\r\n") != std::string::npos) {
        error(place, inQuotes(key) + " contient un saut de ligne ; \xC3\xA9"
                                     "crivez-le sur une seule ligne");
        ok = false;
    }
    if (bytes.find('\0') != std::string::npos) {
        error(place, inQuotes(key) + " contient un caract\xC3\xA8re nul (\\u0000) ; retirez-le");
        ok = false;
    }
    // Score codes pass pipeAllowed = true; every other field refuses '|' because it separates the
    // player's fields.
    if (!pipeAllowed && bytes.find('|') != std::string::npos) {
        error(place, inQuotes(key) + " contient le caract\xC3\xA8re \"|\", qui s\xC3\xA9pare les champs du quiz "
                                     "; retirez-le ou remplacez-le (par \"/\" par exemple)");
        ok = false;
    }
    // Example: 260 converted bytes against a maximum of 255 give a request to shorten by 5.
    if (bytes.size() > maxBytes) {
        error(place, inQuotes(key) + " fait " + std::to_string(bytes.size()) + " caract\xC3\xA8res ; le maximum est " +
                         std::to_string(maxBytes) + " : raccourcissez-le de " +
                         std::to_string(bytes.size() - maxBytes));
        ok = false;
    }
    if (!ok) return std::nullopt;
    return bytes;
}

// A missing key and an invalid value both give an empty string; in the second case text() has
// already reported the error, so the caller writes an empty field and carries on.
std::string SourceReader::textOr(const KeyMap& keys, std::string_view key, size_t maxBytes) {
    auto found = keys.find(key);
    if (found == keys.end()) return {};
    return text(*found->second, key, maxBytes, false).value_or("");
}

// The order is required: kind comes first because the answer-count warning and the media checks
// read kind_; extra type and straightening must be set before questions are read; questions must
// be read before score codes, which compare against questionCount.
void SourceReader::read(const toml::table& root) {
    SourcePlace top{1, 1};
    KeyMap keys = keysOf(root, quizKeys(), 0);
    readKind(keys, top);
    readHeader(keys, top);
    readBackground(keys);
    readAnswersPerQuestion(keys);
    readExtraType(keys);
    readEncipher(keys);
    readStraighten(keys);
    // The kind and extra-type pairing is only judged when genre was read successfully; otherwise
    // kind_ is just its default.
    if (kindKnown_) checkKindFitsExtraType(keys);
    readQuestions(keys);
    readScoreCodes(keys);
    // Block sizes are only measured on a quiz that read with no errors, so size errors never pile
    // on top of earlier ones.
    if (!diagnostics_.hasErrors()) checkBlockSizes(keys);
}

// The smallest packing of a decoded block, or 0 when none is possible.
size_t smallestPacking(const std::vector<uint8_t>& decoded) {
    // Tries every packing width from kMinPackWidth to kMaxPackWidth and keeps the smallest
    // successful size; 0 doubles as "no width worked". Example: if one width yields 300 bytes,
    // another 280 and the rest fail, the result is 280.
    size_t smallest = 0;
    for (unsigned width = kMinPackWidth; width <= kMaxPackWidth; ++width) {
        const PackResult packing = tryPackBlock(decoded.data(), decoded.size(), width);
        if (packing.ok() && (!smallest || packing.packedSize < smallest)) smallest = packing.packedSize;
    }
    return smallest;
}

void SourceReader::checkBlockSizes(const KeyMap& keys) {
    auto placeOfKey = [&](std::string_view key) {
        auto found = keys.find(key);
        return found == keys.end() ? SourcePlace{1, 1} : placeOf(found->second->source());
    };
    // Block 0 holds the link and footer texts; its packed size must fit the stored size. The
    // message reports the overflow, e.g. 530 packed bytes against a 512-byte store asks for 18
    // bytes fewer.
    size_t packed0 = smallestPacking(writeBlock0(quiz_));
    if (packed0 > kStoredBlock0Size)
        error(placeOfKey(keys.contains(kKeyLink) ? kKeyLink : kKeyFooter),
              "lien et pied_de_page ne tiennent pas dans les " + std::to_string(kStoredBlock0Size) +
                  " octets du bloc 0 une fois compress\xC3\xA9s (" + std::to_string(packed0) + " octets) : retirez " +
                  std::to_string(packed0 - kStoredBlock0Size) +
                  " octets \xC3\xA0 l'un ou \xC3\xA0 l'autre (une lettre retir\xC3\xA9"
                  "e gagne un peu plus d'un octet)");
    struct Block {
        std::vector<uint8_t> decoded;
        std::string what;
        SourcePlace place;
    };
    const Block blocks[] = {
        {writeBlock1(quiz_),
         "les textes du quiz (en-t\xC3\xAAte, r\xC3\xA9ponses, \xC3\xA9nonc\xC3\xA9s, textes en plus)",
         placeOfKey(kKeyQuestion)},
        {writeBlock2(quiz_), "les codes de score", placeOfKey(kKeyScoreCodes)},
    };
    // The unpacked limit is checked first; only a block within it is tried for packing, and an
    // empty block is not tried at all.
    for (const Block& block : blocks) {
        if (block.decoded.size() > kMaxUnpackedBlockSize) {
            error(block.place, block.what + " font " + std::to_string(block.decoded.size()) +
                                   " octets ; le lecteur en lit au plus " + std::to_string(kMaxUnpackedBlockSize) +
                                   " : raccourcissez-les de " +
                                   std::to_string(block.decoded.size() - kMaxUnpackedBlockSize) + " octets");
        } else if (!block.decoded.empty() && smallestPacking(block.decoded) == 0) {
            error(block.place, block.what + " ne se compressent pas en moins de " +
                                   std::to_string(kMaxPackedBlockSize) + " octets ; raccourcissez-les");
        }
    }
}

// A missing genre, a value that is not a string and an unknown name all leave kind_, kindKnown_
// and quizKind untouched, so later checks treat the quiz as a text quiz without media errors.
void SourceReader::readKind(const KeyMap& keys, SourcePlace top) {
    auto found = keys.find(kKeyKind);
    std::string kinds = "\"texte\", \"image\", \"son\" ou \"vid\xC3\xA9o\"";
    if (found == keys.end()) {
        error(top, "il manque le genre du quiz ; ajoutez par exemple genre = \"texte\" (" + kinds + ")");
        return;
    }
    const auto* value = found->second->as_string();
    std::optional<int32_t> kind = value ? kindFromName(value->get()) : std::nullopt;
    if (!kind) {
        error(placeOf(found->second->source()), "genre inconnu ; \xC3\xA9"
                                                "crivez " +
                                                    kinds);
        return;
    }
    kind_ = *kind;
    kindKnown_ = true;
    quiz_.quizKind = kind_;
}

void SourceReader::readHeader(const KeyMap& keys, SourcePlace top) {
    // A missing title is an error, but an empty title is still copied so the other fields are
    // filled and checked in the same run.
    if (!keys.contains(kKeyTitle)) error(top, "il manque le titre du quiz ; ajoutez titre = \"...\"");
    copyText(quiz_.title, kTextSize, textOr(keys, kKeyTitle, kFieldMaxBytes).c_str());
    copyText(quiz_.author, kTextSize, textOr(keys, kKeyAuthor, kFieldMaxBytes).c_str());
    copyText(quiz_.description, kTextSize, textOr(keys, kKeyDescription, kFieldMaxBytes).c_str());
    copyText(quiz_.firstAnswerCaption, kTextSize, textOr(keys, kKeyFirstCaption, kFieldMaxBytes).c_str());
    copyText(quiz_.secondAnswerCaption, kTextSize, textOr(keys, kKeySecondCaption, kFieldMaxBytes).c_str());
    // The link and footer have their own buffer sizes, and so their own limits, separate from the
    // other header texts.
    copyText(quiz_.linkText, kLinkTextSize, textOr(keys, kKeyLink, kLinkMaxBytes).c_str());
    copyText(quiz_.footerText, kFooterTextSize, textOr(keys, kKeyFooter, kFooterMaxBytes).c_str());
}

void SourceReader::readBackground(const KeyMap& keys) {
    // Defaults are written first, so a missing or malformed colour leaves the default background.
    quiz_.backgroundRed = kDefaultBackgroundRed;
    quiz_.backgroundGreen = kDefaultBackgroundGreen;
    quiz_.backgroundBlue = kDefaultBackgroundBlue;
    auto found = keys.find(kKeyBackground);
    if (found == keys.end()) return;
    const auto* value = found->second->as_string();
    std::string colour = value ? value->get() : "";
    // Exactly seven characters: '#' followed by six hexadecimal digits, in either case. Any other
    // length, including a shorthand such as "#FFF", is refused.
    bool ok = colour.size() == 7 && colour[0] == '#' &&
              colour.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) {
        error(placeOf(found->second->source()), "couleur_de_fond s'\xC3\xA9"
                                                "crit \"#RRVVBB\" (rouge, vert, bleu en hexad\xC3\xA9"
                                                "cimal), "
                                                "par exemple \"#5A5F96\"");
        return;
    }
    // std::stoi cannot fail here, because every digit was validated. Example: "#0A10FF" gives red
    // 10, green 16, blue 255.
    quiz_.backgroundRed = std::stoi(colour.substr(1, 2), nullptr, 16);
    quiz_.backgroundGreen = std::stoi(colour.substr(3, 2), nullptr, 16);
    quiz_.backgroundBlue = std::stoi(colour.substr(5, 2), nullptr, 16);
}

void SourceReader::readAnswersPerQuestion(const KeyMap& keys) {
    // 1 is the default, and the value kept when the setting is invalid.
    quiz_.answersPerQuestion = 1;
    auto found = keys.find(kKeyAnswers);
    if (found == keys.end()) return;
    std::optional<int64_t> value = found->second->value<int64_t>();
    // is_integer refuses any node that is not a TOML integer, whatever value<int64_t> returns for
    // it, and only 1 and 2 are accepted.
    if (!found->second->is_integer() || !value || (*value != 1 && *value != 2)) {
        error(placeOf(found->second->source()), "reponses_par_question vaut 1 ou 2");
        return;
    }
    quiz_.answersPerQuestion = static_cast<int32_t>(*value);
    // Depends on readKind having run first; with genre missing, kind_ is still kTextQuiz, so the
    // warning also fires then.
    if (kind_ == kTextQuiz && quiz_.answersPerQuestion == 2)
        warning(placeOf(found->second->source()),
                "un quiz texte n'a qu'une case par question : les secondes r\xC3\xA9ponses ne seront jamais "
                "demand\xC3\xA9"
                "es ; choisissez un quiz image, son ou vid\xC3\xA9o pour deux r\xC3\xA9ponses");
}

void SourceReader::readExtraType(const KeyMap& keys) {
    // 0 is the default, and the value kept after an invalid setting, which checkKindFitsExtraType
    // then judges in its place.
    quiz_.extraType = 0;
    auto found = keys.find(kKeyExtraType);
    if (found == keys.end()) return;
    const toml::node& node = *found->second;
    std::optional<int32_t> extraType;
    // Accepts either a known name or an integer from 0 to kMaxExtraType; an unknown name, a
    // negative or too-large number, or any other TOML type leaves extraType empty.
    if (const auto* name = node.as_string()) extraType = extraTypeFromName(name->get());
    if (const auto* number = node.as_integer(); number && number->get() >= 0 && number->get() <= kMaxExtraType)
        extraType = static_cast<int32_t>(number->get());
    if (!extraType) {
        error(placeOf(node.source()), "supplement inconnu ; \xC3\xA9"
                                      "crivez l'un de " +
                                          extraTypeNameList() + " (ou un nombre de 0 \xC3\xA0 255)");
        return;
    }
    quiz_.extraType = *extraType;
}

// When absent, or not a boolean, source_.encipher keeps the value it had when the QuizSource was
// reset.
void SourceReader::readEncipher(const KeyMap& keys) {
    auto found = keys.find(kKeyEncipher);
    if (found == keys.end()) return;
    if (const auto* flag = found->second->as_boolean())
        source_.encipher = flag->get();
    else
        error(placeOf(found->second->source()), "chiffrer vaut true ou false");
}

void SourceReader::readStraighten(const KeyMap& keys) {
    auto found = keys.find(kKeyStraighten);
    if (found == keys.end()) return;
    if (const auto* flag = found->second->as_boolean())
        options_.straightenAnswers |= flag->get();
    else
        error(placeOf(found->second->source()), "redresser vaut true ou false");
}

// An answer, with its typographic characters straightened when the author
// asked for it, or named in a warning otherwise.
std::string SourceReader::answerText(const toml::node& node, std::string_view key, int number) {
    // Works on the code page 1252 bytes returned by text(); an invalid value has already been
    // reported and comes back as an empty string with no marks.
    std::string answer = text(node, key, kFieldMaxBytes, false).value_or("");
    std::vector<TypographicMark> marks = typographicMarks(answer);
    if (marks.empty()) return answer;
    const std::string straightened = straightenAnswer(answer);
    if (options_.straightenAnswers) {
        // Straightening can lengthen an answer; if the result would pass the field limit, the
        // original answer is kept and the fault reported instead.
        if (straightened.size() > kFieldMaxBytes) {
            error(placeOf(node.source()), "question " + std::to_string(number) +
                                              " : une fois redress\xC3\xA9"
                                              "e, " +
                                              inQuotes(key) + " d\xC3\xA9passerait " + std::to_string(kFieldMaxBytes) +
                                              " caract\xC3\xA8res ; raccourcissez-la");
            return answer;
        }
        // Counts the answers actually changed, for the caller to report.
        ++source_.straightenedAnswers;
        return straightened;
    }
    // Lists each mark with its name and what the player would type instead, joined by commas. The
    // answer and the suggested replacement are converted back to UTF-8 for the message, because
    // the stored bytes are code page 1252.
    std::string list;
    for (const TypographicMark& mark : marks)
        list += (list.empty() ? "" : ", ") + inQuotes(mark.shown) + " (" + mark.name +
                ", l'\xC3\xA9l\xC3\xA8ve tapera " +
                (mark.typed == " " ? std::string("une espace ordinaire") : mark.typed) + ")";
    warning(placeOf(node.source()), "question " + std::to_string(number) + " : la r\xC3\xA9ponse " +
                                        inQuotes(cp1252ToUtf8(answer)) + " contient " + list +
                                        " ; un clavier ne tape pas " +
                                        (marks.size() > 1 ? "ces caract\xC3\xA8res" : "ce caract\xC3\xA8re") +
                                        " et la r\xC3\xA9ponse ne serait jamais trouv\xC3\xA9"
                                        "e : \xC3\xA9"
                                        "crivez " +
                                        std::string(key) + " = \"" + cp1252ToUtf8(straightened) +
                                        "\", ou construisez avec varlo build --redresser (ou redresser = true en "
                                        "t\xC3\xAAte du quiz)");
    return answer;
}

// Only called when genre was read. named shows the extra type as the author would write it: its
// name when it has one, otherwise the bare number, e.g. "supplement = 200".
void SourceReader::checkKindFitsExtraType(const KeyMap& keys) {
    auto found = keys.find(kKeyExtraType);
    if (found == keys.end()) return;
    SourcePlace place = placeOf(found->second->source());
    int32_t extraType = quiz_.extraType;
    std::string named = "supplement = " + std::to_string(extraType);
    if (!extraTypeName(extraType).empty()) named = "supplement = \"" + std::string(extraTypeName(extraType)) + "\"";
    // The cases are tried in order, so only the first that applies is reported: a mismatch for a
    // text quiz, a mismatch for another kind, a fitting but unknown number, then the hidden-text
    // warning.
    if (kind_ == kTextQuiz && !extraTypeFitsKind(kind_, extraType)) {
        error(place, "un quiz texte n'a ni panneau ni seconde image sous ses questions : " + named +
                         " ne s'y applique pas ; mettez supplement = \"aucun\" ou choisissez le genre \"image\"");
    } else if (!extraTypeFitsKind(kind_, extraType)) {
        error(place, "un quiz " + std::string(kindName(kind_)) + " n'a pas d'image \xC3\xA0 remplacer : " + named +
                         " ne s'y applique pas ; choisissez \"texte\", \"textes-a-la-fin\", "
                         "\"nombre-de-mots\" ou \"aucun\"");
    } else if (!isKnownExtraType(extraType)) {
        warning(place,
                named + " n'a pas de sens pour le lecteur : chaque question aura un panneau vide et cach\xC3\xA9");
    } else if (extraType == static_cast<int32_t>(ExtraType::kHiddenText)) {
        warning(place, "avec " + named + ", les textes en plus sont dans le quiz mais jamais montr\xC3\xA9s");
    }
}

void SourceReader::readQuestions(const KeyMap& keys) {
    // Reset first, so a missing or malformed question list leaves the quiz with zero questions.
    quiz_.questionCount = 0;
    auto found = keys.find(kKeyQuestion);
    if (found == keys.end()) {
        warning({1, 1}, "le quiz n'a aucune question ; ajoutez des tables [[question]]");
        return;
    }
    const auto* list = found->second->as_array();
    // An inline array of values, or a mix of tables and other values, is refused as a whole before
    // any question is read.
    if (!list || !list->is_array_of_tables()) {
        error(placeOf(found->second->source()), "chaque question est une table \xC3\xA0 part : \xC3\xA9"
                                                "crivez [[question]] (deux crochets) "
                                                "au-dessus de chacune");
        return;
    }
    int number = 0;
    for (const toml::node& item : *list) {
        ++number;
        // Reported once, at the first question over the limit, with the total overflow; every
        // question is still read and checked, and questionCount ends equal to the list size.
        // Example: kMaxQuestions + 3 tables give one error asking to remove 3.
        if (number == kMaxQuestions + 1)
            error(placeOf(item.source()),
                  "le quiz a " + std::to_string(list->size()) + " questions ; le lecteur en montre au plus " +
                      std::to_string(kMaxQuestions) + " : retirez-en " + std::to_string(list->size() - kMaxQuestions));
        // as_table() cannot return null here, because is_array_of_tables was checked above.
        readQuestion(*item.as_table(), number);
    }
    quiz_.questionCount = number;
}

void SourceReader::checkShortAnswer(const std::string& answer, const toml::node& node, int number) {
    // Precondition: the answer is non-empty, since front() and back() need a character;
    // readQuestion only calls this for non-empty answers.
    if (answer.front() == ' ' || answer.back() == ' ')
        warning(placeOf(node.source()), "question " + std::to_string(number) + " : la r\xC3\xA9ponse " +
                                            inQuotes(cp1252ToUtf8(answer)) +
                                            " commence ou finit par une espace ; le lecteur retire celles que "
                                            "le joueur tape, la question ne pourrait pas \xC3\xAAtre r\xC3\xA9solue");
    // Length is counted in code page 1252 bytes, so one byte per character; the placeholder for a
    // missing second answer is exempt even though it is short.
    if (answer.size() <= kShortAnswerLength && answer != kNoSecondAnswer)
        warning(placeOf(node.source()), "question " + std::to_string(number) + " : la r\xC3\xA9ponse " +
                                            inQuotes(cp1252ToUtf8(answer)) + " a " + std::to_string(answer.size()) +
                                            " caract\xC3\xA8re(s) ; jusqu'\xC3\xA0 3, le lecteur ne donne pas "
                                            "d'indice de proximit\xC3\xA9 (\"Presque\", \"Anagramme\"...)");
}

void SourceReader::readQuestion(const toml::table& table, int number) {
    SourcePlace place = placeOf(table.source());
    KeyMap keys = keysOf(table, questionKeys(), number);
    std::string prefix = "question " + std::to_string(number) + " : ";

    std::string answer, secondAnswer;
    // A missing answer is an error, yet the question is still appended below with an empty answer,
    // so question numbers and media ids stay aligned with the file.
    if (auto found = keys.find(kKeyAnswer); found != keys.end()) {
        answer = answerText(*found->second, kKeyAnswer, number);
        if (answer.empty())
            warning(placeOf(found->second->source()), prefix + "r\xC3\xA9ponse vide : la question ne pourra pas "
                                                               "\xC3\xAAtre r\xC3\xA9solue");
        else
            checkShortAnswer(answer, *found->second, number);
    } else {
        error(place, prefix + "il manque la r\xC3\xA9ponse ; ajoutez reponse = \"...\"");
    }

    auto second = keys.find(kKeySecondAnswer);
    // With two answers per question the second is required, and "-" marks a question that has only
    // one; with one answer per question, giving a second is an error and its value is never read.
    if (quiz_.answersPerQuestion == 2) {
        if (second == keys.end()) {
            error(place, prefix + "il manque la seconde r\xC3\xA9ponse ; ajoutez seconde_reponse = \"...\" "
                                  "(ou \"-\" si la question n'en a qu'une)");
        } else {
            secondAnswer = answerText(*second->second, kKeySecondAnswer, number);
            if (secondAnswer.empty())
                warning(placeOf(second->second->source()), prefix + "seconde r\xC3\xA9ponse vide ; \xC3\xA9"
                                                                    "crivez \"-\" si la question n'en a pas");
            else
                checkShortAnswer(secondAnswer, *second->second, number);
        }
    } else if (second != keys.end()) {
        error(placeOf(second->second->source()),
              prefix + "le quiz demande une seule r\xC3\xA9ponse par question ; retirez seconde_reponse ou "
                       "mettez reponses_par_question = 2 en t\xC3\xAAte du quiz");
    }

    std::string prompt = textOr(keys, kKeyPrompt, kFieldMaxBytes);
    // Only text quizzes warn about a missing prompt, because other kinds show their media in its
    // place.
    if (kind_ == kTextQuiz && prompt.empty())
        warning(place, prefix + "pas d'\xC3\xA9nonc\xC3\xA9 : dans un quiz texte, la ligne de la question "
                                "restera vide ; ajoutez enonce = \"...\"");

    std::string extraText;
    auto extra = keys.find(kKeyExtraText);
    // Extra text is read when the extra type carries text. When it is absent, a warning is given
    // only if that type also shows the text. When the type carries no text, giving it is an error.
    if (extraTypeHasText(quiz_.extraType)) {
        if (extra != keys.end())
            extraText = text(*extra->second, kKeyExtraText, kFieldMaxBytes, false).value_or("");
        else if (extraTypeShowsText(quiz_.extraType))
            warning(place, prefix + "pas de texte_en_plus : le panneau r\xC3\xA9v\xC3\xA9l\xC3\xA9 restera vide");
    } else if (extra != keys.end()) {
        error(placeOf(extra->second->source()),
              prefix + "ce quiz n'a pas de texte en plus (supplement = \"" +
                  std::string(extraTypeName(quiz_.extraType)) +
                  "\") ; retirez texte_en_plus ou choisissez un supplement qui en montre un (\"texte\", "
                  "\"texte-et-seconde-image\", \"textes-a-la-fin\", \"nombre-de-mots-puis-texte\")");
    }

    // The question is appended even after errors in it, and media are loaded afterwards, so they
    // can be attached under this question's number.
    QuizQuestion& question = appendQuestion(quiz_, answer.c_str(), secondAnswer.c_str(), prompt.c_str());
    copyText(question.extraText, kTextSize, extraText.c_str());
    readQuestionMedia(keys, place, number);
}

void SourceReader::readQuestionMedia(const KeyMap& keys, SourcePlace place, int number) {
    std::string prefix = "question " + std::to_string(number) + " : ";
    struct Slot {
        std::string_view key;
        MediaRole role;
        bool wanted;
        std::string missing;
        std::string unwanted;
    };
    // Each slot is wanted or unwanted depending on the kind. The second picture is wanted only in
    // a picture quiz whose extra type has one.
    bool picture = kind_ == kPictureQuiz;
    bool clip = kind_ == kSoundQuiz || kind_ == kVideoQuiz;
    bool second = picture && extraTypeHasSecondPicture(quiz_.extraType);
    const Slot slots[] = {
        {kKeyPicture, MediaRole::kPicture, picture, "il manque l'image ; ajoutez image = \"fichier.jpg\"",
         "seul un quiz \"image\" montre des images ; retirez image"},
        {kKeySecondPicture, MediaRole::kSecondPicture, second,
         "il manque la seconde image (supplement = \"" + std::string(extraTypeName(quiz_.extraType)) +
             "\") ; ajoutez seconde_image = \"fichier.jpg\"",
         "la seconde image ne sert qu'avec supplement = \"seconde-image\" ou \"texte-et-seconde-image\" "
         "dans un quiz \"image\" ; retirez seconde_image ou changez le supplement"},
        {kKeyClip, MediaRole::kClip, clip, "il manque l'extrait ; ajoutez extrait = \"fichier.wav\"",
         "seuls les quiz \"son\" et \"vid\xC3\xA9o\" jouent des extraits ; retirez extrait"},
    };
    // A missing wanted file, or a present unwanted one, is only an error when the kind came from
    // the file. With no known kind, kind_ stays a text quiz, so files that are given are skipped
    // without a word and never loaded.
    for (const Slot& slot : slots) {
        auto found = keys.find(slot.key);
        if (found == keys.end()) {
            if (slot.wanted && kindKnown_) error(place, prefix + slot.missing);
        } else if (!slot.wanted) {
            if (kindKnown_) error(placeOf(found->second->source()), prefix + slot.unwanted);
        } else {
            loadMedia(*found->second, slot.key, slot.role, number);
        }
    }
}

void SourceReader::loadMedia(const toml::node& node, std::string_view key, MediaRole role, int number) {
    SourcePlace place = placeOf(node.source());
    std::string prefix = "question " + std::to_string(number) + " : ";
    const auto* value = node.as_string();
    // The value must be a non-empty string. This is checked even when loading media is switched
    // off, and the check then stops before the disk is touched.
    if (!value || value->get().empty()) {
        error(place, prefix + inQuotes(key) + " doit nommer un fichier, par exemple " + std::string(key) +
                         " = \"tour-eiffel.jpg\"");
        return;
    }
    const std::string& name = value->get();
    if (!options_.loadMedia) return;
    // Built through std::u8string so the UTF-8 name from the TOML text is read as UTF-8 whatever
    // the platform's narrow encoding; the name is taken relative to the quiz's folder.
    std::filesystem::path path = folder_ / std::filesystem::path(std::u8string(name.begin(), name.end()));
    std::error_code ec;
    // Something that exists but is not a regular file, such as a directory, gets its own message
    // instead of "not found".
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        error(place, prefix + inQuotes(name) + " n'est pas un fichier (" + path.string() +
                         ") ; nommez le fichier de l'image ou de l'extrait lui-m\xC3\xAAme");
        return;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        // For a missing file, a close name in the quiz folder is suggested when one exists, with a
        // reminder that case matters.
        std::optional<std::string> near = closeFileName(folder_, name);
        error(place, prefix + "le fichier " + inQuotes(name) +
                         " est introuvable (cherch\xC3\xA9 ici : " + path.string() + ")" +
                         (near ? didYouMean(near) + " (les majuscules comptent)"
                               : std::string(" ; v\xC3\xA9rifiez son nom, relatif au dossier du quiz")));
        return;
    }
    std::vector<uint8_t> bytes;
    // The read is capped at kMaxMediaBytes, and any failure comes back as a reason that is quoted
    // in the message.
    if (std::string reason; !readInputFile(path, kMaxMediaBytes, bytes, reason)) {
        error(place, prefix + "impossible de lire " + inQuotes(name) + " : " + reason);
        return;
    }
    if (bytes.empty()) {
        error(place, prefix + "le fichier " + inQuotes(name) + " est vide");
        return;
    }
    // An unrecognised clip format is an error. A video in a sound quiz, or a sound in a video
    // quiz, only gets a warning, because the player can still use it.
    if (role == MediaRole::kClip) {
        ClipFormat format = detectClipFormat(bytes);
        if (format == ClipFormat::kUnknown) {
            error(place, prefix + inQuotes(name) +
                             " n'est pas un extrait que le lecteur sait jouer ; "
                             "utilisez du WAV ou du MP3 (son), de l'AVI (vid\xC3\xA9o)");
            return;
        }
        if (kind_ == kSoundQuiz && isVideoClip(format))
            warning(place,
                    prefix + inQuotes(name) + " est une vid\xC3\xA9o dans un quiz son : seul le son sera entendu");
        if (kind_ == kVideoQuiz && !isVideoClip(format))
            warning(place, prefix + inQuotes(name) + " est un son dans un quiz vid\xC3\xA9o : il n'y aura pas d'image");
        if (std::string caution = clipCaution(bytes); !caution.empty())
            warning(place, prefix + inQuotes(name) + " : " + caution);
    } else {
        // A non-empty problem string refuses the picture; a caution only warns, and the picture is
        // still stored.
        std::string problem = pictureProblem(bytes);
        if (!problem.empty()) {
            error(place, prefix + inQuotes(name) + " : " + problem + " ; enregistrez l'image en JPEG, GIF, BMP ou PNG");
            return;
        }
        if (std::string caution = pictureCaution(bytes); !caution.empty())
            warning(place, prefix + inQuotes(name) + " : " + caution);
    }
    // The id is the base plus the question number; second pictures use their own base, so a
    // question's two pictures never share an id.
    int base = role == MediaRole::kSecondPicture ? kSecondPictureIdBase : kPictureIdBase;
    source_.media.push_back({role, number, base + number, name, std::move(bytes)});
}

// count numbers every item, valid or not, so each code keeps its place and the error messages name
// it as codes[1], codes[2] and so on.
void SourceReader::readScoreCodes(const KeyMap& keys) {
    auto found = keys.find(kKeyScoreCodes);
    int count = 0;
    if (found != keys.end()) {
        const auto* list = found->second->as_array();
        // A value that is not an array stops here, so no shortage warning is added on top of the
        // error.
        if (!list) {
            error(placeOf(found->second->source()),
                  "codes est une liste de textes, un par score : codes = [\"...\", \"...\"]");
            return;
        }
        for (const toml::node& item : *list) {
            ++count;
            std::string key = "codes[" + std::to_string(count) + "]";
            std::optional<std::string> code = text(item, key, kFieldMaxBytes, true);
            // Codes beyond the question count are still checked by text(), warned about once at
            // the first extra code, and never stored.
            if (count > quiz_.questionCount) {
                if (count == quiz_.questionCount + 1)
                    warning(placeOf(item.source()),
                            "il y a " + std::to_string(list->size()) + " codes pour " +
                                std::to_string(quiz_.questionCount) +
                                " questions : les codes en trop ne seront jamais montr\xC3\xA9s et ne sont pas "
                                "gard\xC3\xA9s");
                continue;
            }
            // A code that failed its check leaves its line empty; only the first kScoreCodeLines
            // lines are stored.
            if (code && count <= kScoreCodeLines) copyText(quiz_.scoreCodes[count - 1], kTextSize, code->c_str());
        }
    }
    // Example: 3 codes for 5 questions warns about scores 4 to 5; 4 codes for 5 questions uses the
    // single form, naming only 5.
    if (count < quiz_.questionCount && quiz_.questionCount > 0) {
        SourcePlace place = found != keys.end() ? placeOf(found->second->source()) : SourcePlace{1, 1};
        std::string scores = count + 1 == quiz_.questionCount ? "\xC3\xA0 " + std::to_string(quiz_.questionCount)
                                                              : "de " + std::to_string(count + 1) + " \xC3\xA0 " +
                                                                    std::to_string(quiz_.questionCount);
        warning(place,
                std::to_string(count) + " code(s) de score pour " + std::to_string(quiz_.questionCount) +
                    " questions : " + scores +
                    " questions r\xC3\xA9solues, la case \"Code\" restera vide ; compl\xC3\xA9tez la liste codes");
    }
}

}  // namespace

// Linear search of the loaded media for the first file of the given question and role; returns
// null when that question has no such file, including when media loading was switched off.
const MediaFile* findMedia(const QuizSource& source, int question, MediaRole role) {
    for (const MediaFile& media : source.media)
        if (media.question == question && media.role == role) return &media;
    return nullptr;
}

namespace {

// Faults found before parsing, in the order of the file. The parser's or the
// pre-check's fault (`other`) gives way to the lint's explanation of the
// same line.
void reportSourceFaults(const SourceLint& lint, SourceFault other, Diagnostics& diagnostics) {
    std::vector<SourceFault> faults = lint.syntax;
    const bool explained = std::any_of(faults.begin(), faults.end(),
                                       [&](const SourceFault& fault) { return fault.place.line == other.place.line; });
    if (!explained) faults.push_back(std::move(other));
    faults.insert(faults.end(), lint.names.begin(), lint.names.end());
    std::stable_sort(faults.begin(), faults.end(), [](const SourceFault& a, const SourceFault& b) {
        return a.place.line != b.place.line ? a.place.line < b.place.line : a.place.column < b.place.column;
    });
    for (SourceFault& fault : faults) diagnostics.error(fault.place, std::move(fault.message));
}

}  // namespace

bool readQuizSourceText(std::string_view text, const std::filesystem::path& folder, QuizSource& source,
                        Diagnostics& diagnostics, const ReadOptions& options) {
    // The mark is removed from the view only; the caller's buffer is untouched.
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    // The output is reset before any check, so a failed read never leaves data from an earlier
    // source.
    source = QuizSource{};
    if (text.size() > kMaxSourceBytes) {
        diagnostics.error({}, "le fichier d\xC3\xA9passe " + megabytes(kMaxSourceBytes) +
                                  " ; un quiz n'en fait que quelques dizaines de Ko");
        return false;
    }
    SourceLint lint = lintSource(text);
    // An encoding fault from the lint ends the read at once; the later stages would only repeat
    // it.
    if (lint.encoding) {
        diagnostics.error(lint.encoding->place, lint.encoding->message);
        return false;
    }
    // The lint's faults are only reported when the parser or the pre-check
    // agrees that something is wrong: a source the parser reads is judged by
    // the reader alone, which says the same of names with more certainty.
    if (std::optional<PrecheckFault> fault = precheckToml(text)) {
        reportSourceFaults(lint, {fault->place, fault->message}, diagnostics);
        return false;
    }
    // The depth check runs before toml::parse, so nesting too deep for the parser is refused with
    // a message first.
    if (std::optional<PrecheckFault> fault = checkTomlDepth(text)) {
        diagnostics.error(fault->place, fault->message);
        return false;
    }
    toml::table root;
    try {
        // diagnostics.file() is passed as the source path, so parse errors carry the same file
        // name as the other diagnostics.
        root = toml::parse(text, diagnostics.file());
    } catch (const toml::parse_error& failure) {
        constexpr std::string_view kNotToml = "le fichier n'est pas du TOML valide : ";
        SourceFault parseFault{placeOf(failure.source()),
                               std::string(kNotToml) + explainParseError(failure.description())};
        // Lint faults on the parser's line get the same "not valid TOML" prefix, because
        // reportSourceFaults will keep them in place of the parser's own message.
        for (SourceFault& fault : lint.syntax)
            if (fault.place.line == parseFault.place.line) fault.message.insert(0, kNotToml);
        reportSourceFaults(lint, std::move(parseFault), diagnostics);
        return false;
    }
    // The reader runs only on a source that parsed; its result depends on diagnostics alone, so
    // any error, including one reported before this call, makes the read fail.
    SourceReader(folder, options, source, diagnostics).read(root);
    return !diagnostics.hasErrors();
}

bool readQuizSource(const std::filesystem::path& path, QuizSource& source, Diagnostics& diagnostics,
                    const ReadOptions& options) {
    std::vector<uint8_t> bytes;
    // The read is capped at kMaxSourceBytes. When it fails, the code tells an unreadable file
    // apart from a missing one; for a missing file it looks for a close name in the same folder.
    if (std::string reason; !readInputFile(path, kMaxSourceBytes, bytes, reason)) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            diagnostics.error({}, "impossible de lire le fichier : " + reason);
            return false;
        }
        const std::u8string leaf = path.filename().u8string();
        const std::optional<std::string> near = closeFileName(path.parent_path(),
                                                              std::string(leaf.begin(), leaf.end()));
        diagnostics.error({}, "impossible d'ouvrir le fichier" +
                                  (near ? didYouMean(near) : std::string(" ; v\xC3\xA9rifiez son nom et le dossier")));
        return false;
    }
    // The bytes are passed on unchanged as text; media names are resolved against the source
    // file's own folder.
    const std::string text(bytes.begin(), bytes.end());
    return readQuizSourceText(text, path.parent_path(), source, diagnostics, options);
}

}  // namespace varlo::tools
