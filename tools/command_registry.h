#pragma once
// Subcommands of the author's `varlo` command register themselves here from
// their own files, so adding one touches no shared table.

namespace varlo::tools {

using CommandMain = int (*)(int argc, char** argv);  // argv[0] is the subcommand

struct CommandRegistration {
    CommandRegistration(const char* name, const char* usage, CommandMain run);
};

// Runs the subcommand named by argv[1]; prints the usage of all when unknown.
int runCommand(int argc, char** argv);

}  // namespace varlo::tools
