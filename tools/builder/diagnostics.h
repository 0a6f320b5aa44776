#pragma once
// Errors and warnings about a quiz source, each tied to a place in a file,
// printed the way compilers print theirs ("quiz.toml:12:5: erreur : ...") so
// editors can jump to them.

#include <string>
#include <vector>

namespace varlo::tools {

enum class Severity { kError, kWarning };

struct Diagnostic {
    Severity severity = Severity::kError;
    std::string file;     // as the author named it
    int line = 0;         // 1-based; 0 when the message is about the whole file
    int column = 0;       // 1-based; 0 when unknown
    std::string message;  // UTF-8, French
};

struct SourcePlace {
    int line = 0;
    int column = 0;
};

// At most this many errors, and as many warnings, are kept and printed; the
// rest are only counted ("... et N autres erreurs"), so a source of millions
// of faults costs neither memory nor a flood of output.
inline constexpr int kMaxReportedMessages = 100;

class Diagnostics {
public:
    explicit Diagnostics(std::string file = {}) : file_(std::move(file)) {}

    void error(SourcePlace place, std::string message);
    void warning(SourcePlace place, std::string message);

    bool hasErrors() const;
    int errorCount() const;
    const std::vector<Diagnostic>& items() const { return items_; }
    const std::string& file() const { return file_; }

    // The messages kept, one line each, in the order they were found, then
    // how many more errors and warnings there were.
    std::string format() const;

private:
    std::string file_;
    std::vector<Diagnostic> items_;
    int errors_ = 0;
    int warnings_ = 0;
};

std::string formatDiagnostic(const Diagnostic& diagnostic);

}  // namespace varlo::tools
