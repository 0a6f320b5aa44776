// `varlo judge`: the verdict the player would get, without playing.
//   varlo judge [--cp1252] EXPECTED TYPED
//   varlo judge [--cp1252] < lines of EXPECTED<TAB>TYPED
// Texts are UTF-8 unless --cp1252 is given, in which case they are read and
// written as raw code-page-1252 bytes.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "checking/answer_evaluation.h"
#include "tools/command_registry.h"
#include "tools/packer/cp1252.h"

namespace varlo::tools {
namespace {

constexpr char kUsage[] =
    "judge [--cp1252] [EXPECTED TYPED]  verdict of a typed answer (no pair: EXPECTED<TAB>TYPED lines on stdin)";
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

enum Status { kOk = 0, kBadInput = 1, kBadUsage = 2 };

struct Options {
    bool rawCp1252 = false;
};

// Brings one text into code page 1252; `where` names it in the error.
bool toCp1252(const Options& options, std::string_view in, std::string& out, const std::string& where) {
    std::string error;
    if (options.rawCp1252) {
        out.assign(in);
    } else if (!utf8ToCp1252(in, out, error)) {
        std::fprintf(stderr, "varlo judge: %s: %s\n", where.c_str(), error.c_str());
        return false;
    }
    if (out.find('\0') != std::string::npos) {
        std::fprintf(stderr, "varlo judge: %s: holds a zero byte\n", where.c_str());
        return false;
    }
    return true;
}

void warnIfCut(std::string_view text, const std::string& where, const char* what) {
    if (text.size() > kMaxAnswerLength)
        std::fprintf(stderr, "varlo judge: %s: the %s is %zu bytes long; only its first %zu are judged\n",
                     where.c_str(), what, text.size(), kMaxAnswerLength);
}

void printVerdict(const Options& options, const std::string& expected, const std::string& typed) {
    const char* verdict = evaluateAnswer(expected.c_str(), typed.c_str());
    const std::string shown = options.rawCp1252 ? std::string(verdict) : cp1252ToUtf8(verdict);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fputc('\n', stdout);
}

int judgePair(const Options& options, const char* expectedArg, const char* typedArg) {
    std::string expected, typed;
    if (!toCp1252(options, expectedArg, expected, "expected answer")) return kBadInput;
    if (!toCp1252(options, typedArg, typed, "typed text")) return kBadInput;
    warnIfCut(expected, "argument", "expected answer");
    warnIfCut(typed, "argument", "typed text");
    printVerdict(options, expected, typed);
    return kOk;
}

// Stops at the first bad line, so every verdict printed belongs to the line
// of the same rank.
int judgeLines(const Options& options) {
    std::string line, converted;
    for (int number = 1; std::getline(std::cin, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string_view text = line;
        if (number == 1 && !options.rawCp1252 && text.starts_with(kUtf8ByteOrderMark))
            text.remove_prefix(std::strlen(kUtf8ByteOrderMark));
        const std::string where = "line " + std::to_string(number);
        if (!toCp1252(options, text, converted, where)) return kBadInput;
        const std::size_t tab = converted.find('\t');
        if (tab == std::string::npos) {
            std::fprintf(stderr, "varlo judge: %s: expected EXPECTED<TAB>TYPED, found no tab\n", where.c_str());
            return kBadInput;
        }
        const std::string expected = converted.substr(0, tab);
        const std::string typed = converted.substr(tab + 1);
        warnIfCut(expected, where, "expected answer");
        warnIfCut(typed, where, "typed text");
        printVerdict(options, expected, typed);
    }
    std::fflush(stdout);
    return kOk;
}

int runJudge(int argc, char** argv) {
    Options options;
    const char* texts[2] = {};
    int textCount = 0;
    bool onlyTexts = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!onlyTexts && arg == "--cp1252") {
            options.rawCp1252 = true;
        } else if (!onlyTexts && (arg == "--help" || arg == "-h")) {
            std::printf("usage: varlo %s\n", kUsage);
            return kOk;
        } else if (!onlyTexts && arg == "--") {
            onlyTexts = true;
        } else if (!onlyTexts && arg.size() > 1 && arg.starts_with("--")) {
            std::fprintf(stderr, "varlo judge: unknown option '%s'\nusage: varlo %s\n", argv[i], kUsage);
            return kBadUsage;
        } else if (textCount < 2) {
            texts[textCount++] = argv[i];
        } else {
            textCount = 3;
        }
    }
    if (textCount == 2) return judgePair(options, texts[0], texts[1]);
    if (textCount != 0) {
        std::fprintf(stderr, "varlo judge: give both EXPECTED and TYPED, or neither\nusage: varlo %s\n", kUsage);
        return kBadUsage;
    }
    return judgeLines(options);
}

const CommandRegistration kJudge("judge", kUsage, runJudge);

}  // namespace
}  // namespace varlo::tools
