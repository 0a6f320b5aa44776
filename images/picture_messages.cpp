#include "images/picture_messages.h"

#include <cstdio>

namespace varlo {

std::string failedCallMessage(const char* call, long code) {
    char text[300];
    std::snprintf(text, sizeof text, "%.200s plante avec l'erreur : %ld\n", call != nullptr ? call : "", code);
    return text;
}

std::string pictureFailureMessage(PictureFailure failure, long code) {
    switch (failure) {
        case PictureFailure::copyFailed: return failedCallMessage("CopyImage", code);
        case PictureFailure::pngNotDecoded: return kPngDecodeFailedMessage;
        case PictureFailure::pngBitmapNotMade: return kPngBitmapFailedMessage;
        case PictureFailure::none: break;
    }
    return {};
}

}  // namespace varlo
