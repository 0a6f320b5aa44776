// Any bytes as a spreadsheet for `varlo importer`: the import either refuses
// them with a message, or writes a source whose every line the quiz reader
// can read (what it then says is about the quiz, never about its syntax).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/builder/quiz_source.h"
#include "tools/builder/spreadsheet_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace varlo::tools;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CsvTable table;
    Diagnostics diagnostics("fuzz.csv");
    std::string source;
    int questions = 0;
    if (!readCsv(bytes, table, diagnostics) || !quizSourceFromTable(table, source, questions, diagnostics)) {
        if (!diagnostics.hasErrors()) std::abort();
        return 0;
    }
    QuizSource quiz;
    Diagnostics read("imported.toml");
    ReadOptions options;
    options.loadMedia = false;
    readQuizSourceText(source, "/nonexistent-varlo-fuzz", quiz, read, options);
    // Quiz texts are quoted in messages, so only a message's start says what it is about.
    for (const Diagnostic& item : read.items()) {
        const std::string_view message = item.message;
        if (message.starts_with("le fichier n'est pas") ||
            (message.starts_with("caract\xC3\xA8re \xC2\xAB") && message.find("hors des guillemets") != message.npos) ||
            message.starts_with("apr\xC3\xA8s une barre oblique inverse"))
            std::abort();
    }
    return 0;
}
