/*
 * Turns a spreadsheet saved as CSV into the text of a quiz source. readCsv first strips a UTF-8
 * byte order mark, converts Windows-1252 bytes when the input is not valid UTF-8, guesses the
 * separator and splits the bytes into rows of fields. quizSourceFromTable then takes that
 * CsvTable, maps header names to question keys and infers the quiz kind from which columns hold
 * text. It writes a TOML document with the settings an author must complete, one score code per
 * question and one [[question]] table per filled row. Both functions count only the errors they
 * add themselves, so they work with a Diagnostics that already holds errors.
 */
#include "tools/builder/spreadsheet_import.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "tools/builder/source_format.h"
#include "tools/builder/suggestions.h"
#include "tools/packer/cp1252.h"

namespace varlo::tools {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr char kSeparators[] = {';', ',', '\t'};

// Wraps text in the opening and closing marks used in messages, each set off from the text by a
// space.
std::string inQuotes(std::string_view text) { return "\xC2\xAB " + std::string(text) + " \xC2\xBB"; }

// The separator used most in the first line, outside quotes; ';' on a tie.
char guessSeparator(std::string_view text) {
    // Counts stop at the first line break outside quotes, so only the header decides. A quoted
    // header like "a;b" adds nothing. Ties keep the earliest of ';', ',' and tab: "a,b;c" gives 1
    // and 1, so ';' is chosen. Empty text also gives ';'.
    int counts[std::size(kSeparators)] = {};
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '\n' || c == '\r')) break;
        for (size_t i = 0; i < std::size(kSeparators); ++i) counts[i] += !quoted && c == kSeparators[i];
    }
    size_t best = 0;
    for (size_t i = 1; i < std::size(kSeparators); ++i)
        if (counts[i] > counts[best]) best = i;
    return kSeparators[best];
}

// Only spaces and tabs are removed. Other whitespace stays part of the cell.
std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return std::string(text);
}

// A TOML basic string.
std::string tomlString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Only ASCII letters are lowered. Accented letters keep their case.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A case-insensitive suffix test, so "CLIP.AVI" counts as a video and "clip.mp3" does not.
bool isVideoName(std::string_view name) {
    const std::string lower = lowered(name);
    for (std::string_view extension : {".avi", ".wmv", ".mpg", ".mpeg"})
        if (lower.ends_with(extension)) return true;
    return false;
}

}  // namespace

// Bijective base 26: for 28, (27 % 26) gives 'B' and the column becomes 1, then 0 % 26 gives 'A',
// so the result is "AB". 26 gives "Z". Zero or a negative column gives an empty string.
std::string columnLetters(int column) {
    std::string letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters;
}

bool readCsv(std::string_view bytes, CsvTable& table, Diagnostics& diagnostics) {
    // The table is reset even when reading fails, so callers never see rows from an earlier call.
    table = CsvTable{};
    if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
    std::string converted;
    if (!isWellFormedUtf8(bytes)) {
        converted = cp1252ToUtf8(bytes);
        // `bytes` now views `converted`, which must stay alive until parsing ends.
        bytes = converted;
        table.fromWindows1252 = true;
    }
    table.separator = guessSeparator(bytes);
    // Success means no error was added after this point. Errors already in `diagnostics` do not
    // count.
    const int errorsBefore = diagnostics.errorCount();
    std::vector<std::string> row;
    std::string field;
    size_t at = 0;
    auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
    };
    auto endRow = [&] {
        endField();
        table.rows.push_back(std::move(row));
        row.clear();
    };
    while (at < bytes.size()) {
        // Both numbers are 1-based and refer to the field about to start. They are used in
        // messages about a quoted field.
        const int rowNumber = static_cast<int>(table.rows.size()) + 1;
        const int columnNumber = static_cast<int>(row.size()) + 1;
        char c = bytes[at];
        // A quote opens a quoted field only at the start of a field. A quote in the middle of a
        // field is kept as a literal character.
        if (c == '"' && field.empty()) {
            bool lineBreak = false, closed = false;
            for (++at; at < bytes.size(); ++at) {
                if (bytes[at] == '"') {
                    // A doubled quote inside a quoted field stands for one quote character and
                    // does not close the field.
                    if (at + 1 < bytes.size() && bytes[at + 1] == '"') {
                        field += '"';
                        ++at;
                        continue;
                    }
                    closed = true;
                    ++at;
                    break;
                }
                // A line break inside quotes is stored as a single space, and CRLF counts as one
                // break. The field is still reported as an error, but reading goes on.
                if (bytes[at] == '\n' || bytes[at] == '\r') {
                    lineBreak = true;
                    field += ' ';
                    if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
                    continue;
                }
                field += bytes[at];
            }
            if (lineBreak)
                diagnostics.error({rowNumber, columnNumber},
                                  "ligne " + std::to_string(rowNumber) + ", colonne " + columnLetters(columnNumber) +
                                      " : la case contient un saut de ligne (Alt+Entr\xC3\xA9"
                                      "e dans le tableur), "
                                      "qu'aucun texte du quiz ne peut avoir ; \xC3\xA9"
                                      "crivez-la sur une seule ligne");
            // An unclosed quote swallows the rest of the file, so reading stops here. The row in
            // progress is still ended below.
            if (!closed) {
                diagnostics.error({rowNumber, columnNumber},
                                  "ligne " + std::to_string(rowNumber) + ", colonne " + columnLetters(columnNumber) +
                                      " : le guillemet qui ouvre cette case n'est jamais referm\xC3\xA9");
                break;
            }
            // The closing quote has been consumed. Whatever follows is read by the plain-character
            // path, so text after the closing quote joins the same field.
            continue;
        }
        if (c == table.separator) {
            endField();
            ++at;
        } else if (c == '\r' || c == '\n') {
            endRow();
            // CR, LF or CRLF each end one row. A blank line in the middle adds a row with one
            // empty field.
            at += c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
        } else {
            field += c;
            ++at;
        }
    }
    // Ends a last row that has no line break after it. A trailing line break leaves nothing
    // pending, so no empty row is added.
    if (!field.empty() || !row.empty()) endRow();
    if (table.rows.empty())
        diagnostics.error({}, "le fichier est vide ; la premi\xC3\xA8re ligne nomme les colonnes (reponse, enonce...)");
    return diagnostics.errorCount() == errorsBefore;
}

bool quizSourceFromTable(const CsvTable& table, std::string& source, int& questionCount, Diagnostics& diagnostics) {
    questionCount = 0;
    // Nothing to report here, because readCsv has already reported an empty file.
    if (table.rows.empty()) return false;
    const int errorsBefore = diagnostics.errorCount();
    auto fault = [&](int row, int column, const std::string& message) {
        diagnostics.error({row, column},
                          "ligne " + std::to_string(row) + ", colonne " + columnLetters(column) + " : " + message);
    };
    auto cell = [&](size_t row, size_t column) {
        // Cells past the end of a short row read as empty. Every cell is trimmed before use.
        return column < table.rows[row].size() ? trimmed(table.rows[row][column]) : std::string();
    };
    // Looks only below the header, so a column with a name but no data counts as empty.
    auto columnHasText = [&](size_t column) {
        for (size_t row = 1; row < table.rows.size(); ++row)
            if (!cell(row, column).empty()) return true;
        return false;
    };

    // The header: which column holds which setting.
    std::map<std::string, size_t, std::less<>> columns;
    const std::vector<std::string>& header = table.rows[0];
    std::string names;
    for (std::string_view key : questionKeys()) names += (names.empty() ? "" : ", ") + std::string(key);
    for (size_t column = 0; column < header.size(); ++column) {
        const int number = static_cast<int>(column) + 1;
        const std::string written = trimmed(header[column]);
        // A nameless column is an error only if some row below it has text. Trailing empty
        // separators in the header are tolerated.
        if (written.empty()) {
            if (columnHasText(column))
                fault(1, number,
                      "colonne sans nom mais remplie ; nommez-la dans la premi\xC3\xA8re ligne (" + names + ")");
            continue;
        }
        const std::string name = normaliseKey(written);
        const auto keys = questionKeys();
        if (std::find(keys.begin(), keys.end(), name) == keys.end()) {
            fault(1, number,
                  inQuotes(written) + " n'est pas un nom de colonne connu" + didYouMean(closestName(name, keys)) +
                      " (noms possibles : " + names + ")");
            continue;
        }
        // When a name appears twice, the first column keeps it and the later one is reported.
        if (!columns.emplace(name, column).second)
            fault(1, number, "la colonne " + inQuotes(name) + " appara\xC3\xAEt deux fois ; n'en gardez qu'une");
    }
    if (!columns.contains(kKeyAnswer)) {
        // The missing-column message is given only if the header produced no error of its own, so
        // an unknown name is not reported twice.
        if (diagnostics.errorCount() == errorsBefore)
            diagnostics.error({1, 1}, "ligne 1 : il manque la colonne reponse ; la premi\xC3\xA8re ligne du tableau "
                                      "nomme les colonnes, par exemple reponse;enonce");
        return false;
    }
    // A column counts only if it exists and holds text in some row. A named but empty image column
    // therefore leaves the quiz as text.
    auto has = [&](std::string_view key) {
        auto found = columns.find(key);
        return found != columns.end() && columnHasText(found->second);
    };
    // Call this only for keys already in `columns`: either the key just passed has(), or it is the
    // answer column, which was checked above.
    auto place = [&](std::string_view key) { return static_cast<int>(columns.find(key)->second) + 1; };

    // The kind of quiz and what a solved question shows follow from the columns.
    std::string kind = "texte";
    if (has(kKeyPicture) && has(kKeyClip)) {
        fault(1, place(kKeyClip),
              "un quiz montre des images ou joue des extraits, pas les deux ; gardez la "
              "colonne image ou la colonne extrait");
    } else if (has(kKeyPicture)) {
        kind = "image";
    } else if (has(kKeyClip)) {
        // The quiz is video only if every non-empty clip name has a video extension. Clips "a.avi"
        // and "b.mp3" give "son".
        bool video = true;
        for (size_t row = 1; row < table.rows.size(); ++row) {
            std::string name = cell(row, columns.at(std::string(kKeyClip)));
            if (!name.empty()) video = video && isVideoName(name);
        }
        kind = video ? "vid\xC3\xA9o" : "son";
    }
    const bool extraText = has(kKeyExtraText), secondPicture = has(kKeySecondPicture);
    if (kind == "texte" && extraText)
        fault(1, place(kKeyExtraText),
              "texte_en_plus ne sert que dans un quiz image, son ou vid\xC3\xA9o ; ajoutez "
              "une colonne image ou extrait, ou retirez celle-ci");
    if (kind != "image" && secondPicture)
        fault(1, place(kKeySecondPicture),
              "seconde_image ne sert que dans un quiz image ; ajoutez une colonne image "
              "ou retirez celle-ci");
    // Both extra columns give "texte-et-seconde-image", only a second picture gives
    // "seconde-image", and only extra text gives "texte".
    std::string extraType;
    if (secondPicture)
        extraType = extraText ? "texte-et-seconde-image" : "seconde-image";
    else if (extraText)
        extraType = "texte";
    const bool twoAnswers = has(kKeySecondAnswer);

    // The questions, one a row; blank rows are skipped.
    std::string questions;
    for (size_t row = 1; row < table.rows.size(); ++row) {
        // rowNumber is the row as the spreadsheet shows it, with the header as row 1.
        const int rowNumber = static_cast<int>(row) + 1;
        bool blank = true;
        // A row with no fields at all also counts as blank.
        for (size_t column = 0; column < table.rows[row].size(); ++column) blank = blank && cell(row, column).empty();
        if (blank) continue;
        for (size_t column = header.size(); column < table.rows[row].size(); ++column)
            if (!cell(row, column).empty())
                fault(rowNumber, static_cast<int>(column) + 1,
                      "cette case n'a pas de nom de colonne au-dessus d'elle ; nommez la colonne en ligne 1 ou "
                      "videz la case");
        // A row with an empty answer is reported but still counted and written. The error makes
        // the function fail below, so nothing is emitted.
        if (cell(row, columns.at(std::string(kKeyAnswer))).empty())
            fault(rowNumber, place(kKeyAnswer), "la r\xC3\xA9ponse est vide ; chaque ligne remplie est une question");
        ++questionCount;
        questions += "\n[[question]]  # ligne " + std::to_string(rowNumber) + " du tableau\n";
        // Keys are written in questionKeys order, whatever the column order in the sheet.
        for (std::string_view key : questionKeys()) {
            auto found = columns.find(key);
            if (found == columns.end()) continue;
            std::string value = cell(row, found->second);
            // In a two-answer quiz, an empty second answer is written as kNoSecondAnswer, so every
            // question keeps two answers. A second-answer column that is empty throughout is left
            // out entirely.
            if (key == kKeySecondAnswer && twoAnswers && value.empty()) value = kNoSecondAnswer;
            if (value.empty() || (key == kKeySecondAnswer && !twoAnswers)) continue;
            questions += std::string(key) + " = " + tomlString(value) + "\n";
        }
    }
    if (questionCount == 0 && diagnostics.errorCount() == errorsBefore)
        diagnostics.error({2, 1}, "le tableau n'a aucune question : \xC3\xA9"
                                  "crivez une question par ligne sous "
                                  "la ligne des noms de colonnes");
    // `source` is assigned only on success. On failure it keeps its previous contents.
    if (diagnostics.errorCount() != errorsBefore) return false;

    // The comment names only the file name taken from diagnostics.file(), without its folders.
    const std::u8string tableName = std::filesystem::path(diagnostics.file()).filename().u8string();
    source = "# Quiz import\xC3\xA9 de " + std::string(tableName.begin(), tableName.end()) +
             " par \xC2\xAB varlo importer \xC2\xBB.\n"
             "# Compl\xC3\xA9tez les r\xC3\xA9glages du quiz ci-dessous (titre, auteur, description, codes), puis :\n"
             "#     varlo build quiz.toml -o sortie\n\n"
             "genre = \"" +
             kind +
             "\"\n"
             "titre = \"Mon quiz\"  # \xC3\xA0 changer : le titre de la fen\xC3\xAAtre\n"
             "# auteur = \"Pr\xC3\xA9nom Nom\"\n"
             "# description = \"Ce qu'il faut trouver.\"\n";
    if (twoAnswers) source += "reponses_par_question = 2\n";
    if (!extraType.empty()) source += "supplement = \"" + extraType + "\"\n";
    source +=
        "# redresser = true  # remplace \xE2\x80\x99 \xC2\xAB \xC2\xBB \xE2\x80\x94 \xE2\x80\xA6 des r\xC3\xA9ponses "
        "par ' \" - ... que l'\xC3\xA9l\xC3\xA8ve tape\n\n"
        "# Un code par score, \xC3\xA0 changer : le dernier r\xC3\xA9"
        "compense le sans-faute.\ncodes = [\n";
    // One code per possible score from 1 up. For 3 questions the list is "1 sur 3", "2 sur 3",
    // "Sans faute !".
    for (int score = 1; score <= questionCount; ++score)
        source += "    " +
                  tomlString(score == questionCount ? std::string("Sans faute !")
                                                    : std::to_string(score) + " sur " + std::to_string(questionCount)) +
                  ",\n";
    source += "]\n" + questions;
    return true;
}

}  // namespace varlo::tools
