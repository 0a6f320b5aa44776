// `varlo fiche`: the answer sheet of a quiz, one HTML page to check and print.
//   varlo fiche QUIZ.toml [-o FICHE.html]
// Without -o the page goes to the standard output. A file is only written
// over when it is an earlier answer sheet.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/builder/answer_sheet.h"
#include "tools/builder/path_text.h"
#include "tools/builder/quiz_source.h"
#include "tools/command_registry.h"
#include "tools/commands/command_status.h"

namespace varlo::tools {
namespace {

namespace fs = std::filesystem;

// The usage line, printed after "usage : varlo " and given to the registration. The literal is
// split after a hex escape because a following hex letter such as 'c' would otherwise be read as
// part of that escape.
constexpr char kUsage[] = "fiche QUIZ.toml [-o FICHE.html]  \xC3\xA9"
                          "crit la fiche des r\xC3\xA9ponses, une page \xC3\xA0 "
                          "v\xC3\xA9rifier et imprimer";

// True when `path` is missing or holds an answer sheet of ours.
bool mayWrite(const fs::path& path) {
    // The error_code overloads report failure through ec instead of throwing, so a bad path cannot
    // end the command with an exception.
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    if (!fs::is_regular_file(path, ec)) return false;  // a folder or a device is never opened
    // The mark must appear in the first 1024 bytes. gcount trims the buffer to what was really
    // read, so a short file is not searched past its end. A file that cannot be opened reads 0
    // bytes, and writing over it is refused.
    std::ifstream in(path, std::ios::binary);
    std::string start(1024, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<size_t>(in.gcount()));
    return start.find(kAnswerSheetMark) != std::string::npos;
}

// Parses the command line. The first plain argument is the input, and -o takes the next one.
// Anything else clears the input and ends the loop, so the usage branch runs. That includes a
// second plain argument, an unknown option, or a final -o with no value. For example, "fiche
// a.toml b.toml" returns kBadUsage.
int runFiche(int argc, char** argv) {
    std::string input, output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && input.empty())
            input = arg;
        else
            input.clear(), i = argc;
    }
    if (input.empty()) {
        std::fprintf(stderr, "usage : varlo %s\n", kUsage);
        return kBadUsage;
    }
    Diagnostics diagnostics(input);
    QuizSource source;
    const bool ok = readQuizSource(pathFromUtf8(input), source, diagnostics);
    // Messages about the source are printed whether or not the read succeeded, before the one-line
    // failure report.
    std::fputs(diagnostics.format().c_str(), stderr);
    if (!ok) {
        return reportNothingWritten("fiche", diagnostics, " dans le quiz");
    }
    // Only the file name, without its folders, goes into the page. The UTF-8 bytes are copied as
    // they are into a std::string.
    const std::u8string name = pathFromUtf8(input).filename().u8string();
    const std::string html = answerSheetHtml(source, std::string(name.begin(), name.end()));
    // With no -o the page goes to stdout, with no overwrite check and no temporary file.
    if (output.empty()) {
        std::fwrite(html.data(), 1, html.size(), stdout);
        return kOk;
    }
    if (!mayWrite(pathFromUtf8(output))) {
        std::fprintf(stderr,
                     "varlo fiche : %s existe et n'est pas une fiche de varlo ; rien n'a \xC3\xA9t\xC3\xA9 \xC3\xA9"
                     "crit "
                     "(choisissez un autre nom)\n",
                     output.c_str());
        return kFailed;
    }
    // The page is written to OUTPUT.tmp beside the target and then renamed over it. An earlier
    // sheet at OUTPUT stays whole until the new one is complete.
    const fs::path temporary = pathFromUtf8(output).concat(".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << html;
        if (!out.good()) {
            std::fprintf(stderr,
                         "varlo fiche : impossible d'\xC3\xA9"
                         "crire %s\n",
                         output.c_str());
            return kFailed;
        }
    }
    std::error_code ec;
    // The rename replaces an existing target. If it fails, the temporary file is removed before
    // reporting.
    fs::rename(temporary, pathFromUtf8(output), ec);
    if (ec) {
        fs::remove(temporary, ec);
        std::fprintf(stderr,
                     "varlo fiche : impossible d'\xC3\xA9"
                     "crire %s\n",
                     output.c_str());
        return kFailed;
    }
    // The summary is printed only when a file was written, so stdout never mixes it with page
    // HTML.
    std::printf("Fiche \xC3\xA9"
                "crite : %s (%d questions) ; ouvrez-la dans un navigateur pour la lire ou "
                "l'imprimer\n",
                output.c_str(), source.quiz->questionCount);
    return kOk;
}

const CommandRegistration registration("fiche", kUsage, runFiche);

}  // namespace
}  // namespace varlo::tools
