#include "tools/command_registry.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace varlo::tools {
namespace {

struct Entry {
    const char* usage;
    CommandMain run;
};

std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> commands;
    return commands;
}

void printUsage() {
    std::fprintf(stderr, "usage : varlo COMMANDE [ARGUMENTS]\n\ncommandes :\n");
    for (const auto& [name, entry] : registry()) std::fprintf(stderr, "  %s\n", entry.usage);
}

}  // namespace

CommandRegistration::CommandRegistration(const char* name, const char* usage, CommandMain run) {
    registry()[name] = Entry{usage, run};
}

int runCommand(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        printUsage();
        return argc < 2 ? 2 : 0;
    }
    auto found = registry().find(argv[1]);
    if (found == registry().end()) {
        std::fprintf(stderr, "varlo : commande \xC2\xAB %s \xC2\xBB inconnue\n", argv[1]);
        printUsage();
        return 2;
    }
    return found->second.run(argc - 1, argv + 1);
}

}  // namespace varlo::tools
