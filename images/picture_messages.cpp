/*
 * Builds the text the player is shown for a failed picture load: a French call-failure line for
 * copy failures, a fixed English string for each PNG failure, and empty for none.
 */
#include "images/picture_messages.h"

#include <cstdio>

namespace varlo {

std::string failedCallMessage(const char* call, long code) {
    char text[300];
    // The %.200s cap keeps the call name short enough for the code and newline to fit the 300-byte
    // buffer.
    std::snprintf(text, sizeof text, "%.200s plante avec l'erreur : %ld\n", call != nullptr ? call : "", code);
    return text;
}

std::string pictureFailureMessage(PictureFailure failure, long code) {
    switch (failure) {
        case PictureFailure::kCopyFailed: return failedCallMessage("CopyImage", code);
        case PictureFailure::kPngNotDecoded: return kPngDecodeFailedMessage;
        case PictureFailure::kPngBitmapNotMade: return kPngBitmapFailedMessage;
        case PictureFailure::kNone: break;
    }
    return {};
}

}  // namespace varlo
