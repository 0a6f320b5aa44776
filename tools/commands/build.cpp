// `varlo build`: from a quiz source to its executable, made from the player
// template, or to the files a program links with the player.
//   varlo build SOURCE.toml -o QUIZ.exe [--modele PLAYER.exe] [--chiffrer] [--redresser] [--depfile FILE]
//   varlo build SOURCE.toml -o FOLDER [--chiffrer] [--redresser] [--depfile FILE]
// Every fault of the source is reported (file:line:column) and nothing is
// written unless the whole quiz is right.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/builder/build_summary.h"
#include "tools/builder/diagnostics.h"
#include "tools/builder/path_text.h"
#include "tools/builder/player_template.h"
#include "tools/builder/quiz_executable.h"
#include "tools/builder/quiz_outputs.h"
#include "tools/builder/quiz_source.h"
#include "tools/command_registry.h"
#include "tools/commands/command_status.h"

namespace varlo::tools {
namespace {

constexpr char kUsage[] =
    "build QUIZ.toml -o QUIZ.exe|DOSSIER [--modele LECTEUR.exe] [--chiffrer] [--redresser] [--depfile FICHIER]  "
    "v\xC3\xA9rifie un quiz et \xC3\xA9"
    "crit son programme (ou ses ressources dans DOSSIER)";

struct Options {
    std::string source;
    std::string output;
    std::string depfile;
    std::string playerTemplate;
    bool encipher = false;
    ReadOptions read;
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "-o" || arg == "--depfile") && i + 1 < argc)
            (arg == "-o" ? options.output : options.depfile) = argv[++i];
        else if (arg == "--modele" && i + 1 < argc)
            options.playerTemplate = argv[++i];
        else if (arg == "--chiffrer")
            options.encipher = true;
        else if (arg == "--redresser")
            options.read.straightenAnswers = true;
        else if (!arg.empty() && arg[0] != '-' && options.source.empty())
            options.source = arg;
        else
            return false;
    }
    return !options.source.empty() && !options.output.empty();
}

int runBuild(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage : varlo %s\n", kUsage);
        return kBadUsage;
    }
    std::filesystem::path output = pathFromUtf8(options.output);
    bool executable = namesExecutable(output);
    if (!executable && !options.playerTemplate.empty()) {
        std::fprintf(stderr, "varlo build : --modele ne sert qu'avec -o QUIZ.exe\n");
        return kBadUsage;
    }
    Diagnostics diagnostics(options.source);
    QuizSource source;
    bool ok = readQuizSource(pathFromUtf8(options.source), source, diagnostics, options.read);
    if (options.encipher) source.encipher = true;
    std::vector<OutputFile> files;
    if (ok && !executable) ok = makeQuizOutputs(source, output, options.source, files, diagnostics);
    std::fputs(diagnostics.format().c_str(), stderr);
    if (!ok) {
        return reportNothingWritten("build", diagnostics);
    }
    // The template and the executable are not the author's source: their
    // faults are reported on their own.
    std::string error;
    std::vector<uint8_t> playerTemplate, program;
    bool written = executable ? loadPlayerTemplate(pathFromUtf8(options.playerTemplate), playerTemplate, error) &&
                                    makeQuizExecutable(source, playerTemplate, program, error) &&
                                    writeFileWhole(output, program, error)
                              : writeQuizOutputs(output, files, error);
    if (!written) {
        // A quiz executable is written whole or not at all.
        std::fprintf(stderr, "varlo build : %s%s\n", error.c_str(),
                     executable ? " ; rien n'a \xC3\xA9t\xC3\xA9 \xC3\xA9"
                                  "crit"
                                : "");
        return kFailed;
    }
    if (!options.depfile.empty()) {
        std::ofstream out(pathFromUtf8(options.depfile), std::ios::binary | std::ios::trunc);
        out << (executable ? dependencyFileFor({output}, pathFromUtf8(options.source), source)
                           : dependencyFile(output, pathFromUtf8(options.source), source));
    }
    std::printf("%s\n", buildSummary(source, options.output).c_str());
    return kOk;
}

const CommandRegistration registration("build", kUsage, runBuild);

}  // namespace
}  // namespace varlo::tools
