// Any bytes as a quiz source (up to 1 MB): the reader never crashes; a source
// it accepts prints to a source that it accepts again and that prints the
// same (the printed form is a fixed point, which is what inspect relies on);
// and what it builds, read back the way `varlo inspect -o` reads it, prints
// to a source that `varlo build` accepts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/builder/quiz_source.h"
#include "tools/builder/stored_quiz.h"
#include "tools/packer/block_writer.h"
#include "tools/packer/lzw_packer.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;

// The inspected form of an accepted source: packed, read back, printed.
void expectInspectedSourceBuilds(const varlo::tools::QuizSource& accepted, const std::filesystem::path& noMedia) {
    using namespace varlo::tools;
    std::string packError;
    varlo::PackedQuiz packed;
    try {
        packed = varlo::packQuiz(*accepted.quiz, accepted.encipher, packError);
    } catch (const varlo::PackError&) {
        return;  // the builder refuses it with a message
    }
    if (!packError.empty()) return;
    StoredQuiz stored{packed.block0, packed.block1, packed.block2, {}};
    QuizSource inspected;
    std::string error;
    std::vector<std::string> notes;
    if (!quizSourceFromStored(stored, inspected, error, notes)) std::abort();
    QuizSource rebuilt;
    Diagnostics diagnostics("inspected.toml");
    if (!readQuizSourceText(printQuizSource(inspected), noMedia, rebuilt, diagnostics)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace varlo::tools;
    if (size > kMaxInput) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path noMedia = "/nonexistent-varlo-fuzz";
    QuizSource first;
    Diagnostics diagnostics("fuzz.toml");
    if (!readQuizSourceText(text, noMedia, first, diagnostics)) {
        if (!diagnostics.hasErrors()) std::abort();
        return 0;
    }
    std::string printed = printQuizSource(first);
    QuizSource second;
    Diagnostics again("printed.toml");
    if (!readQuizSourceText(printed, noMedia, second, again)) std::abort();
    if (printQuizSource(second) != printed) std::abort();
    expectInspectedSourceBuilds(first, noMedia);
    return 0;
}
