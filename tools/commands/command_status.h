#pragma once
// What every `varlo` subcommand returns, and how it says that a source with
// errors left nothing written.

#include <cstdio>

#include "tools/builder/diagnostics.h"

namespace varlo::tools {

// The exit code of a subcommand.
enum CommandStatus : int {
    kOk = 0,
    kFailed = 1,    // faults in what it was given, or a file it could not read or write
    kBadUsage = 2,  // the command line itself is wrong
};

// "varlo <command> : N erreur(s)<where>, rien n'a été écrit" on the error
// stream; returns kFailed.
inline int reportNothingWritten(const char* command, const Diagnostics& diagnostics, const char* where = "") {
    std::fprintf(stderr,
                 "varlo %s : %d erreur(s)%s, rien n'a \xC3\xA9t\xC3\xA9 \xC3\xA9"
                 "crit\n",
                 command, diagnostics.errorCount(), where);
    return kFailed;
}

}  // namespace varlo::tools
