// Inputs made to hurt the author's command: crafted executables for
// `varlo inspect` and sources nested far beyond any quiz. Each is refused
// with a message of ours, quickly and in little memory (the same files run
// under a memory limit in hostile_inputs_test.sh).

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/builder/builder_test_support.h"
#include "tools/builder/file_input.h"
#include "tools/builder/pe_resources.h"
#include "tools/builder/toml_depth_guard.h"

namespace varlo::tools::testing {
namespace {

// hostile("") gives the fixture folder itself, which the reader tests pass as the source's folder.
fs::path hostile(const std::string& name) {
    return fs::path(VARLO_SOURCE_DIR) / "tests" / "tools" / "builder" / "hostile" / name;
}

// The file's bytes, unchanged, as text for the reader.
std::string textOf(const fs::path& path) {
    std::vector<uint8_t> bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}

struct ExecutableCase {
    const char* file;
    const char* message;  // part of the refusal
};

TEST(HostileExecutables, AreRefusedWithTheirReason) {
    const ExecutableCase cases[] = {
        {"resources-4096x4096.exe", "se chevauchent"},
        {"sections-96-spanning.exe", "se chevauchent"},
        {"sections-65535.exe", "trop de sections"},
    };
    // A refused image must keep neither resources nor sections, so the caller never sees a partial
    // table.
    for (const ExecutableCase& row : cases) {
        std::vector<uint8_t> file = readFile(hostile(row.file));
        // A missing fixture reads as empty and would otherwise fail for the wrong reason.
        ASSERT_FALSE(file.empty()) << row.file;
        PeImage image;
        std::string error;
        EXPECT_FALSE(readPeImage(file, image, error)) << row.file;
        EXPECT_NE(error.find(row.message), std::string::npos) << row.file << ": " << error;
        EXPECT_TRUE(image.resources.empty() && image.sections.empty()) << row.file;
    }
}

// One ".rsrc" section of `count` resources that each hold `size` bytes of
// their own, laid out as the linker does: types, ids, languages, data.
std::vector<uint8_t> manyResources(int count, uint32_t size, bool shareOneDirectory) {
    // rva is where the section is mapped and raw is its offset in the file. The whole .rsrc is
    // mapped one to one, so offsets below serve both.
    const uint32_t rva = 0x1000, raw = 0x400;
    // The root directory is 16 bytes plus one 8-byte entry, so the id directory sits at 24. Its
    // 16-byte header and 8 bytes per id come before the language directories. With count 2,
    // languages is 56, dataEntries 104, data 136 and rsrcSize 144.
    const uint32_t ids = 16 + 8, languages = ids + 16 + 8 * static_cast<uint32_t>(count);
    // When shared, every id points to the same 24-byte language directory. The loop rewrites its
    // data-entry pointer on each pass, so every id ends up on the last data entry.
    const uint32_t dataEntries = languages + (shareOneDirectory ? 24 : 24 * static_cast<uint32_t>(count));
    const uint32_t data = dataEntries + 16 * static_cast<uint32_t>(count);
    const uint32_t rsrcSize = data + size * static_cast<uint32_t>(count);
    // The buffer starts zero-filled, so every header field not set below reads as zero.
    std::vector<uint8_t> out(raw + rsrcSize);
    // Writes the low `bytes` bytes of value, least significant first, as the PE format stores
    // them.
    auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    out[0] = 'M', out[1] = 'Z';
    put(0x3C, 0x40, 4);
    put(0x40, 0x4550, 4);
    put(0x44, 0x14C, 2), put(0x46, 1, 2), put(0x54, 224, 2);
    // The optional header's data directory gets its resource entry, pointing at the whole .rsrc.
    put(0x58, 0x10B, 2), put(0x58 + 92, 16, 4), put(0x58 + 112, rva, 4), put(0x58 + 116, rsrcSize, 4);
    // The single section header follows the 224-byte optional header declared above.
    const size_t section = 0x58 + 224;
    std::memcpy(&out[section], ".rsrc", 5);
    put(section + 8, rsrcSize, 4), put(section + 12, rva, 4), put(section + 16, rsrcSize, 4), put(section + 20, raw, 4);
    put(raw + 14, 1, 2);
    put(raw + 16, 10, 4), put(raw + 20, 0x80000000u | ids, 4);  // RT_RCDATA
    put(raw + ids + 14, static_cast<uint32_t>(count), 2);
    for (int i = 0; i < count; ++i) {
        const uint32_t language = languages + (shareOneDirectory ? 0 : 24 * static_cast<uint32_t>(i));
        put(raw + ids + 16 + 8 * i, static_cast<uint32_t>(400 + i), 4);
        // In a PE resource directory entry, the high bit marks a subdirectory rather than a data
        // entry.
        put(raw + ids + 20 + 8 * i, 0x80000000u | language, 4);
        put(raw + language + 14, 1, 2);
        put(raw + language + 16, 0x409, 4);
        put(raw + language + 20, dataEntries + 16 * static_cast<uint32_t>(i), 4);
        // Each resource's bytes follow the previous one's: with size 4 and count 2, resource 1
        // starts at rva + 140.
        put(raw + dataEntries + 16 * i, rva + data + size * static_cast<uint32_t>(i), 4);
        put(raw + dataEntries + 16 * i + 4, size, 4);
    }
    return out;
}

TEST(HostileExecutables, LimitsLieFarAboveAQuiz) {
    PeImage image;
    std::string error;
    // A picture quiz of 95 questions with second pictures has under 200.
    ASSERT_TRUE(readPeImage(manyResources(2048, 4, false), image, error)) << error;
    EXPECT_EQ(image.resources.size(), 2048u);
    // The same image is reused, so the refusal must also clear what the earlier read filled.
    EXPECT_FALSE(readPeImage(manyResources(2049, 4, false), image, error));
    EXPECT_NE(error.find("trop de ressources"), std::string::npos) << error;
    EXPECT_TRUE(image.resources.empty());
}

struct DepthCase {
    const char* name;
    std::string text;
    bool refused;
};

std::string repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

// parts names joined by dots: dotted(3) is "a.a.a".
std::string dotted(int parts) {
    std::string key = "a";
    for (int i = 1; i < parts; ++i) key += ".a";
    return key;
}

// Taken together, the cases make the key and each header part, inline table and array bracket
// count one level, while dots inside quoted keys, values and comments count nothing.
TEST(TomlDepth, DeepKeysHeadersAndBracketsAreRefusedBeforeParsing) {
    const int limit = kMaxTomlDepth;
    const DepthCase cases[] = {
        {"dotted key at the limit", dotted(limit) + " = 1\n", false},
        {"dotted key past it", dotted(limit + 1) + " = 1\n", true},
        {"dotted key with no value", dotted(limit + 1) + "\n", true},
        {"quoted parts count too", "\"a\"." + dotted(limit) + " = 1\n", true},
        {"dots inside quotes do not", "\"" + dotted(200) + "\" = 1\n", false},
        {"dots in values do not", "a = 1.5\nb = \"" + dotted(200) + "\"\nc = '''x." + dotted(100) + "'''\n", false},
        {"dots in comments do not", "# " + dotted(200) + "\na = 1\n", false},
        {"table header past it", "[" + dotted(limit + 1) + "]\n", true},
        {"array of tables past it", "[[" + dotted(limit + 1) + "]]\n", true},
        {"header and key add up", "[" + dotted(limit / 2) + "]\n" + dotted(limit / 2 + 1) + " = 1\n", true},
        {"inline tables at the limit", "a = " + repeat("{b = ", limit - 1) + "1" + std::string(limit - 1, '}') + "\n",
         false},
        {"inline tables past it", "a = " + repeat("{b = ", limit) + "1" + std::string(limit, '}') + "\n", true},
        {"nested arrays add up", "a = " + std::string(limit, '[') + std::string(limit, ']') + "\n", true},
        {"keys in inline tables", "a = { " + dotted(limit) + " = 1 }\n", true},
        {"a quiz", "titre = \"t\"\n[[question]]\nreponse = \"a.b\"\ncodes = [\"x\", \"y\"]\nv = { a.b = [1, 2] }\n",
         false},
    };
    for (const DepthCase& row : cases) {
        // checkTomlDepth returns a fault only for refused text, and works on the raw text before
        // any parsing.
        std::optional<PrecheckFault> fault = checkTomlDepth(row.text);
        EXPECT_EQ(fault.has_value(), row.refused) << row.name;
        if (fault) EXPECT_NE(fault->message.find("imbrication trop profonde"), std::string::npos) << row.name;
    }
}

TEST(TomlDepth, AHeaderMustStartWithAName) {
    for (const char* text : {"[{", "\n[\x06.", "a = 1\n[[ {x}]]\n", "[[#question]]\n", "[\n"}) {
        QuizSource source;
        Diagnostics diagnostics("quiz.toml");
        // Each text starts a header with something other than a name (a brace, a control byte, a
        // comment or nothing), and the reader must report a malformed header.
        EXPECT_FALSE(readQuizSourceText(text, hostile(""), source, diagnostics)) << text;
        EXPECT_NE(diagnostics.format().find("en-t\xC3\xAAte de table mal form\xC3\xA9"), std::string::npos)
            << diagnostics.format();
    }
    // Bare, quoted and spaced names pass the depth check without a fault.
    for (const char* text : {"[a]\n", "[[ \"q\" ]]\n", "[_x.-y]\n"}) EXPECT_FALSE(checkTomlDepth(text)) << text;
}

TEST(TomlDepth, TheReaderRefusesTheDeepSourcesWithAPlace) {
    for (const char* name : {"dotted-key-20000.toml", "table-header-20000.toml", "array-of-tables-20000.toml"}) {
        QuizSource source;
        Diagnostics diagnostics(name);
        // The fixtures nest 20000 levels deep. Exactly one error, with a line above 0, shows that
        // the refusal carries a place and that nothing further was reported.
        EXPECT_FALSE(readQuizSourceText(textOf(hostile(name)), hostile(""), source, diagnostics)) << name;
        ASSERT_EQ(diagnostics.errorCount(), 1) << name;
        const Diagnostic& refusal = diagnostics.items().front();
        EXPECT_GT(refusal.line, 0) << name;
        EXPECT_NE(refusal.message.find("imbrication trop profonde"), std::string::npos) << name;
    }
}

TEST(ErrorFlood, AtMostAHundredMessagesThenTheCount) {
    std::string text = "genre = \"texte\"\ntitre = \"t\"\n";
    // 5000 unknown keys, each giving one error.
    for (int k = 0; k < 5000; ++k) text += "inconnue" + std::to_string(k) + " = 1\n";
    QuizSource source;
    Diagnostics diagnostics("quiz.toml");
    EXPECT_FALSE(readQuizSourceText(text, hostile(""), source, diagnostics));
    // The count includes every error, even those whose messages are not kept.
    EXPECT_EQ(diagnostics.errorCount(), 5000);
    EXPECT_LE(diagnostics.items().size(), 2u * kMaxReportedMessages);
    const std::string printed = diagnostics.format();
    // Each kept item prints on one line, and the closing summary adds one more.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), diagnostics.items().size() + 1) << printed;
    size_t shown = 0;
    for (size_t at = printed.find(": erreur : "); at != std::string::npos; at = printed.find(": erreur : ", at + 1))
        ++shown;
    EXPECT_EQ(shown, static_cast<size_t>(kMaxReportedMessages));
    // With a hundred errors shown, the remaining 4900 are summed up in a single line.
    EXPECT_NE(printed.find("quiz.toml : \xE2\x80\xA6 et 4900 autres erreurs\n"), std::string::npos)
        << printed.substr(printed.size() - 200);
}

TEST(ErrorFlood, ASourceOverTheSizeLimitIsRefusedUnread) {
    // One byte over the limit, made only of comment characters so that its content is not what
    // refuses it.
    const std::string text(kMaxSourceBytes + 1, '#');
    QuizSource source;
    Diagnostics diagnostics("quiz.toml");
    EXPECT_FALSE(readQuizSourceText(text, hostile(""), source, diagnostics));
    ASSERT_EQ(diagnostics.errorCount(), 1);
    // The single refusal names the size limit.
    EXPECT_NE(diagnostics.items().front().message.find("4 Mo"), std::string::npos);
}

}  // namespace
}  // namespace varlo::tools::testing
