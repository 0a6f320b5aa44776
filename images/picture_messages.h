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

}  // namespace varlo
