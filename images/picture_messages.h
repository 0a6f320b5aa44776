#pragma once
// What the picture loader tells the player when the platform fails it.

#include <string>

namespace varlo {

inline constexpr char kPictureMessageCaption[] = "Information";

// The PNG path's two messages (in English, as the player has always shown them).
inline constexpr char kPngDecodeFailedMessage[] = "Error: couldn't decode PNG resource";
inline constexpr char kPngBitmapFailedMessage[] = "Error: couldn't create bitmap";

// "<call> plante avec l'erreur : <code>\n", the code in decimal.
std::string failedCallMessage(const char* call, long code);

// What went wrong loading a picture; the loader returns it and its caller
// tells the player.
enum class PictureFailure {
    kNone,              // loaded, or nothing to load (no resource, not a picture): nothing to say
    kCopyFailed,        // the decoded picture could not be copied (CopyImage)
    kPngNotDecoded,     // a PNG the reader opened but could not decode
    kPngBitmapNotMade,  // a decoded PNG whose bitmap could not be made
};

// The message the player is shown for `failure` (empty for none); `code`
// is the system's error for copyFailed.
std::string pictureFailureMessage(PictureFailure failure, long code);

}  // namespace varlo
