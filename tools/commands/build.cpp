// `varlo build`: from a quiz source to the files add_quiz links with the player.
//   varlo build SOURCE.toml -o FOLDER [--chiffrer] [--redresser] [--depfile FILE]
// Every fault of the source is reported (file:line:column) and nothing is
// written unless the whole quiz is right.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/builder/build_summary.h"
#include "tools/builder/diagnostics.h"
#include "tools/builder/quiz_outputs.h"
#include "tools/builder/quiz_source.h"
#include "tools/command_registry.h"

namespace varlo::tools {
namespace {

constexpr char kUsage[] =
    "build QUIZ.toml -o DOSSIER [--chiffrer] [--redresser] [--depfile FICHIER]  v\xC3\xA9rifie un quiz et "
    "pr\xC3\xA9pare ses ressources";

enum Status { kOk = 0, kFaults = 1, kBadUsage = 2 };

struct Options {
    std::string source;
    std::string output;
    std::string depfile;
    bool encipher = false;
    ReadOptions read;
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "-o" || arg == "--depfile") && i + 1 < argc)
            (arg == "-o" ? options.output : options.depfile) = argv[++i];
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
    Diagnostics diagnostics(options.source);
    QuizSource source;
    bool ok = readQuizSource(options.source, source, diagnostics, options.read);
    if (options.encipher) source.encipher = true;
    std::vector<OutputFile> files;
    if (ok) ok = makeQuizOutputs(source, options.output, options.source, files, diagnostics);
    std::fputs(diagnostics.format().c_str(), stderr);
    if (!ok) {
        std::fprintf(stderr, "varlo build : %d erreur(s), rien n'a \xC3\xA9t\xC3\xA9 \xC3\xA9" "crit\n",
                     diagnostics.errorCount());
        return kFaults;
    }
    std::string error;
    if (!writeQuizOutputs(options.output, files, error)) {
        std::fprintf(stderr, "varlo build : %s\n", error.c_str());
        return kFaults;
    }
    if (!options.depfile.empty()) {
        std::ofstream out(options.depfile, std::ios::binary | std::ios::trunc);
        out << dependencyFile(options.output, options.source, source);
    }
    std::printf("%s\n", buildSummary(source, options.output).c_str());
    return kOk;
}

const CommandRegistration registration("build", kUsage, runBuild);

}  // namespace
}  // namespace varlo::tools
