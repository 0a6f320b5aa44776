/*
 * Entry point handing the command line unchanged to runCommand.
 */
#include "tools/command_registry.h"

int main(int argc, char** argv) { return varlo::tools::runCommand(argc, argv); }
