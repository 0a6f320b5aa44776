// `varlo judge`: the verdict the player would get, without playing.
//   varlo judge [--cp1252] ATTENDUE TAPÉE
//   varlo judge [--cp1252] < lines of ATTENDUE<TAB>TAPÉE
//   varlo judge --quiz QUIZ.toml [--redresser] [NUMÉRO TAPÉE]
//   varlo judge --quiz QUIZ.toml < lines of NUMÉRO<TAB>TAPÉE (asked for when typed at a terminal)
// Texts are UTF-8 unless --cp1252 is given, in which case they are read and
// written as raw code-page-1252 bytes. With --quiz, NUMÉRO is a question's
// number (its first answer) or "3.2" for the second answer of question 3.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "checking/answer_evaluation.h"
#include "content/quiz_model.h"
#include "tools/builder/quiz_source.h"
#include "tools/command_registry.h"
#include "tools/commands/command_status.h"
#include "tools/packer/cp1252.h"

namespace varlo::tools {
namespace {

constexpr char kUsage[] = "judge [--cp1252] [ATTENDUE TAP\xC3\x89"
                          "E] | --quiz QUIZ.toml [--redresser] [NUM\xC3\x89RO TAP\xC3\x89"
                          "E]  "
                          "verdict d'une "
                          "r\xC3\xA9ponse tap\xC3\xA9"
                          "e (sans paire : des lignes ATTENDUE<TAB>TAP\xC3\x89"
                          "E, ou NUM\xC3\x89RO<TAB>TAP\xC3\x89"
                          "E "
                          "avec --quiz, sur l'entr\xC3\xA9"
                          "e standard)";
// The UTF-8 byte order mark, removed only from the first line read from standard input.
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
// The prompt goes to stderr, so stdout carries nothing but verdicts.
constexpr char kPrompt[] = "num\xC3\xA9ro et r\xC3\xA9ponse tap\xC3\xA9"
                           "e (par exemple : 3 Paris), ligne vide pour finir > ";

// With rawCp1252 the texts are taken and verdicts printed as bytes, with no conversion. An empty
// quizPath means the expected answer is given directly rather than looked up in a quiz.
struct Options {
    bool rawCp1252 = false;
    std::string quizPath;
    bool straighten = false;  // judge against the answers as `build --redresser` stores them
};

void usage(FILE* to) { std::fprintf(to, "usage : varlo %s\n", kUsage); }

// Brings one text into code page 1252; `where` names it in the error.
bool toCp1252(const Options& options, std::string_view in, std::string& out, const std::string& where) {
    std::string error;
    if (options.rawCp1252) {
        out.assign(in);
    } else if (!utf8ToCp1252(in, out, error)) {
        std::fprintf(stderr, "varlo judge : %s : %s\n", where.c_str(), error.c_str());
        return false;
    }
    if (out.find('\0') != std::string::npos) {
        std::fprintf(stderr, "varlo judge : %s : contient un octet nul\n", where.c_str());
        return false;
    }
    return true;
}

// Only warns; the text is still passed on whole.
void warnIfCut(std::string_view text, const std::string& where, const char* what) {
    if (text.size() > kMaxAnswerLength)
        std::fprintf(stderr, "varlo judge : %s : %s fait %zu octets ; seuls les %zu premiers sont jug\xC3\xA9s\n",
                     where.c_str(), what, text.size(), kMaxAnswerLength);
}

constexpr char kExpectedWhat[] = "la r\xC3\xA9ponse attendue";
constexpr char kTypedWhat[] = "le texte tap\xC3\xA9";

void printVerdict(const Options& options, const std::string& expected, const std::string& typed) {
    // The verdict comes back in code page 1252 and is turned back into UTF-8 unless raw mode is
    // on.
    const char* verdict = evaluateAnswer(expected.c_str(), typed.c_str());
    const std::string shown = options.rawCp1252 ? std::string(verdict) : cp1252ToUtf8(verdict);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fputc('\n', stdout);
    // Each verdict is flushed at once, so a program reading through a pipe sees it as soon as its
    // line is judged.
    std::fflush(stdout);
}

// The expected text is checked first; if it fails, the typed text is never examined. "argument"
// names both in messages.
int judgePair(const Options& options, const char* expectedArg, const char* typedArg) {
    std::string expected, typed;
    if (!toCp1252(options, expectedArg, expected, kExpectedWhat)) return kFailed;
    if (!toCp1252(options, typedArg, typed, kTypedWhat)) return kFailed;
    warnIfCut(expected, "argument", kExpectedWhat);
    warnIfCut(typed, "argument", kTypedWhat);
    printVerdict(options, expected, typed);
    return kOk;
}

// Only the first line can carry a byte order mark. In raw mode the bytes are left as they are,
// since they are not read as UTF-8.
std::string_view withoutByteOrderMark(std::string_view text, int number, const Options& options) {
    if (number == 1 && !options.rawCp1252 && text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(std::strlen(kUtf8ByteOrderMark));
    return text;
}

// Stops at the first bad line, so every verdict printed belongs to the line
// of the same rank.
int judgeLines(const Options& options) {
    std::string line, converted;
    for (int number = 1; std::getline(std::cin, line); ++number) {
        // Removes a trailing CR so files with CRLF line ends give the same texts as LF files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = "ligne " + std::to_string(number);
        if (!toCp1252(options, withoutByteOrderMark(line, number, options), converted, where)) return kFailed;
        // The tab byte is the same in UTF-8 and in code page 1252, so splitting after conversion
        // is equivalent. Only the first tab splits; later tabs stay in the typed text. For
        // example, "Paris<TAB>paris" judges "paris" against "Paris". An empty line has no tab and
        // stops the run.
        const std::size_t tab = converted.find('\t');
        if (tab == std::string::npos) {
            std::fprintf(stderr,
                         "varlo judge : %s : pas de tabulation ; \xC3\xA9"
                         "crivez la r\xC3\xA9ponse attendue, une "
                         "tabulation, puis le texte tap\xC3\xA9\n",
                         where.c_str());
            return kFailed;
        }
        const std::string expected = converted.substr(0, tab);
        const std::string typed = converted.substr(tab + 1);
        warnIfCut(expected, where, kExpectedWhat);
        warnIfCut(typed, where, kTypedWhat);
        printVerdict(options, expected, typed);
    }
    std::fflush(stdout);
    return kOk;
}

// The answer named by "3" (first answer of question 3) or "3.2" (second).
std::optional<std::string> answerOf(const QuizState& quiz, std::string_view name, std::string& error) {
    int number = 0, answer = 1;
    std::size_t at = 0;
    // Caps the running value so a long run of digits never overflows int. For example,
    // "99999999999" becomes 10 * kMaxQuestions.
    constexpr int kBeyondAnyQuiz = 10 * kMaxQuestions;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9')
        number = std::min(number * 10 + (name[at++] - '0'), kBeyondAnyQuiz);
    const std::string_view digits = name.substr(0, at);
    // Accepts only an exact ".1" or ".2" suffix. For "3.3" or "3.12", `at` stays on the dot, so
    // the check below rejects the name. "3.1" means the same as "3".
    if (at < name.size() && name[at] == '.' && at + 2 == name.size() && (name[at + 1] == '1' || name[at + 1] == '2')) {
        answer = name[at + 1] - '0';
        at = name.size();
    }
    // Catches names with no digits and any leftover characters. ".2" alone passes here with number
    // 0 and is refused by the range check below.
    if (at == 0 || at != name.size()) {
        error = "\xC2\xAB " + std::string(name) +
                " \xC2\xBB n'est pas un num\xC3\xA9ro de question (\xC3\xA9"
                "crivez "
                "3, ou 3.2 pour la seconde r\xC3\xA9ponse de la question 3)";
        return std::nullopt;
    }
    const QuizQuestion* question = questionByNumber(quiz, number);
    // The looked-up question is used only when the number is also within 1..questionCount. Its
    // null check covers a number with no question behind it.
    if (number < 1 || number > quiz.questionCount || !question) {
        error = "le quiz n'a pas de question " + std::string(digits) + " (il en a " +
                std::to_string(quiz.questionCount) + ")";
        return std::nullopt;
    }
    // A second answer is accepted only in quizzes with two answers per question.
    if (answer == 2 && quiz.answersPerQuestion != 2) {
        error = "les questions de ce quiz n'ont qu'une r\xC3\xA9ponse ; \xC3\xA9"
                "crivez " +
                std::to_string(number);
        return std::nullopt;
    }
    return std::string(answer == 2 ? question->secondAnswer : question->firstAnswer);
}

int judgeInQuiz(const Options& options, const QuizState& quiz, std::string_view name, std::string_view typedText,
                const std::string& where) {
    std::string error, typed;
    // The number is resolved before the typed text is converted, so a bad number is reported
    // first. The expected answer is used as the quiz stores it, with no conversion or length
    // warning.
    std::optional<std::string> expected = answerOf(quiz, name, error);
    if (!expected) {
        std::fprintf(stderr, "varlo judge : %s : %s\n", where.c_str(), error.c_str());
        return kFailed;
    }
    if (!toCp1252(options, typedText, typed, where)) return kFailed;
    warnIfCut(typed, where, kTypedWhat);
    printVerdict(options, *expected, typed);
    return kOk;
}

int judgeQuizLines(const Options& options, const QuizState& quiz) {
    // Reading from a terminal changes several rules. There is a prompt, a blank line ends input, a
    // space may separate the number, and errors are reported without stopping.
    const bool interactive = isatty(STDIN_FILENO);
    std::string line;
    int status = kOk;
    for (int number = 1;; ++number) {
        if (interactive) std::fputs(kPrompt, stderr);
        if (!std::getline(std::cin, line)) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string_view text = withoutByteOrderMark(line, number, options);
        // A blank line ends input only at a terminal. From a pipe, an empty line has no separator
        // and stops the run with kFailed.
        if (interactive && text.empty()) break;
        const std::string where = "ligne " + std::to_string(number);
        // A tab separates the number from the answer; at a terminal a space does too.
        std::size_t split = text.find('\t');
        // A tab takes precedence. At a terminal, "3 Paris" splits into "3" and "Paris"; later
        // spaces stay in the typed text.
        if (split == std::string_view::npos && interactive) split = text.find(' ');
        if (split == std::string_view::npos) {
            std::fprintf(stderr,
                         "varlo judge : %s : pas de tabulation ; \xC3\xA9"
                         "crivez le num\xC3\xA9ro de la question, "
                         "une tabulation, puis le texte tap\xC3\xA9\n",
                         where.c_str());
            if (!interactive) return kFailed;
            continue;
        }
        status = judgeInQuiz(options, quiz, text.substr(0, split), text.substr(split + 1), where);
        if (status != kOk && !interactive) return status;
    }
    // At a terminal, errors were already shown line by line, so the session ends with kOk. From a
    // pipe, any error has already returned.
    return interactive ? kOk : status;
}

int runQuiz(const Options& options, int textCount, const char* const texts[2]) {
    QuizSource source;
    Diagnostics diagnostics(options.quizPath);
    // straightenAnswers makes the stored answers match what `build --redresser` would produce.
    ReadOptions read;
    read.loadMedia = false;  // only the answers are judged
    read.straightenAnswers = options.straighten;
    // Diagnostics are printed only when the read fails, so warnings about a quiz that reads
    // correctly are not shown here.
    if (!readQuizSource(options.quizPath, source, diagnostics, read)) {
        std::fputs(diagnostics.format().c_str(), stderr);
        std::fprintf(stderr, "varlo judge : le quiz a des erreurs ; corrigez-les (varlo build les montre aussi)\n");
        return kFailed;
    }
    // Two texts judge one answer. With none, lines are read from standard input.
    if (textCount == 2) return judgeInQuiz(options, *source.quiz, texts[0], texts[1], "argument");
    return judgeQuizLines(options, *source.quiz);
}

int runJudge(int argc, char** argv) {
    Options options;
    const char* texts[2] = {};
    int textCount = 0;
    bool onlyTexts = false;
    // Options are recognised only before "--". After it every argument is a text, so a typed text
    // beginning with "--" can still be given. A single-dash argument other than -h, such as "-x",
    // is taken as a text. "--quiz" with no following path falls through to the unknown-option
    // branch.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!onlyTexts && arg == "--cp1252") {
            options.rawCp1252 = true;
        } else if (!onlyTexts && arg == "--redresser") {
            options.straighten = true;
        } else if (!onlyTexts && arg == "--quiz" && i + 1 < argc) {
            options.quizPath = argv[++i];
        } else if (!onlyTexts && (arg == "--help" || arg == "-h")) {
            usage(stdout);
            return kOk;
        } else if (!onlyTexts && arg == "--") {
            onlyTexts = true;
        } else if (!onlyTexts && arg.size() > 1 && arg.starts_with("--")) {
            std::fprintf(stderr, "varlo judge : option \xC2\xAB %s \xC2\xBB inconnue\n", argv[i]);
            usage(stderr);
            return kBadUsage;
        } else if (textCount < 2) {
            texts[textCount++] = argv[i];
        } else {
            // A third text only marks the count as too many; the check below then refuses it.
            textCount = 3;
        }
    }
    // Exactly zero or two texts are accepted. The message depends on whether the texts are a
    // number and an answer or two answers.
    if (textCount != 0 && textCount != 2) {
        std::fprintf(
            stderr,
            options.quizPath.empty()
                ? "varlo judge : donnez la r\xC3\xA9ponse attendue et le texte tap\xC3\xA9, ou aucun des deux\n"
                : "varlo judge : donnez le num\xC3\xA9ro de la question et le texte tap\xC3\xA9, ou aucun des deux\n");
        usage(stderr);
        return kBadUsage;
    }
    if (!options.quizPath.empty()) {
        // A quiz source is UTF-8, so raw code-page-1252 texts cannot be judged against it.
        if (options.rawCp1252) {
            std::fprintf(stderr, "varlo judge : --cp1252 ne va pas avec --quiz (le quiz est en UTF-8)\n");
            return kBadUsage;
        }
        return runQuiz(options, textCount, texts);
    }
    if (textCount == 2) return judgePair(options, texts[0], texts[1]);
    return judgeLines(options);
}

const CommandRegistration kJudge("judge", kUsage, runJudge);

}  // namespace
}  // namespace varlo::tools
