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
#include "tools/commands/command_status.h"

namespace varlo::tools {
namespace {

constexpr char kCommand[] = "unpack";
constexpr char kUsage[] = "unpack ENTREE -o SORTIE [--key-position N]  d\xC3\xA9"
                          "compresse un bloc, en le d\xC3\xA9"
                          "chiffrant s'il le faut";

const char* meaningOf(UnpackResult result) {
    switch (result) {
        case UnpackResult::kOutOfMemory:
            return "m\xC3\xA9moire \xC3\xA9puis\xC3\xA9"
                   "e";
        case UnpackResult::kNoData: return "vide, ou fini au milieu du premier code";
        default: return "ab\xC3\xAEm\xC3\xA9, chiffr\xC3\xA9 avec une autre cl\xC3\xA9 ou trop grand";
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
        std::fprintf(stderr, "usage : varlo %s\n  (positions de cl\xC3\xA9 de 0 \xC3\xA0 %zu)\n", kUsage,
                     kPackageKeyLength - 1);
        return kBadUsage;
    }
    std::vector<uint8_t> packed, decoded;
    if (!readBlockFile(kCommand, input, packed)) return kFailed;
    bool deciphered = false;
    int allocationFailures = 0;
    const size_t startKey = keyPosition;
    const UnpackResult result = unpackStoredBlock(packed, keyPosition, decoded, deciphered, allocationFailures);
    if (result != UnpackResult::kOk) {
        const int code = static_cast<int>(result);
        std::fprintf(stderr,
                     "varlo unpack : %s : r\xC3\xA9sultat %d (%s), tel quel comme d\xC3\xA9"
                     "chiffr\xC3\xA9 depuis la position de cl\xC3\xA9 %zu\n",
                     input.c_str(), code, meaningOf(result), startKey);
        return std::abs(code);
    }
    if (deciphered)
        std::fprintf(stderr,
                     "varlo unpack : %s \xC3\xA9tait chiffr\xC3\xA9 ; position de cl\xC3\xA9 %zu apr\xC3\xA8s lui\n",
                     input.c_str(), keyPosition);
    return writeBlockFile(kCommand, output, decoded) ? kOk : kFailed;
}

const CommandRegistration registration(kCommand, kUsage, runUnpack);

}  // namespace
}  // namespace varlo::tools
