// `varlo pack`: one decoded block into the packed form the player unpacks.
//   varlo pack IN -o OUT [--chiffrer] [--key-position N] [--pad SIZE]
// --chiffrer enciphers with the running key from position N (0 by default),
// as the player deciphers a block that does not unpack as stored. --pad
// fills the packed block with zero bytes up to SIZE before enciphering (block
// 0 is stored as 70 bytes and deciphered whole).

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "content/lzw_unpacker.h"
#include "content/package_reader.h"
#include "tools/command_registry.h"
#include "tools/commands/block_files.h"
#include "tools/commands/command_status.h"
#include "tools/packer/cipher.h"
#include "tools/packer/lzw_packer.h"

namespace varlo::tools {
namespace {

constexpr char kCommand[] = "pack";
constexpr char kUsage[] =
    "pack ENTREE -o SORTIE [--chiffrer] [--key-position N] [--pad TAILLE]  compresse (et chiffre) un bloc";

struct Options {
    std::string input;
    std::string output;
    bool encipher = false;
    size_t keyPosition = 0;
    size_t pad = 0;
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-o" && hasValue) {
            options.output = argv[++i];
        } else if (arg == "--chiffrer") {
            options.encipher = true;
        } else if (arg == "--key-position" && hasValue) {
            if (!parseCount(argv[++i], kPackageKeyLength - 1, options.keyPosition)) return false;
        } else if (arg == "--pad" && hasValue) {
            if (!parseCount(argv[++i], kMaxPackedBlockSize, options.pad)) return false;
        } else if (!arg.empty() && arg[0] != '-' && options.input.empty()) {
            options.input = arg;
        } else {
            return false;
        }
    }
    return !options.input.empty() && !options.output.empty();
}

int runPack(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage : varlo %s\n  (positions de cl\xC3\xA9 de 0 \xC3\xA0 %zu, --pad jusqu'\xC3\xA0 %zu)\n",
                     kUsage, kPackageKeyLength - 1, kMaxPackedBlockSize);
        return kBadUsage;
    }
    std::vector<uint8_t> decoded;
    if (!readBlockFile(kCommand, options.input, decoded)) return kFailed;
    PackResult packing = tryPackBlock(decoded.data(), decoded.size());
    if (!packing.ok()) {
        std::fprintf(stderr, "varlo pack : %s : %s\n", options.input.c_str(), packFaultMessage(packing).c_str());
        return kFailed;
    }
    std::vector<uint8_t> packed = std::move(packing.packed);
    if (options.pad) {
        if (packed.size() > options.pad) {
            std::fprintf(stderr, "varlo pack : %s se compresse en %zu octets, %zu de plus que --pad %zu\n",
                         options.input.c_str(), packed.size(), packed.size() - options.pad, options.pad);
            return kFailed;
        }
        packed.resize(options.pad, 0);
    }
    if (options.encipher) {
        size_t key = options.keyPosition;
        encipherBlock(packed, key);
        std::vector<uint8_t> scratch;
        if (unpackBlock(packed.data(), packed.size(), scratch) == UnpackResult::kOk)
            std::fprintf(stderr,
                         "varlo pack : attention : %s se lit encore une fois chiffr\xC3\xA9 ; le lecteur le prendra "
                         "tel quel\n",
                         options.input.c_str());
    }
    return writeBlockFile(kCommand, options.output, packed) ? kOk : kFailed;
}

const CommandRegistration registration(kCommand, kUsage, runPack);

}  // namespace
}  // namespace varlo::tools
