/*
 * Builds one self-contained HTML answer sheet from a parsed quiz and its media. The quiz's texts
 * are held in code page 1252; `shown` converts them to UTF-8 and escapes them for HTML, while text
 * that is already UTF-8 goes through `escaped` alone. The page has a header with the title, author
 * and settings, then one box per question with its pictures inlined as base64 data URLs, its
 * answers and any revealed extra, then a table of score codes. An answer containing typographic
 * marks gets an extra line showing what a keyboard would type instead.
 */
#include "tools/builder/answer_sheet.h"

#include "tools/builder/answer_typography.h"
#include "tools/builder/media_format.h"
#include "tools/builder/source_format.h"
#include "tools/packer/cp1252.h"

namespace varlo::tools {
namespace {

// The break-inside rules keep each question box whole on one printed page. The print media block
// removes the page margin and darkens the borders.
constexpr char kStyle[] =
    "body{font-family:Arial,Helvetica,sans-serif;margin:1.5em;color:#111}"
    "h1{margin-bottom:.2em}.meta{color:#555}"
    ".questions{display:flex;flex-wrap:wrap;gap:1em}"
    ".question{border:1px solid #999;border-radius:4px;padding:.6em;width:17em;break-inside:avoid;"
    "page-break-inside:avoid}"
    ".question h2{font-size:1em;margin:0 0 .4em}"
    ".question img{max-width:100%;max-height:12em;display:block;margin:.3em 0}"
    ".answer{font-size:1.15em}.typed{color:#a33}"
    ".revealed{font-style:italic}table{border-collapse:collapse}td,th{border:1px solid #999;padding:.2em .6em}"
    "@media print{body{margin:0}.question{border-color:#000}}";

// Text for HTML, from UTF-8.
std::string escaped(std::string_view text) {
    // Works byte by byte. This is enough for UTF-8, because the bytes of a multibyte character are
    // never one of the four ASCII characters replaced here.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A code-page-1252 text of the quiz, for HTML.
std::string shown(const char* cp1252) { return escaped(cp1252ToUtf8(cp1252)); }

// Any other detected format falls back to a generic binary type.
std::string_view mimeType(PictureFormat format) {
    switch (format) {
        case PictureFormat::kJpeg: return "image/jpeg";
        case PictureFormat::kGif: return "image/gif";
        case PictureFormat::kBmp: return "image/bmp";
        case PictureFormat::kPng: return "image/png";
        default: return "application/octet-stream";
    }
}

std::string picture(const MediaFile& media, const std::string& alt) {
    // The alt text is escaped because it is placed inside a double-quoted attribute.
    return "<img src=\"data:" + std::string(mimeType(detectPictureFormat(media.bytes))) + ";base64," +
           base64(media.bytes) + "\" alt=\"" + escaped(alt) + "\">\n";
}

std::string answerLine(const std::string& label, const char* answer) {
    // `label` goes in unescaped because callers pass either a fixed caption or one already passed
    // through `shown`.
    std::string line = "<p class=\"answer\">" + label + " <strong>" + shown(answer) + "</strong></p>\n";
    // If the answer uses typographic marks, a second line shows the straightened form a pupil
    // would type, and says that form will not count as the answer.
    if (!typographicMarks(answer).empty())
        line += "<p class=\"typed\">Au clavier, l'\xC3\xA9l\xC3\xA8ve tapera : " +
                shown(straightenAnswer(answer).c_str()) +
                " (la r\xC3\xA9ponse ne sera pas trouv\xC3\xA9"
                "e)</p>\n";
    return line;
}

}  // namespace

// Each group of 3 bytes becomes 4 characters of 6 bits each, and a missing second or third byte is
// padded with `=`. For example, the single byte 0x4D gives chunk 0x4D0000, which yields indices 19
// and 16, so the output is `TQ==`.
std::string base64(const std::vector<uint8_t>& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters for every started group of three. For example, 4 bytes reserve (6 / 3) * 4 =
    // 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16 |
                               (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0) |
                               (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kAlphabet[chunk >> 18 & 63];
        out += kAlphabet[chunk >> 12 & 63];
        out += i + 1 < bytes.size() ? kAlphabet[chunk >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

std::string answerSheetHtml(const QuizSource& source, const std::string& sourceName) {
    const QuizState& quiz = *source.quiz;
    const bool twoAnswers = quiz.answersPerQuestion == 2;
    std::string html = "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n";
    // The mark sits right after the charset meta line, so every sheet carries it.
    html += std::string(kAnswerSheetMark) + "\n";
    html += "<title>Fiche des r\xC3\xA9ponses : " + shown(quiz.title) + "</title>\n";
    html += "<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
    html += "<h1>" + shown(quiz.title) + "</h1>\n";
    // Author and description are fixed char arrays, so a NUL first byte means the field is empty
    // and the paragraph is left out.
    if (quiz.author[0]) html += "<p>Par : " + shown(quiz.author) + "</p>\n";
    if (quiz.description[0]) html += "<p>" + shown(quiz.description) + "</p>\n";
    // The source name is already UTF-8, so it is only escaped. The supplement is named only when
    // it has a name and is not kNone, and the plural `s` is added only for more than one question.
    html += "<p class=\"meta\">Fiche des r\xC3\xA9ponses de " + escaped(sourceName) + " : quiz " +
            escaped(kindName(quiz.quizKind)) + ", " + std::to_string(quiz.questionCount) + " question" +
            (quiz.questionCount > 1 ? "s" : "") + (twoAnswers ? ", deux r\xC3\xA9ponses par question" : "") +
            (extraTypeName(quiz.extraType).empty() || quiz.extraType == static_cast<int32_t>(ExtraType::kNone)
                 ? std::string()
                 : ", supplement \xC2\xAB " + std::string(extraTypeName(quiz.extraType)) + " \xC2\xBB") +
            ".</p>\n";
    if (quiz.linkText[0] || quiz.footerText[0]) {
        html += "<p class=\"meta\">";
        if (quiz.linkText[0]) html += "Lien : " + shown(quiz.linkText);
        if (quiz.linkText[0] && quiz.footerText[0]) html += " \xC2\xB7 ";
        if (quiz.footerText[0]) html += "Pied de page : " + shown(quiz.footerText);
        html += "</p>\n";
    }

    html += "<div class=\"questions\">\n";
    // Questions are fetched by number from 1. The loop stops at the first number with no question,
    // so any later numbers are not shown.
    for (int number = 1; number <= quiz.questionCount; ++number) {
        const QuizQuestion* question = questionByNumber(quiz, number);
        if (!question) break;
        html += "<div class=\"question\">\n<h2>Question " + std::to_string(number) + "</h2>\n";
        if (const MediaFile* media = findMedia(source, number, MediaRole::kPicture))
            html += picture(*media, "Image de la question " + std::to_string(number));
        if (const MediaFile* media = findMedia(source, number, MediaRole::kClip)) {
            // Only the file name is shown. Going through u8string keeps non-ASCII names intact.
            const std::u8string name =
                std::filesystem::path(std::u8string(media->name.begin(), media->name.end())).filename().u8string();
            html += "<p>Extrait : " + escaped(std::string(name.begin(), name.end())) + "</p>\n";
        }
        // The prompt appears as plain text only in text quizzes. In other kinds it is still listed
        // but marked as not shown to the player.
        if (question->prompt[0] && quiz.quizKind == kTextQuiz)
            html += "<p>" + shown(question->prompt) + "</p>\n";
        else if (question->prompt[0])
            html += "<p class=\"meta\">\xC3\x89nonc\xC3\xA9 (non affich\xC3\xA9) : " + shown(question->prompt) +
                    "</p>\n";
        // A second answer is shown only when the quiz asks for two and this question's second
        // answer is not the no-second-answer marker.
        const bool second = twoAnswers && std::string_view(question->secondAnswer) != kNoSecondAnswer;
        auto label = [](const char* caption, const char* fallback) {
            return caption[0] ? shown(caption) + " :" : std::string(fallback);
        };
        // With one answer the label is fixed. With two, each label is the quiz's caption if one is
        // set, and the default otherwise.
        html += answerLine(second ? label(quiz.firstAnswerCaption, "Premi\xC3\xA8re r\xC3\xA9ponse :")
                                  : std::string("R\xC3\xA9ponse :"),
                           question->firstAnswer);
        if (second)
            html += answerLine(label(quiz.secondAnswerCaption, "Seconde r\xC3\xA9ponse :"), question->secondAnswer);
        // Extra text appears only for supplement types that carry text. It is labelled as revealed
        // or as stored but never shown, depending on the type.
        if (question->extraText[0] && extraTypeHasText(quiz.extraType))
            html += "<p class=\"revealed\">" +
                    std::string(extraTypeShowsText(quiz.extraType) ? "Texte d\xC3\xA9voil\xC3\xA9 : "
                                                                   : "Texte rang\xC3\xA9, jamais montr\xC3\xA9 : ") +
                    shown(question->extraText) + "</p>\n";
        if (const MediaFile* media = findMedia(source, number, MediaRole::kSecondPicture))
            html += "<p class=\"revealed\">Image d\xC3\xA9voil\xC3\xA9"
                    "e :</p>\n" +
                    picture(*media, "Seconde image de la question " + std::to_string(number));
        html += "</div>\n";
    }
    html += "</div>\n";

    html += "<h2>Codes de score</h2>\n<table>\n<tr><th>Questions r\xC3\xA9solues</th><th>Code</th></tr>\n";
    // There is one row per possible score, up to the number of questions and no more than
    // kScoreCodeLines. For example, 3 questions give the rows 1 / 3, 2 / 3 and 3 / 3, using codes
    // 0 to 2, and an empty code is shown as `(vide)`.
    for (int score = 1; score <= quiz.questionCount && score <= kScoreCodeLines; ++score)
        html += "<tr><td>" + std::to_string(score) + " / " + std::to_string(quiz.questionCount) + "</td><td>" +
                (quiz.scoreCodes[score - 1][0] ? shown(quiz.scoreCodes[score - 1]) : std::string("(vide)")) +
                "</td></tr>\n";
    html += "</table>\n</body>\n</html>\n";
    return html;
}

}  // namespace varlo::tools
