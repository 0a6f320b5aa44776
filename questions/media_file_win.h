#pragma once
// The media file a clip is played from: one at a time, written from the
// clip's resource when its question's play button is pressed and deleted at
// the next start, at a stop, and when the question pane goes.

#include "content/media_clip.h"
#include "content/quiz_model.h"

namespace varlo {

// The media file last written, kept by the question pane that played it;
// an empty path when there is none.
struct MediaFile {
    char path[kMediaPathSize] = {};
};

// Clip kinds, as quizKind - 1.
inline constexpr int kSoundClip = 1;
inline constexpr int kVideoClip = 2;

// Writes clip resource `resourceId` ("IMG", stored with the halves of every
// byte exchanged) of the executable to its media file and makes that file
// `last`. The file goes to quiz.mediaDirectory (empty: the current
// directory); when that folder cannot take the whole file, to the user's
// temporary folder, which then becomes quiz.mediaDirectory. False, with no
// file left behind, when the resource does not exist (silently), cannot be
// loaded or cannot be written (a message to the player for both).
bool extractClip(QuizState& quiz, MediaFile& last, int resourceId, int kind);

// Deletes the last media file, if any. A file still held open keeps its
// name, for the next attempt.
void deleteMediaFile(MediaFile& last);

}  // namespace varlo
