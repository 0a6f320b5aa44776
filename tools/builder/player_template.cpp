/*
 * Supplies the player template bytes from, in order, a path the caller names, bytes registered
 * through EmbeddedPlayerTemplate, or a path fixed when the program was built. The registration is
 * held in a function-local static span, so it must be made before loadPlayerTemplate runs.
 */
#include "tools/builder/player_template.h"

#include "tools/builder/file_input.h"
#include "tools/builder/path_text.h"

namespace varlo::tools {
namespace {

std::span<const uint8_t>& embedded() {
    // A function-local static is set up on first use, so a constructor in another file can
    // register bytes during static initialisation.
    static std::span<const uint8_t> bytes;
    return bytes;
}

bool readWhole(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    // The reader's own message is dropped; loadPlayerTemplate writes one naming the template.
    std::string ignored;  // the caller names the template itself
    return readInputFile(path, kMaxBuiltQuizBytes, bytes, ignored);
}

}  // namespace

EmbeddedPlayerTemplate::EmbeddedPlayerTemplate(std::span<const uint8_t> bytes) { embedded() = bytes; }

bool loadPlayerTemplate(const std::filesystem::path& chosen, std::vector<uint8_t>& bytes, std::string& error) {
    if (!chosen.empty()) {
        if (readWhole(chosen, bytes)) return true;
        error = "impossible de lire le mod\xC3\xA8le de lecteur " + utf8Text(chosen);
        return false;
    }
    if (!embedded().empty()) {
        // The registered bytes are copied, and the span itself is left as it is.
        bytes.assign(embedded().begin(), embedded().end());
        return true;
    }
#ifdef VARLO_PLAYER_TEMPLATE
    if (readWhole(VARLO_PLAYER_TEMPLATE, bytes)) return true;
    error = "le mod\xC3\xA8le de lecteur " VARLO_PLAYER_TEMPLATE
            " est introuvable ; construisez-le (cible varlo_player_template) ou donnez-en un avec --modele";
#else
    error = "ce varlo n'a pas de mod\xC3\xA8le de lecteur ; donnez-en un avec --modele FICHIER.exe, "
            "ou \xC3\xA9"
            "crivez dans un dossier (-o DOSSIER)";
#endif
    return false;
}

}  // namespace varlo::tools
