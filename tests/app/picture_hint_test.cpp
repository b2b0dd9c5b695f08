/*
 * Checks that advice on a missing picture file appears for that error alone, and which path it
 * names.
 */
#include "app/picture_hint.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
TEST(PictureHint, OnlyAMissingPictureFileGetsTheWayOut) {
  // With no such file, the hint still names the usual installed path.
  const std::vector<std::string> nowhere{"/nonexistent/a/spinloge.pic"};
  const std::string hint =
      missingPictureHint("File not found in module SPINLOGE at address 9110:0012", false, nowhere);
  EXPECT_NE(hint.find("'rideometrics --home'"), std::string::npos);
  EXPECT_NE(hint.find("/usr/share/rideometrics/spinloge.pic"), std::string::npos);
  EXPECT_EQ(hint.back(), '\n');
  // No hint when the flag is true, for another error, or for no error.
  EXPECT_EQ(missingPictureHint("File not found in module SPINLOGE", true, nowhere), "");
  EXPECT_EQ(missingPictureHint("Path not found in module SPINLOGE", false, nowhere), "");
  EXPECT_EQ(missingPictureHint("", false, nowhere), "");
  // The installed file that is really there is the one named.
  EXPECT_NE(missingPictureHint("File not found", false, {"/nonexistent", RIDEO_PICTURE_FILE})
                .find(RIDEO_PICTURE_FILE),
            std::string::npos);
}
} // namespace
