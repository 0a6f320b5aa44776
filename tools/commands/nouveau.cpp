// `varlo nouveau`: a commented quiz source to start from, ready to build.
//   varlo nouveau texte|image|son|vidéo [DOSSIER]
// Writes DOSSIER/quiz.toml (and, for pictures and clips, numbered stand-ins
// and a note saying what to put in their place). Nothing is overwritten.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "content/quiz_model.h"
#include "tools/builder/source_format.h"
#include "tools/command_registry.h"
#include "tools/commands/command_status.h"
#include "tools/commands/sample_media.h"

namespace varlo::tools {
namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] = "nouveau texte|image|son|vid\xC3\xA9o [DOSSIER]  \xC3\xA9"
                          "crit un quiz.toml comment\xC3\xA9, pr\xC3\xAA"
                          "t "
                          "\xC3\xA0 construire";
// File names the generated files take inside the target folder.
constexpr char kSourceName[] = "quiz.toml";
constexpr char kNoteName[] = "LISEZ-MOI.txt";
// Number of questions in each template and of sample media files. The answers and texts arrays
// given to mediaQuestions must hold at least this many entries.
constexpr int kSampleQuestions = 3;

// One file to create. `name` is relative to the target folder, and `bytes` are written exactly as
// they are.
struct NewFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The heading shared by every template, placed just after each template's own first comment line.
const char kCommonTop[] = "# Mod\xC3\xA8le \xC3\xA9"
                          "crit par \xC2\xAB varlo nouveau \xC2\xBB. Remplacez les textes entre guillemets, "
                          "ajoutez ou\n"
                          "# retirez des questions, puis pr\xC3\xA9parez le quiz :\n"
                          "#     varlo build quiz.toml -o sortie\n"
                          "# Tout ce qui suit un # est un commentaire. Le guide : \xC2\xAB \xC3\x89"
                          "crire un quiz varlo \xC2\xBB.\n"
                          "# Enregistrez ce fichier en UTF-8 (c'est le cas si vous ne changez rien).\n\n";

// The settings shared by all kinds. Lines starting with # are optional settings left commented
// out. The codes array has three entries, the same count as kSampleQuestions.
const char kCommonSettings[] =
    "auteur = \"Pr\xC3\xA9nom Nom\"            # affich\xC3\xA9 apr\xC3\xA8s \xC2\xAB Par : \xC2\xBB\n"
    "# lien = \"fr.wikipedia.org\"      # adresse ouverte d'un clic dans l'en-t\xC3\xAAte (24 caract\xC3\xA8res au plus)\n"
    "# pied_de_page = \"Bonne chance !\" # en bas \xC3\xA0 droite (42 caract\xC3\xA8res au plus)\n"
    "# couleur_de_fond = \"#D8E4F0\"    # fond des questions, en rouge-vert-bleu hexad\xC3\xA9"
    "cimal\n"
    "# redresser = true               # remplace \xE2\x80\x99 \xC2\xAB \xC2\xBB \xE2\x80\x94 \xE2\x80\xA6 des "
    "r\xC3\xA9ponses par ' \" - ... que l'\xC3\xA9l\xC3\xA8ve tape\n\n"
    "# Un code par score : le premier s'affiche quand une question est r\xC3\xA9solue,\n"
    "# le deuxi\xC3\xA8me quand deux le sont... le dernier r\xC3\xA9"
    "compense le sans-faute.\n"
    "codes = [\n"
    "    \"Un bon d\xC3\xA9"
    "but !\",\n"
    "    \"Deux sur trois...\",\n"
    "    \"Sans faute ! Le mot de passe est : LUT\xC3\x88"
    "CE\",\n"
    "]\n";

// In TOML, keys after a [[question]] header belong to that question's table. This intro therefore
// sits between the quiz settings and the first question.
const char kQuestionsIntro[] =
    "\n# Les r\xC3\xA9glages du quiz restent AU-DESSUS de la premi\xC3\xA8re question.\n"
    "# Chaque question commence par la ligne [[question]] (deux crochets).\n"
    "# \xC3\x89"
    "crivez chaque r\xC3\xA9ponse comme un \xC3\xA9l\xC3\xA8ve la tape au clavier : ' et non \xE2\x80\x99.\n";

std::string textQuiz() {
    // The first operand is made a std::string so the chain of + can join the char arrays. Adjacent
    // literals with no + between them are joined at compile time.
    return std::string("# Un quiz texte : une question par ligne, avec son \xC3\xA9nonc\xC3\xA9.\n") + kCommonTop +
           "genre = \"texte\"\n"
           "titre = \"Culture g\xC3\xA9n\xC3\xA9rale\"     # titre de la fen\xC3\xAAtre\n"
           "description = \"R\xC3\xA9pondez \xC3\xA0 chaque question puis appuyez sur Entr\xC3\xA9"
           "e.\"\n" +
           kCommonSettings + kQuestionsIntro +
           "\n[[question]]\n"
           "reponse = \"Canberra\"\n"
           "enonce = \"Quelle est la capitale de l'Australie ?\"\n"
           "\n[[question]]\n"
           "reponse = \"Rh\xC3\xB4ne\"\n"
           "enonce = \"Quel fleuve rejoint la Sa\xC3\xB4ne \xC3\xA0 Lyon ?\"\n"
           "\n[[question]]\n"
           "reponse = \"Victor Hugo\"\n"
           "enonce = \"Qui a \xC3\xA9"
           "crit Les Mis\xC3\xA9rables ?\"\n";
}

// Writes kSampleQuestions [[question]] tables. For key "image", extension "bmp" and n = 2, the
// line is image = "question-2.bmp", the same name filesFor gives the second sample file. Answers
// and texts are put inside TOML quotes as they are, so they must hold no double quote or
// backslash.
std::string mediaQuestions(const char* key, const char* extension, const char* const answers[],
                           const char* const texts[]) {
    std::string text;
    for (int n = 1; n <= kSampleQuestions; ++n) {
        text += "\n[[question]]\nreponse = \"" + std::string(answers[n - 1]) + "\"\n";
        text += std::string(key) + " = \"question-" + std::to_string(n) + "." + extension + "\"\n";
        text += "texte_en_plus = \"" + std::string(texts[n - 1]) + "\"\n";
    }
    return text;
}

std::string pictureQuiz() {
    static const char* const answers[] = {"tour Eiffel", "arc de Triomphe", "Panth\xC3\xA9on"};
    static const char* const texts[] = {"Construite pour l'Exposition universelle de 1889.",
                                        "Voulu par Napol\xC3\xA9on Ier apr\xC3\xA8s Austerlitz.",
                                        "Victor Hugo y repose depuis 1885."};
    // The picture template adds a supplement setting and a note on two answers per picture, before
    // the shared questions intro.
    return std::string("# Un quiz image : une grille de trois questions par rang\xC3\xA9"
                       "e, chacune avec son image.\n") +
           kCommonTop +
           "genre = \"image\"\n"
           "titre = \"Monuments de Paris\"\n"
           "description = \"Reconnaissez chaque monument.\"  # dit ce qu'il faut trouver\n" +
           kCommonSettings +
           "\n# Ce que montre une question r\xC3\xA9solue : \"texte\" d\xC3\xA9voile son texte_en_plus.\n"
           "# (Autres choix dans le guide : \"aucun\", \"seconde-image\", \"texte-et-seconde-image\"...)\n"
           "supplement = \"texte\"\n"
           "# Deux r\xC3\xA9ponses par image : reponses_par_question = 2, et seconde_reponse dans chaque question.\n" +
           kQuestionsIntro + mediaQuestions("image", "bmp", answers, texts);
}

// `video` picks the heading, the genre value and the extension, avi or wav. Both kinds use the key
// "extrait" for their clip.
std::string clipQuiz(bool video) {
    static const char* const answers[] = {"Beethoven", "Mozart", "Debussy"};
    static const char* const texts[] = {"Symphonie n\xC2\xB0 5, 1808.",
                                        "La Fl\xC3\xBBte enchant\xC3\xA9"
                                        "e, 1791.",
                                        "Clair de lune, 1905."};
    return std::string(video ? "# Un quiz vid\xC3\xA9o : une grille de petites fen\xC3\xAAtres vid\xC3\xA9o.\n"
                             : "# Un quiz son : une grille de boutons lecture et arr\xC3\xAAt.\n") +
           kCommonTop + "genre = \"" + (video ? "vid\xC3\xA9o" : "son") + "\"\n" +
           "titre = \"Qui a compos\xC3\xA9 ce morceau ?\"\n"
           "description = \"\xC3\x89"
           "coutez chaque extrait et nommez son compositeur.\"\n" +
           kCommonSettings +
           "\n# Ce que montre une question r\xC3\xA9solue : \"texte\" d\xC3\xA9voile son texte_en_plus.\n"
           "supplement = \"texte\"\n" +
           kQuestionsIntro + mediaQuestions("extrait", video ? "avi" : "wav", answers, texts);
}

// Lists the sample file names exactly as filesFor writes them. The key the reader must edit is
// "image" for bmp and "extrait" otherwise, matching the keys written by pictureQuiz and clipQuiz.
std::string note(const char* what, const char* extension, const char* formats) {
    std::string list;
    for (int n = 1; n <= kSampleQuestions; ++n) list += "  question-" + std::to_string(n) + "." + extension + "\n";
    return std::string("Ce dossier contient un quiz \xC3\xA0 compl\xC3\xA9ter : quiz.toml, et ") + what +
           " d'exemple, num\xC3\xA9rot\xC3\xA9"
           "es, pour qu'il se construise d\xC3\xA8s maintenant :\n" +
           list + "\nMettez vos propres fichiers \xC3\xA0 c\xC3\xB4t\xC3\xA9 de quiz.toml (" + formats +
           "), puis, dans quiz.toml,\nnommez-les dans chaque question (la ligne " +
           (std::string_view(extension) == "bmp" ? "image" : "extrait") +
           " = \"...\"). Les majuscules comptent dans les noms.\n"
           "Vous pouvez ensuite supprimer les fichiers d'exemple.\n\n"
           "Pour v\xC3\xA9rifier et pr\xC3\xA9parer le quiz :\n    varlo build quiz.toml -o sortie\n";
}

// Builds every file in memory before anything touches the disk. A text quiz yields only quiz.toml.
// Each other kind yields quiz.toml, kSampleQuestions numbered samples and the note, five files in
// all. An unknown kind yields nullopt.
std::optional<std::vector<NewFile>> filesFor(int32_t kind) {
    std::vector<NewFile> files;
    switch (kind) {
        case kTextQuiz: files.push_back({kSourceName, bytesOf(textQuiz())}); break;
        case kPictureQuiz:
            files.push_back({kSourceName, bytesOf(pictureQuiz())});
            for (int n = 1; n <= kSampleQuestions; ++n)
                files.push_back({"question-" + std::to_string(n) + ".bmp", samplePicture(n)});
            files.push_back({kNoteName, bytesOf(note("des images", "bmp",
                                                     "JPEG, GIF, BMP ou PNG ; 150 \xC3\x97 100 points suffisent"))});
            break;
        case kSoundQuiz:
            files.push_back({kSourceName, bytesOf(clipQuiz(false))});
            for (int n = 1; n <= kSampleQuestions; ++n)
                files.push_back({"question-" + std::to_string(n) + ".wav", sampleSound(n)});
            files.push_back({kNoteName, bytesOf(note("des sons", "wav", "WAV ou MP3"))});
            break;
        case kVideoQuiz:
            files.push_back({kSourceName, bytesOf(clipQuiz(true))});
            for (int n = 1; n <= kSampleQuestions; ++n)
                files.push_back({"question-" + std::to_string(n) + ".avi", sampleVideo(n)});
            files.push_back({kNoteName, bytesOf(note("des vid\xC3\xA9os", "avi", "AVI, WMV ou MPEG"))});
            break;
        default: return std::nullopt;
    }
    return files;
}

int runNouveau(int argc, char** argv) {
    // Takes the kind and, optionally, a folder; any other argument count is bad usage.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage : varlo %s\n", kUsage);
        return kBadUsage;
    }
    std::optional<int32_t> kind = kindFromName(argv[1]);
    if (!kind) {
        std::fprintf(stderr,
                     "varlo nouveau : genre \xC2\xAB %s \xC2\xBB inconnu ; \xC3\xA9"
                     "crivez texte, image, son ou "
                     "vid\xC3\xA9o\nusage : varlo %s\n",
                     argv[1], kUsage);
        return kBadUsage;
    }
    const fs::path folder = argc == 3 ? fs::path(argv[2]) : fs::path(".");
    std::vector<NewFile> files = *filesFor(*kind);
    std::error_code ec;
    // Every name is checked before anything is written, and before the folder is created. Running
    // twice in the same folder therefore fails on quiz.toml with nothing changed.
    for (const NewFile& file : files) {
        if (fs::exists(folder / file.name, ec)) {
            std::fprintf(stderr,
                         "varlo nouveau : %s existe d\xC3\xA9j\xC3\xA0 ; rien n'a \xC3\xA9t\xC3\xA9 \xC3\xA9"
                         "crit "
                         "(choisissez un autre dossier, par exemple : varlo nouveau %s mon-quiz)\n",
                         (folder / file.name).string().c_str(), argv[1]);
            return kFailed;
        }
    }
    // Missing parent folders are created too. A failure here is not reported itself; it shows up
    // as the write error below when the first file cannot be opened.
    fs::create_directories(folder, ec);
    for (const NewFile& file : files) {
        std::ofstream out(folder / file.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
        // Files written before a failing one are left in place.
        if (!out.good()) {
            std::fprintf(stderr,
                         "varlo nouveau : impossible d'\xC3\xA9"
                         "crire %s\n",
                         (folder / file.name).string().c_str());
            return kFailed;
        }
    }
    const std::string source = (folder / kSourceName).string();
    // Only the text kind produces a single file, so the mention of sample files and the note is
    // added for every other kind. The suggested build output is a "sortie" folder beside the
    // source.
    std::printf("Quiz \xC3\xA9"
                "crit : %s%s ; modifiez-le, puis : varlo build %s -o %s\n",
                source.c_str(), files.size() > 1 ? " (avec ses fichiers d'exemple et LISEZ-MOI.txt)" : "",
                source.c_str(), (folder / "sortie").string().c_str());
    return kOk;
}

const CommandRegistration registration("nouveau", kUsage, runNouveau);

}  // namespace
}  // namespace varlo::tools
