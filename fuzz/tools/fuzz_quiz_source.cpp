// Any bytes as a quiz source: the reader never crashes; a source it accepts
// prints to a source that it accepts again and that prints the same (the
// printed form is a fixed point, which is what inspect relies on).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/builder/quiz_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace varlo::tools;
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
    return 0;
}
