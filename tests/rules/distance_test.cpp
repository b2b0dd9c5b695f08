/*
 * Checks distanceMeters, which takes a speed in miles an hour and a time in seconds and counts
 * 1600 metres to the mile.
 */
#include "rules/distance.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace rideo;

namespace {
TEST(Distance, ConvertsAtOnePointSixKilometresAMile) {
  EXPECT_NEAR(distanceMeters(20, 0.5f), 4.444f, 0.001f);
  EXPECT_FLOAT_EQ(distanceMeters(20, 4.5f), 40.0f);
  EXPECT_NEAR(distanceMeters(20, 840), 7466.67f, 0.01f);
  EXPECT_EQ(distanceMeters(0, 840), 0.0f);
  EXPECT_EQ(distanceMeters(20, 0), 0.0f);
}

TEST(Distance, WholeWorkoutsOfTheTwelveLevels) {
  // Eleven rows cover twelve levels because levels 7 and 8 both ride 16 minutes.
  const struct {
    int minutes;
    float metres;
  } cases[] = {{6, 7466},   {8, 8533},   {10, 9600},  {12, 10666}, {14, 11733}, {15, 12266},
               {16, 12800}, {18, 13866}, {20, 14933}, {22, 16000}, {25, 17600}};
  for (const auto& c : cases) {
    // 480 seconds are added to the plan's minutes: 6 minutes make 840 s, and 7466.67 m is floored
    // to 7466.
    const float seconds = static_cast<float>(c.minutes * 60 + 480);
    EXPECT_EQ(std::floor(distanceMeters(20, seconds)), c.metres) << c.minutes << " minutes";
  }
}

TEST(Distance, TheSpeedProductWrapsAtSixteenBits) {
  // 33 x 1000 = 33000 wraps to -32536.
  EXPECT_NEAR(distanceMeters(33, 3600), -32536 * 1.6f, 0.01f);
  EXPECT_FLOAT_EQ(distanceMeters(-20, 4.5f), -40.0f);
}
} // namespace
