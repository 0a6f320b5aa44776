// `varlo unpack`: one stored block back to its decoded bytes, as the player
// reads it: as stored first, and deciphered (from key position N, 0 by
// default) only when that fails.
//   varlo unpack IN -o OUT [--key-position N]
// On failure the exit status is the unpacker's result code without its sign
// (4, 5 or 7), and nothing is written.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/lzw_unpacker.h"
#include "content/package_reader.h"
#include "tools/command_registry.h"
#include "tools/commands/block_files.h"

namespace varlo::tools {
namespace {

constexpr char kCommand[] = "unpack";
constexpr char kUsage[] = "unpack IN -o OUT [--key-position N]  unpack one block, deciphering it if needed";

enum Status { kOk = 0, kFailed = 1, kBadUsage = 2 };

const char* meaningOf(UnpackResult result) {
    switch (result) {
        case UnpackResult::OutOfMemory: return "out of memory";
        case UnpackResult::NoData: return "empty, or ends inside the first code";
        default: return "corrupt, enciphered with another key, or over a size limit";
    }
}

int runUnpack(int argc, char** argv) {
    std::string input, output;
    size_t keyPosition = 0;
    bool usable = true;
    for (int i = 1; i < argc && usable; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (arg == "--key-position" && i + 1 < argc)
            usable = parseCount(argv[++i], kPackageKeyLength - 1, keyPosition);
        else if (!arg.empty() && arg[0] != '-' && input.empty())
            input = arg;
        else
            usable = false;
    }
    if (!usable || input.empty() || output.empty()) {
        std::fprintf(stderr, "usage: varlo %s\n  (key positions 0 to %zu)\n", kUsage, kPackageKeyLength - 1);
        return kBadUsage;
    }
    std::vector<uint8_t> packed, decoded;
    if (!readBlockFile(kCommand, input, packed)) return kFailed;
    bool deciphered = false;
    int allocationFailures = 0;
    const size_t startKey = keyPosition;
    const UnpackResult result = unpackStoredBlock(packed, keyPosition, decoded, deciphered, allocationFailures);
    if (result != UnpackResult::Ok) {
        const int code = static_cast<int>(result);
        std::fprintf(stderr, "varlo unpack: %s: result %d (%s), as stored and deciphered from key position %zu\n",
                     input.c_str(), code, meaningOf(result), startKey);
        return std::abs(code);
    }
    if (deciphered)
        std::fprintf(stderr, "varlo unpack: %s was enciphered; key position %zu after it\n", input.c_str(),
                     keyPosition);
    return writeBlockFile(kCommand, output, decoded) ? kOk : kFailed;
}

const CommandRegistration registration(kCommand, kUsage, runUnpack);

}  // namespace
}  // namespace varlo::tools
