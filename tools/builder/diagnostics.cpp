/*
 * Collects the errors and warnings of one file. It keeps the first kMaxReportedMessages of each
 * kind and counts all of them, then formats them the way compilers do. format prints the kept
 * items in order, then one line for each kind that overflowed.
 */
#include "tools/builder/diagnostics.h"

namespace varlo::tools {

void Diagnostics::error(SourcePlace place, std::string message) {
    // The count grows even when the message is dropped, so hasErrors, errorCount and the overflow
    // line still see the 101st error and beyond.
    if (++errors_ <= kMaxReportedMessages)
        items_.push_back({Severity::kError, file_, place.line, place.column, std::move(message)});
}

void Diagnostics::warning(SourcePlace place, std::string message) {
    if (++warnings_ <= kMaxReportedMessages)
        items_.push_back({Severity::kWarning, file_, place.line, place.column, std::move(message)});
}

bool Diagnostics::hasErrors() const { return errors_ > 0; }

int Diagnostics::errorCount() const { return errors_; }

std::string Diagnostics::format() const {
    std::string text;
    for (const Diagnostic& item : items_) text += formatDiagnostic(item) + "\n";
    if (errors_ > kMaxReportedMessages)
        text += file_ + " : \xE2\x80\xA6 et " + std::to_string(errors_ - kMaxReportedMessages) + " autres erreurs\n";
    if (warnings_ > kMaxReportedMessages)
        text += file_ + " : \xE2\x80\xA6 et " + std::to_string(warnings_ - kMaxReportedMessages) +
                " autres avertissements\n";
    return text;
}

std::string formatDiagnostic(const Diagnostic& diagnostic) {
    // The column is printed only with a line: "quiz.toml:12:5: erreur : ...", or "quiz.toml:
    // erreur : ..." when the line is 0.
    std::string text = diagnostic.file;
    if (diagnostic.line > 0) {
        text.append(":").append(std::to_string(diagnostic.line));
        if (diagnostic.column > 0) text.append(":").append(std::to_string(diagnostic.column));
    }
    text.append(diagnostic.severity == Severity::kError ? ": erreur : " : ": attention : ");
    text.append(diagnostic.message);
    return text;
}

}  // namespace varlo::tools
