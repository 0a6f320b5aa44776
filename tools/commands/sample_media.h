#pragma once
// Stand-in media for the quizzes `varlo nouveau` writes, so that a new quiz
// builds and plays before the author has put in pictures or clips of their
// own: a coloured picture showing the question's number, a short tone, a
// one-frame video.

#include <cstdint>
#include <vector>

namespace varlo::tools {

// A two-colour BMP of 150 x 100 showing `number` (1 to 99).
std::vector<uint8_t> samplePicture(int number);

// A WAV of half a second, 8 kHz 16-bit mono, a tone that rises with `number`.
std::vector<uint8_t> sampleSound(int number);

// An uncompressed AVI of one 80 x 60 frame shown for two seconds, with a
// silent sound track.
std::vector<uint8_t> sampleVideo(int number);

}  // namespace varlo::tools
