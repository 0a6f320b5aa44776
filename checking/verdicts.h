#pragma once
// The verdict texts an answer box's label can show, as code-page-1252 bytes.
// The label's text is the only record of a verdict: judging writes one of
// these, and the colours and the score compare the label against them.

namespace varlo {

inline constexpr char kVerdictRight[] = "BRAVO";
inline constexpr char kVerdictWrong[] = "FAUX";
inline constexpr char kVerdictNothingTyped[] = "?";
// Closeness messages for a wrong answer to an expected answer of 4 or more bytes.
inline constexpr char kVerdictAnagram[] = "Anagramme";
inline constexpr char kVerdictOneEdit[] = "Quasiment";
inline constexpr char kVerdictTwoEdits[] = "Presque";
inline constexpr char kVerdictTooShort[] = "Trop court";
inline constexpr char kVerdictTooLong[] = "Trop long";
inline constexpr char kVerdictNotFar[] = "Pas loin";
inline constexpr char kVerdictSomeIdea[] = "y a de l'id\xe9"
                                           "e";

}  // namespace varlo
