#pragma once
// What the picture loader tells the player when the platform fails it.

#include <string>

namespace varlo {

inline constexpr char kPictureMessageCaption[] = "Information";

// "<call> plante avec l'erreur : <code>\n", the code in decimal.
std::string failedCallMessage(const char* call, long code);

}  // namespace varlo
