#pragma once
// Writes the three blocks of a quiz package from a quiz held in memory: the
// decoded bytes (writeBlock0/1/2) and the packed, optionally enciphered,
// blocks that go into a quiz executable (packQuiz).

#include <cstdint>
#include <string>
#include <vector>

#include "content/package_reader.h"
#include "content/quiz_model.h"

namespace varlo {

// Decoded block 0: two unused bytes, linkText '|', footerText '|'.
std::vector<uint8_t> writeBlock0(const QuizState& quiz);
// Decoded block 1: header, questions (firstAnswer, secondAnswer when
// answersPerQuestion is 2, prompt), extraType, the extra list, background colour.
std::vector<uint8_t> writeBlock1(const QuizState& quiz);
// Decoded block 2: questionCount score-code lines, each ended by CR LF.
std::vector<uint8_t> writeBlock2(const QuizState& quiz);

struct PackedQuiz {
    std::vector<uint8_t> block0;  // always exactly kStoredBlock0Size bytes
    std::vector<uint8_t> block1;  // "PATCH" resource 104
    std::vector<uint8_t> block2;  // "PATCH" resource 105
};

// Writes and packs the three blocks; with `encipher`, enciphers them with one
// running key position starting at 0. Block 0 is padded with zero bytes to
// exactly 70 bytes. On failure returns empty blocks and puts a readable
// message in `error` (a block 0 that does not fit says by how many bytes;
// a text the player cannot hold names the field).
PackedQuiz packQuiz(const QuizState& quiz, bool encipher, std::string& error);

}  // namespace varlo
