// Writes a quiz back in its source format. The output is canonical: reading
// it and printing again gives the same text.

#include <cstdio>

#include "tools/builder/quiz_source.h"
#include "tools/builder/source_format.h"
#include "tools/packer/cp1252.h"

namespace varlo::tools {
namespace {

// A TOML basic string holding UTF-8 text.
std::string tomlStringOfUtf8(std::string_view utf8) {
    std::string out = "\"";
    for (size_t at = 0; at < utf8.size(); ++at) {
        unsigned char c = static_cast<unsigned char>(utf8[at]);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04X", c);
                    out += escape;
                } else if (c == 0xC2 && at + 1 < utf8.size() && static_cast<unsigned char>(utf8[at + 1]) >= 0x80 &&
                           static_cast<unsigned char>(utf8[at + 1]) <= 0x9F) {
                    // C1 control characters (unassigned bytes of the code page).
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(utf8[at + 1]));
                    out += escape;
                    ++at;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// UTF-8 text for a comment line: TOML forbids control characters there (a
// title may hold some, escaped in its own string), so each becomes a space.
std::string commentText(std::string_view utf8) {
    // Each control character becomes one space; a two-byte C1 character also becomes a single
    // space.
    std::string out;
    for (size_t at = 0; at < utf8.size(); ++at) {
        unsigned char c = static_cast<unsigned char>(utf8[at]);
        bool c1 = c == 0xC2 && at + 1 < utf8.size() && static_cast<unsigned char>(utf8[at + 1]) >= 0x80 &&
                  static_cast<unsigned char>(utf8[at + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
            out += ' ';
            at += c1 ? 1 : 0;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A TOML basic string of code-page-1252 bytes.
std::string tomlString(std::string_view cp1252) { return tomlStringOfUtf8(cp1252ToUtf8(cp1252)); }

std::string line(std::string_view key, const std::string& value) { return std::string(key) + " = " + value + "\n"; }

// Writes the low 8 bits of each channel as "#RRGGBB" with quotes. The default 90, 95, 150 gives
// "#5A5F96", which fits the 16-byte buffer.
std::string colour(const QuizState& quiz) {
    char text[16];
    std::snprintf(text, sizeof text, "\"#%02X%02X%02X\"", quiz.backgroundRed & 0xFF, quiz.backgroundGreen & 0xFF,
                  quiz.backgroundBlue & 0xFF);
    return text;
}

// A name from the format's vocabulary, in quotes (it needs no escaping).
std::string quotedName(std::string_view name) { return std::string(1, '"').append(name).append(1, '"'); }

// A value with no name, such as one above 7, is written as a bare number, so it still appears in
// the output.
std::string extraType(int32_t value) {
    std::string_view name = extraTypeName(value);
    return name.empty() ? std::to_string(value) : quotedName(name);
}

}  // namespace

std::string printQuizSource(const QuizSource& source) {
    // source.quiz must not be null.
    const QuizState& quiz = *source.quiz;
    std::string out;
    out += "# Quiz varlo : " + commentText(cp1252ToUtf8(quiz.title)) + "\n";
    out += "# Format d\xC3\xA9"
           "crit dans docs/quiz-format.md ; construire avec : varlo build ce-fichier.toml -o quiz.exe\n\n";
    std::string_view kind = kindName(quiz.quizKind);
    // A kind with no name is printed as "?".
    out += line(kKeyKind, quotedName(kind.empty() ? "?" : kind));
    out += line(kKeyTitle, tomlString(quiz.title));
    out += line(kKeyAuthor, tomlString(quiz.author));
    out += line(kKeyDescription, tomlString(quiz.description));
    out += line(kKeyLink, tomlString(quiz.linkText));
    out += line(kKeyFooter, tomlString(quiz.footerText));
    out += line(kKeyBackground, colour(quiz));
    // Any count other than 2 is printed as 1, and the second answers below follow that choice.
    int answers = quiz.answersPerQuestion == 2 ? 2 : 1;
    out += line(kKeyAnswers, std::to_string(answers));
    // With one answer, the captions are still printed when either is set, so a caption is not
    // lost.
    if (answers == 2 || quiz.firstAnswerCaption[0] || quiz.secondAnswerCaption[0]) {
        out += line(kKeyFirstCaption, tomlString(quiz.firstAnswerCaption));
        out += line(kKeySecondCaption, tomlString(quiz.secondAnswerCaption));
    }
    out += line(kKeyExtraType, extraType(quiz.extraType));
    if (source.encipher) out += line(kKeyEncipher, "true");

    // Writes no more codes than there are questions, and never more than kScoreCodeLines.
    int count = std::min(quiz.questionCount, kScoreCodeLines);
    out += "\n# Code montr\xC3\xA9 quand 1, 2, 3... questions sont r\xC3\xA9solues.\n";
    out += std::string(kKeyScoreCodes) + " = [";
    for (int k = 0; k < count; ++k) out += "\n    " + tomlString(quiz.scoreCodes[k]) + ",";
    // An empty list stays on one line as "codes = []".
    out += count ? "\n]\n" : "]\n";

    int number = 0;
    // Questions are numbered from 1 in list order. The same number labels the header comment and
    // looks up the media.
    for (const QuizQuestion* question = quiz.firstQuestion; question; question = question->next) {
        ++number;
        out.append("\n[[").append(kKeyQuestion).append("]]  # ").append(std::to_string(number)).append("\n");
        out += line(kKeyAnswer, tomlString(question->firstAnswer));
        if (answers == 2) out += line(kKeySecondAnswer, tomlString(question->secondAnswer));
        out += line(kKeyPrompt, tomlString(question->prompt));
        // Extra text is written when the type has text and either the question has some, or the
        // quiz is not a text quiz and the type shows text. In that second case even an empty field
        // is printed.
        if (extraTypeHasText(quiz.extraType) &&
            (question->extraText[0] || (quiz.quizKind != kTextQuiz && extraTypeShowsText(quiz.extraType))))
            out += line(kKeyExtraText, tomlString(question->extraText));
        static constexpr std::pair<MediaRole, std::string_view> kMediaKeys[] = {
            {MediaRole::kPicture, kKeyPicture},
            {MediaRole::kSecondPicture, kKeySecondPicture},
            {MediaRole::kClip, kKeyClip},
        };
        // Each role is looked up by question number, and a missing file gives no line. Media names
        // are printed as UTF-8 without any code-page conversion.
        for (const auto& [role, key] : kMediaKeys)
            if (const MediaFile* media = findMedia(source, number, role))
                out += line(key, tomlStringOfUtf8(media->name));
    }
    return out;
}

}  // namespace varlo::tools
