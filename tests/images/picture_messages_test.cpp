/*
 * Checks the fixed text of picture failure messages: the call name with its error code in decimal,
 * the "Information" caption, and one message per PictureFailure. kNone gives an empty string.
 */
#include "images/picture_messages.h"

#include <gtest/gtest.h>

namespace varlo {
namespace {

TEST(FailedCallMessage, NamesTheCallAndTheCodeInDecimal) {
    EXPECT_EQ(failedCallMessage("CopyImage", 8), "CopyImage plante avec l'erreur : 8\n");
    EXPECT_EQ(failedCallMessage("CopyImage", 1400), "CopyImage plante avec l'erreur : 1400\n");
    // A negative code prints as a signed decimal with its minus sign.
    EXPECT_EQ(failedCallMessage("CopyImage", -2147024882), "CopyImage plante avec l'erreur : -2147024882\n");
    EXPECT_STREQ(kPictureMessageCaption, "Information");
}

TEST(PictureFailureMessage, EachFailureHasTheMessageThePlayerIsShown) {
    EXPECT_EQ(pictureFailureMessage(PictureFailure::kCopyFailed, 8), "CopyImage plante avec l'erreur : 8\n");
    EXPECT_EQ(pictureFailureMessage(PictureFailure::kPngNotDecoded, 0), "Error: couldn't decode PNG resource");
    EXPECT_EQ(pictureFailureMessage(PictureFailure::kPngBitmapNotMade, 0), "Error: couldn't create bitmap");
    EXPECT_EQ(pictureFailureMessage(PictureFailure::kNone, 8), "");
}

}  // namespace
}  // namespace varlo
