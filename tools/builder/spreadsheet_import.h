#pragma once
// A quiz from the table a teacher keeps in a spreadsheet, saved as CSV: one
// row a question, a header row naming the columns with the words of the
// quiz source (reponse, seconde_reponse, enonce, texte_en_plus, image,
// seconde_image, extrait; accents, capitals and spaces allowed).
//
// French spreadsheets save CSV with semicolons and in Windows-1252; others
// with commas and in UTF-8: both are read. A field holding a line break is
// refused, since no text of a quiz can hold one.

#include <string>
#include <string_view>
#include <vector>

#include "tools/builder/diagnostics.h"

namespace varlo::tools {

struct CsvTable {
    std::vector<std::vector<std::string>> rows;  // UTF-8; rows[0] is the header
    char separator = ';';
    bool fromWindows1252 = false;
};

// Splits CSV bytes into rows and fields. Faults go to `diagnostics` with the
// row (line) and the column (field number); returns false when there is one.
bool readCsv(std::string_view bytes, CsvTable& table, Diagnostics& diagnostics);

// The quiz source (UTF-8 TOML) of a table, with the quiz settings left for
// the author to fill in. Returns false, with the faults in `diagnostics`,
// when a column is unknown or a row cannot become a question.
bool quizSourceFromTable(const CsvTable& table, std::string& source, int& questionCount, Diagnostics& diagnostics);

// "A", "B", ... "Z", "AA": a column as a spreadsheet names it (1-based).
std::string columnLetters(int column);

}  // namespace varlo::tools
