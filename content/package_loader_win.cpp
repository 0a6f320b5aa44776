#include "content/package_loader_win.h"

#include <cstdint>
#include <vector>

#include "content/package_reader.h"
#include "content/quiz_state_win.h"

namespace varlo {
namespace {

constexpr char kPackageResourceType[] = "PATCH";
constexpr int kBlock1ResourceId = 104;
constexpr int kBlock2ResourceId = 105;

constexpr char kUnreadableText[] = "Erreur dans le d\xe9"
                                   "chiffrage";
constexpr char kUnreadableCaption[] = "Varlo";
constexpr char kOutOfMemoryText[] = "Impossible d'allouer la memoire";
constexpr char kOutOfMemoryCaption[] = "information";

// A private copy of a "PATCH" resource, empty when it is missing. Resource
// pages may be read-only, so the bytes are deciphered only in this copy.
std::vector<uint8_t> copyPackageResource(HMODULE module, int id) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), kPackageResourceType);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) return {};
    const DWORD size = SizeofResource(module, found);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    std::vector<uint8_t> copy;
    if (bytes && size) copy.assign(bytes, bytes + size);
    FreeResource(loaded);
    return copy;
}

}  // namespace

void loadQuizPackage(QuizState& quiz, HMODULE module, const unsigned char* block0) {
    std::vector<uint8_t> stored0;
    if (block0) stored0.assign(block0, block0 + kStoredBlock0Size);
    // A missing resource is an empty block: it fails like one that cannot be read.
    const PackageReadResult result = readQuizPackage(quiz, std::move(stored0),
                                                     copyPackageResource(module, kBlock1ResourceId),
                                                     copyPackageResource(module, kBlock2ResourceId));
    for (int i = 0; i < result.allocationFailures; ++i)
        MessageBoxA(nullptr, kOutOfMemoryText, kOutOfMemoryCaption, MB_OK);
    if (result.block1Loaded()) resetBackgroundBrush(quiz);
    // A malformed package is refused like one that cannot be deciphered.
    if (!result.ok()) MessageBoxA(nullptr, kUnreadableText, kUnreadableCaption, MB_OK);
}

}  // namespace varlo
