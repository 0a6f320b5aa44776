#include "content/extra_type.h"

#include <array>
#include <cstddef>

#include "content/quiz_model.h"

namespace varlo {
namespace {

using L = ExtraList;

constexpr std::array<ExtraTypeRules, kLastExtraType + 1> kRules{{
    // 0: nothing more.
    {.list = L::kNone, .wrongHidesPanel = true},
    // 1: the second picture replaces the first.
    {.list = L::kOneField, .wrongHidesPanel = true, .solveSwapsPicture = true},
    // 2: the panel shows once solved.
    {.list = L::kOneField, .panel = true, .wrongHidesPanel = true, .solveShowsPanel = true, .textShown = true},
    // 3: the panel and the second picture.
    {.list = L::kTwoFields,
     .panel = true,
     .wrongHidesPanel = true,
     .solveShowsPanel = true,
     .solveSwapsPicture = true,
     .textShown = true},
    // 4: every panel once everything is right.
    {.list = L::kOneField, .panel = true, .wrongHidesPanel = true, .revealAllAtEnd = true, .textShown = true},
    // 5: the word-count hint, left as it is.
    {.list = L::kNone, .panel = true, .hintFirst = true},
    // 6: a hidden panel, never shown.
    {.list = L::kTwoFields, .panel = true, .wrongHidesPanel = true},
    // 7: the hint, then the extra text.
    {.list = L::kOneField, .panel = true, .hintFirst = true, .solveWritesText = true, .textShown = true},
}};

// Above 7: an empty panel, hidden like the others and never shown.
constexpr ExtraTypeRules kUnknownRules{.list = L::kNone, .panel = true, .wrongHidesPanel = true};

bool isGridKind(int32_t quizKind) {
    return quizKind == kPictureQuiz || quizKind == kSoundQuiz || quizKind == kVideoQuiz;
}

}  // namespace

ExtraTypeRules extraTypeRules(int32_t extraType) {
    // Values below 0 cannot come from the stored byte; they read as 0.
    if (extraType < 0) return kRules[0];
    return isKnownExtraType(extraType) ? kRules[static_cast<size_t>(extraType)] : kUnknownRules;
}

bool isKnownExtraType(int32_t extraType) { return extraType >= 0 && extraType <= kLastExtraType; }

bool extraTypeFitsKind(int32_t quizKind, int32_t extraType) {
    if (quizKind == kTextQuiz) return extraType == static_cast<int32_t>(ExtraType::kNone);
    if (quizKind == kSoundQuiz || quizKind == kVideoQuiz) return !extraTypeHasSecondPicture(extraType);
    return true;
}

ExtraList extraListOf(int32_t extraType) { return extraTypeRules(extraType).list; }

bool extraTypeHasText(int32_t extraType) { return extraListOf(extraType) != ExtraList::kNone; }

bool extraTypeHasSecondPicture(int32_t extraType) { return extraTypeRules(extraType).solveSwapsPicture; }

bool extraTypeShowsText(int32_t extraType) { return extraTypeRules(extraType).textShown; }

bool showsWordCountHint(int32_t extraType) { return extraTypeRules(extraType).hintFirst; }

bool hasExtraPanel(int32_t quizKind, int32_t extraType) {
    return isGridKind(quizKind) && extraTypeRules(extraType).panel;
}

}  // namespace varlo
