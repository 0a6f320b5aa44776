// `varlo importer`: a quiz source from a spreadsheet saved as CSV.
//   varlo importer QUESTIONS.csv [-o QUIZ.toml]
// Without -o the source goes to the standard output. An existing file is
// never written over.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/builder/file_input.h"
#include "tools/builder/path_text.h"
#include "tools/builder/spreadsheet_import.h"
#include "tools/command_registry.h"
#include "tools/commands/command_status.h"

namespace varlo::tools {
namespace {

constexpr char kUsage[] = "importer QUESTIONS.csv [-o QUIZ.toml]  \xC3\xA9"
                          "crit un quiz \xC3\xA0 partir d'un tableau (une question par "
                          "ligne)";

// Parsing is stricter than for fiche: any unexpected argument prints usage at once. A final "-o"
// with no value is one case, since it starts with '-'.
int runImporter(int argc, char** argv) {
    std::string input, output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
            input = arg;
        } else {
            std::fprintf(stderr, "usage : varlo %s\n", kUsage);
            return kBadUsage;
        }
    }
    if (input.empty()) {
        std::fprintf(stderr, "usage : varlo %s\n", kUsage);
        return kBadUsage;
    }
    Diagnostics diagnostics(input);
    std::vector<uint8_t> file;
    // A file that cannot be read, or that is larger than kMaxSourceBytes, is reported with its
    // reason before any parsing. The Diagnostics stay empty in that case.
    if (std::string reason; !readInputFile(pathFromUtf8(input), kMaxSourceBytes, file, reason)) {
        std::fprintf(stderr, "varlo importer : impossible de lire %s : %s\n", input.c_str(), reason.c_str());
        return kFailed;
    }
    const std::string bytes(file.begin(), file.end());
    std::error_code ec;
    // The existing-file check comes before parsing, so a taken name fails without showing any
    // faults in the table.
    if (!output.empty() && std::filesystem::exists(pathFromUtf8(output), ec)) {
        std::fprintf(stderr,
                     "varlo importer : %s existe d\xC3\xA9j\xC3\xA0 ; rien n'a \xC3\xA9t\xC3\xA9 \xC3\xA9"
                     "crit "
                     "(choisissez un autre nom, ou supprimez-le d'abord)\n",
                     output.c_str());
        return kFailed;
    }
    CsvTable table;
    std::string source;
    int questions = 0;
    // The && runs the conversion only when the CSV was read. Both steps add to the same
    // diagnostics, which are printed once.
    bool ok = readCsv(bytes, table, diagnostics) && quizSourceFromTable(table, source, questions, diagnostics);
    std::fputs(diagnostics.format().c_str(), stderr);
    if (!ok) {
        return reportNothingWritten("importer", diagnostics);
    }
    if (output.empty()) {
        std::fwrite(source.data(), 1, source.size(), stdout);
        return kOk;
    }
    // The target was just seen not to exist, so trunc here creates the file rather than clearing
    // an earlier one.
    std::ofstream out(pathFromUtf8(output), std::ios::binary | std::ios::trunc);
    out << source;
    if (!out.good()) {
        std::fprintf(stderr,
                     "varlo importer : impossible d'\xC3\xA9"
                     "crire %s\n",
                     output.c_str());
        return kFailed;
    }
    // Adds "s" only when questions > 1, so 1 gives "question" and 2 gives "questions". A tab
    // separator is named in words because it is invisible. The c_str of the temporary string lives
    // until the end of this full expression, so it stays valid during printf.
    std::printf("Quiz \xC3\xA9"
                "crit : %s, %d question%s (tableau en %s, s\xC3\xA9parateur \xC2\xAB %s \xC2\xBB) ; "
                "compl\xC3\xA9tez son titre et ses codes, puis : varlo build %s -o sortie\n",
                output.c_str(), questions, questions > 1 ? "s" : "", table.fromWindows1252 ? "Windows-1252" : "UTF-8",
                table.separator == '\t' ? "tabulation" : std::string(1, table.separator).c_str(), output.c_str());
    return kOk;
}

const CommandRegistration registration("importer", kUsage, runImporter);

}  // namespace
}  // namespace varlo::tools
