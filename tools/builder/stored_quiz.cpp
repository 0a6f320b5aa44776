/*
 * Gathers the three stored blocks and media blobs of a built quiz, then turns them back into an
 * editable quiz source. There are three loaders, one each for a built executable's PE resources
 * and section, a build output folder, and three separate block files. Each loader resets the
 * StoredQuiz and fills its block0, block1, block2 and media. quizSourceFromStored then decodes the
 * blocks with readQuizPackage, attaches the stored media to each question by resource id, and
 * records in `notes` any media it expected but did not find, or found but did not use. A loader
 * must run before quizSourceFromStored.
 */
#include "tools/builder/stored_quiz.h"

#include <algorithm>
#include <cstdio>

#include "content/package_reader.h"
#include "tools/builder/file_input.h"
#include "tools/builder/media_format.h"
#include "tools/builder/path_text.h"
#include "tools/builder/pe_resources.h"
#include "tools/builder/quiz_outputs.h"
#include "tools/builder/source_format.h"
#include "tools/packer/block_writer.h"

namespace varlo::tools {
namespace {

bool readFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& error) {
    // Every read is capped at kMaxBuiltQuizBytes.
    return readInputFile(path, kMaxBuiltQuizBytes, bytes, error);
}

// Media blobs of a build output folder: img<id>.bin and rcdata<id>.png.
void loadMediaBlobs(const std::filesystem::path& folder, StoredQuiz& quiz) {
    // With the error_code overload, a folder that cannot be opened yields no entries instead of
    // throwing, and the quiz simply has no media.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        bool scrambled = name.starts_with("img") && name.ends_with(".bin");
        bool png = name.starts_with("rcdata") && name.ends_with(".png");
        if (!scrambled && !png) continue;
        // Both suffixes are four characters, so "img1003.bin" gives "1003" and "rcdata42.png"
        // gives "42".
        std::string digits = name.substr(scrambled ? 3 : 6, name.size() - (scrambled ? 3 : 6) - 4);
        // At most six digits, so std::stoi cannot overflow. Names like "img.bin" or "imgx1.bin"
        // are skipped.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6)
            continue;
        StoredMedia media{std::stoi(digits), scrambled, {}};
        std::string ignored;
        // A blob that cannot be read is skipped without a message.
        if (readFile(entry.path(), media.bytes, ignored)) quiz.media.push_back(std::move(media));
    }
}

std::string twoDigits(int number) {
    char text[16];
    // Pads to at least two digits: 5 gives "05", and 123 stays "123".
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

// A field of a decoded block as an author knows it: by its key in the source.
std::string fieldName(BlockField field) {
    // Most fields are named by their key in the quiz source. A few with no key get a description
    // instead, and an unmatched field gives "?".
    switch (field) {
        case BlockField::kLeadingBytes: return "les octets de t\xC3\xAAte";
        case BlockField::kQuestionCount: return "le nombre de questions";
        case BlockField::kAnswersPerQuestion: return std::string(kKeyAnswers);
        case BlockField::kLinkText: return std::string(kKeyLink);
        case BlockField::kFooterText: return std::string(kKeyFooter);
        case BlockField::kTitle: return std::string(kKeyTitle);
        case BlockField::kAuthor: return std::string(kKeyAuthor);
        case BlockField::kDescription: return std::string(kKeyDescription);
        case BlockField::kFirstAnswerCaption: return std::string(kKeyFirstCaption);
        case BlockField::kSecondAnswerCaption: return std::string(kKeySecondCaption);
        case BlockField::kFirstAnswer: return std::string(kKeyAnswer);
        case BlockField::kSecondAnswer: return std::string(kKeySecondAnswer);
        case BlockField::kPrompt: return std::string(kKeyPrompt);
        case BlockField::kExtraType: return std::string(kKeyExtraType);
        case BlockField::kExtraText: return std::string(kKeyExtraText);
        case BlockField::kDroppedExtraField: return "le champ qui suit " + std::string(kKeyExtraText);
        case BlockField::kBackgroundColour: return std::string(kKeyBackground);
        case BlockField::kScoreCode: return std::string(kKeyScoreCodes);
        case BlockField::kNone: break;
    }
    return "?";
}

// Why the package reader refused a block: the field, its question or line,
// and the limit it breaks.
std::string describeRefusal(const BlockParseResult& refusal) {
    std::string field = fieldName(refusal.field);
    // Score codes are numbered by line, and other fields by question. The prefix is added only
    // when the reader gave a number above zero.
    if (refusal.question > 0)
        field = (refusal.field == BlockField::kScoreCode ? "ligne " : "question ") + std::to_string(refusal.question) +
                ", " + field;
    // The offset counts bytes within the decompressed block.
    const std::string where = " (octet " + std::to_string(refusal.offset) +
                              " du bloc d\xC3\xA9"
                              "compress\xC3\xA9)";
    switch (refusal.fault) {
        case BlockFault::kTooLong: return field + " : plus de " + std::to_string(refusal.limit) + " octets" + where;
        case BlockFault::kUnterminated:
            return field + " : pas de \xC2\xAB | \xC2\xBB final avant la fin du bloc" + where;
        case BlockFault::kMissing: return "le bloc s'arr\xC3\xAAte avant " + field + where;
        case BlockFault::kOutOfRange:
            // Answers per question has a fixed allowed set, so the message states that set instead
            // of the limit.
            if (refusal.field == BlockField::kAnswersPerQuestion)
                return field + " vaut " + std::to_string(refusal.value) + " au lieu de 1 ou 2";
            return field + " vaut " + std::to_string(refusal.value) + ", au plus " + std::to_string(refusal.limit);
        case BlockFault::kNone: break;
    }
    return field;
}

const StoredMedia* findStored(const StoredQuiz& stored, int id) {
    const StoredMedia* found = nullptr;
    for (const StoredMedia& media : stored.media)
        if (media.id == id && (!found || media.scrambled)) found = &media;  // "IMG" comes first, as in the player
    return found;
}

}  // namespace

bool loadStoredQuizFromExecutable(const std::filesystem::path& path, StoredQuiz& quiz, std::string& error) {
    // Reset first, so a failed load leaves an empty quiz, not a partly filled one.
    quiz = StoredQuiz{};
    std::vector<uint8_t> file;
    if (!readFile(path, file, error)) return false;
    PeImage image;
    if (!readPeImage(file, image, error)) {
        error = utf8Text(path) + " : " + error;
        return false;
    }
    const PeResource* block1 = image.findResource("PATCH", kBlock1ResourceId);
    const PeResource* block2 = image.findResource("PATCH", kBlock2ResourceId);
    const PeImage::Section* block0 = image.findSection(kBlock0Section);
    // All three blocks are required, and the section must be at least kStoredBlock0Size bytes.
    // Only that many bytes are kept.
    if (!block1 || !block2 || !block0 || block0->bytes.size() < kStoredBlock0Size) {
        error = utf8Text(path) + " ne contient pas de quiz varlo (ressources PATCH 104 et 105, section " +
                kBlock0Section + ")";
        return false;
    }
    quiz.block0.assign(block0->bytes.begin(), block0->bytes.begin() + kStoredBlock0Size);
    quiz.block1 = block1->bytes;
    quiz.block2 = block2->bytes;
    for (const PeResource& resource : image.resources) {
        // Resources of the named type "IMG" are stored scrambled. Unnamed resources of type
        // kRtRcdata are stored plain.
        if (resource.typeName == "IMG")
            quiz.media.push_back({resource.id, true, resource.bytes});
        else if (resource.typeName.empty() && resource.typeId == kRtRcdata)
            quiz.media.push_back({resource.id, false, resource.bytes});
    }
    return true;
}

bool loadStoredQuizFromFolder(const std::filesystem::path& folder, StoredQuiz& quiz, std::string& error) {
    quiz = StoredQuiz{};
    // All three block files are required. The first failure stops loading and leaves its message
    // in `error`.
    if (!readFile(folder / kBlock0Name, quiz.block0, error) || !readFile(folder / kBlock1Name, quiz.block1, error) ||
        !readFile(folder / kBlock2Name, quiz.block2, error))
        return false;
    loadMediaBlobs(folder, quiz);
    return true;
}

bool loadStoredQuizFromBlocks(const std::filesystem::path& block0, const std::filesystem::path& block1,
                              const std::filesystem::path& block2, StoredQuiz& quiz, std::string& error) {
    quiz = StoredQuiz{};
    if (!readFile(block0, quiz.block0, error) || !readFile(block1, quiz.block1, error) ||
        !readFile(block2, quiz.block2, error))
        return false;
    // Media blobs are looked up next to block1. A bare file name has an empty parent, which means
    // the current folder.
    std::filesystem::path folder = block1.parent_path();
    if (folder.empty()) folder = ".";
    loadMediaBlobs(folder, quiz);
    return true;
}

bool quizSourceFromStored(const StoredQuiz& stored, QuizSource& source, std::string& error,
                          std::vector<std::string>& notes) {
    source = QuizSource{};
    QuizState& quiz = *source.quiz;
    PackageReadResult result = readQuizPackage(quiz, stored.block0, stored.block1, stored.block2);
    if (!result.ok()) {
        error = "le bloc " + std::to_string(result.failedBlock) + " du quiz ne se lit pas (" +
                (result.fault == PackageFault::kUnreadable
                     ? "ni tel quel ni d\xC3\xA9"
                       "chiffr\xC3\xA9)"
                     : "contenu mal form\xC3\xA9) : " + describeRefusal(result.refusal));
        return false;
    }
    // The quiz is marked to be enciphered again whenever the reader found a key position other
    // than zero.
    source.encipher = result.keyPosition != 0;

    bool pictures = quiz.quizKind == kPictureQuiz;
    bool clips = quiz.quizKind == kSoundQuiz || quiz.quizKind == kVideoQuiz;
    bool secondPictures = pictures && extraTypeHasSecondPicture(quiz.extraType);
    std::vector<int> used;
    for (int number = 1; number <= quiz.questionCount; ++number) {
        struct Want {
            bool wanted;
            MediaRole role;
            int id;
            std::string suffix;
        };
        // A picture quiz asks for a picture and possibly a second picture per question. A sound or
        // video quiz asks for a clip under the same id as a picture. A text quiz asks for nothing,
        // so every stored blob ends up in the unused notes.
        const Want wants[] = {
            {pictures, MediaRole::kPicture, kPictureIdBase + number, ""},
            {secondPictures, MediaRole::kSecondPicture, kSecondPictureIdBase + number, "-seconde"},
            {clips, MediaRole::kClip, kPictureIdBase + number, ""},
        };
        for (const Want& want : wants) {
            if (!want.wanted) continue;
            const StoredMedia* found = findStored(stored, want.id);
            // A missing blob becomes a note, not an error. The question keeps no media for that
            // role.
            if (!found) {
                notes.push_back("question " + std::to_string(number) + " : pas de ressource " +
                                std::to_string(want.id));
                continue;
            }
            used.push_back(want.id);
            // Scrambled blobs are passed through swapNibbles before format detection, so the
            // detector sees the bytes in playable form.
            std::vector<uint8_t> bytes = found->scrambled ? swapNibbles(found->bytes) : found->bytes;
            std::string extension = want.role == MediaRole::kClip
                                        ? std::string(clipExtension(detectClipFormat(bytes)))
                                        : std::string(pictureExtension(detectPictureFormat(bytes)));
            // Question 3's second picture, for example, becomes "q03-seconde." followed by the
            // detected extension.
            std::string name =
                std::string("q").append(twoDigits(number)).append(want.suffix).append(".").append(extension);
            source.media.push_back({want.role, number, want.id, name, std::move(bytes)});
        }
    }
    // A blob is reported only when its id was never used. A second blob with the same id as a
    // chosen one is therefore not reported.
    for (const StoredMedia& media : stored.media)
        if (std::find(used.begin(), used.end(), media.id) == used.end())
            notes.push_back("la ressource " + std::to_string(media.id) +
                            " n'est montr\xC3\xA9"
                            "e par aucune question ; elle n'est pas reprise");
    // Success even with notes. `notes` is only appended to, never cleared.
    return true;
}

}  // namespace varlo::tools
