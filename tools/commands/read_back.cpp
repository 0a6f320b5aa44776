// `varlo inspect`: a built quiz printed back in its source format.
//   varlo inspect QUIZ.exe [-o FOLDER]
//   varlo inspect BUILD_FOLDER [-o FOLDER]      (the output folder of varlo build)
//   varlo inspect BLOCK0 BLOCK1 BLOCK2 [-o FOLDER]
// The blocks are read with the player's own package reader. Without -o the
// source goes to standard output; with -o, FOLDER receives quiz.toml and the
// pictures or clips it names, ready for `varlo build` again.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/builder/path_text.h"
#include "tools/builder/quiz_source.h"
#include "tools/builder/stored_quiz.h"
#include "tools/command_registry.h"
#include "tools/commands/command_status.h"

namespace varlo::tools {
namespace {

constexpr char kUsage[] =
    "inspect QUIZ.exe|DOSSIER|BLOC0 BLOC1 BLOC2 [-o DOSSIER]  relit un quiz pr\xC3\xA9par\xC3\xA9 et l'\xC3\xA9"
    "crit en source";
constexpr char kSourceFileName[] = "quiz.toml";

bool writeFile(const std::filesystem::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return out.good();
}

bool load(const std::vector<std::string>& inputs, StoredQuiz& stored, std::string& error) {
    if (inputs.size() == 3)
        return loadStoredQuizFromBlocks(pathFromUtf8(inputs[0]), pathFromUtf8(inputs[1]), pathFromUtf8(inputs[2]),
                                        stored, error);
    std::error_code ec;
    std::filesystem::path input = pathFromUtf8(inputs[0]);
    if (std::filesystem::is_directory(input, ec)) return loadStoredQuizFromFolder(input, stored, error);
    return loadStoredQuizFromExecutable(input, stored, error);
}

int runInspect(int argc, char** argv) {
    std::vector<std::string> inputs;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else
            inputs.push_back(arg);
    }
    if (inputs.size() != 1 && inputs.size() != 3) {
        std::fprintf(stderr, "usage : varlo %s\n", kUsage);
        return kBadUsage;
    }
    StoredQuiz stored;
    QuizSource source;
    std::string error;
    std::vector<std::string> notes;
    if (!load(inputs, stored, error) || !quizSourceFromStored(stored, source, error, notes)) {
        std::fprintf(stderr, "varlo inspect : %s\n", error.c_str());
        return kFailed;
    }
    for (const std::string& note : notes) std::fprintf(stderr, "varlo inspect : note : %s\n", note.c_str());
    std::string text = printQuizSource(source);
    if (output.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kOk;
    }
    std::error_code ec;
    std::filesystem::path folder = pathFromUtf8(output);
    std::filesystem::create_directories(folder, ec);
    bool ok = !ec && writeFile(folder / kSourceFileName, text.data(), text.size());
    for (const MediaFile& media : source.media)
        ok = ok && writeFile(folder / pathFromUtf8(media.name), media.bytes.data(), media.bytes.size());
    if (!ok) {
        std::fprintf(stderr,
                     "varlo inspect : impossible d'\xC3\xA9"
                     "crire dans %s\n",
                     output.c_str());
        return kFailed;
    }
    return kOk;
}

const CommandRegistration registration("inspect", kUsage, runInspect);

}  // namespace
}  // namespace varlo::tools
