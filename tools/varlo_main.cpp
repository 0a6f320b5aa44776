#include <cstdio>
#include <exception>
#include <new>

#include "tools/command_registry.h"

// No exception leaves the command: whatever escapes a subcommand (out of
// memory, a file system error) is reported as ours, with exit status 1.
int main(int argc, char** argv) {
    try {
        return varlo::tools::runCommand(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("varlo : m\xC3\xA9moire insuffisante ; rien n'a \xC3\xA9t\xC3\xA9 termin\xC3\xA9\n", stderr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "varlo : erreur inattendue : %s\n", failure.what());
    } catch (...) {
        std::fputs("varlo : erreur inattendue\n", stderr);
    }
    return 1;
}
