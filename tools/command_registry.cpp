/*
 * Keeps a name-ordered map of subcommands that CommandRegistration objects fill from other files.
 * runCommand dispatches argv[1] to the matching command, suggests a command that starts the same
 * way when the name is unknown, and turns any escaping exception into status 1.
 */
#include "tools/command_registry.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <new>
#include <string>

namespace varlo::tools {
namespace {

struct Entry {
    const char* usage;
    CommandMain run;
};

// A function-local static is built on first use, so a registration made from another file's static
// object finds the map ready whatever the initialisation order.
std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> commands;
    return commands;
}

void printUsage() {
    std::fprintf(stderr, "usage : varlo COMMANDE [ARGUMENTS]\n\ncommandes :\n");
    // The map is ordered by name, so commands are listed alphabetically.
    for (const auto& [name, entry] : registry()) std::fprintf(stderr, "  %s\n", entry.usage);
}

// The one command whose name starts as `typed` does ("buid" gives "build",
// "import" gives "importer"), or nothing.
std::string commandStartingLike(const char* typed) {
    // At least three typed bytes are needed, and exactly one command may share them: "buid" gives
    // "bui", which matches only "build". Two matches give nothing.
    constexpr size_t kSameStart = 3;
    const std::string start = std::string(typed).substr(0, kSameStart);
    if (start.size() < kSameStart) return {};
    std::string found;
    for (const auto& [name, entry] : registry()) {
        if (name.compare(0, kSameStart, start) != 0) continue;
        if (!found.empty()) return {};
        found = name;
    }
    return found;
}

}  // namespace

CommandRegistration::CommandRegistration(const char* name, const char* usage, CommandMain run) {
    // A second registration under the same name replaces the first.
    registry()[name] = Entry{usage, run};
}

int runCommand(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        printUsage();
        // A bare `varlo` is a usage error (status 2); an explicit request for help succeeds
        // (status 0).
        return argc < 2 ? 2 : 0;
    }
    auto found = registry().find(argv[1]);
    if (found == registry().end()) {
        std::string near = commandStartingLike(argv[1]);
        if (!near.empty())
            std::fprintf(stderr,
                         "varlo : commande \xC2\xAB %s \xC2\xBB inconnue ; vouliez-vous dire \xC2\xAB %s \xC2\xBB ?\n",
                         argv[1], near.c_str());
        else
            std::fprintf(stderr, "varlo : commande \xC2\xAB %s \xC2\xBB inconnue\n", argv[1]);
        printUsage();
        return 2;
    }
    // No exception leaves a command: whatever escapes one (out of memory, a
    // file system error) is reported as ours, with status 1.
    try {
        // Passing argv + 1 gives the command its own name as argv[0].
        return found->second.run(argc - 1, argv + 1);
    } catch (const std::bad_alloc&) {
        std::fputs("varlo : m\xC3\xA9moire insuffisante ; rien n'a \xC3\xA9t\xC3\xA9 termin\xC3\xA9\n", stderr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "varlo : erreur inattendue : %s\n", failure.what());
    } catch (...) {
        std::fputs("varlo : erreur inattendue\n", stderr);
    }
    return 1;
}

}  // namespace varlo::tools
