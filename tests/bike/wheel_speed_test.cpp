#include "bike/wheel_speed.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
constexpr Nanos Second = NanosPerSecond;

TEST(WheelSpeed, IsTheCircumferenceTurningAtTheRate) {
  EXPECT_DOUBLE_EQ(wheelSpeedKmh(250, 2000), 30.0);
  EXPECT_DOUBLE_EQ(wheelSpeedKmh(60, DefaultWheelMm), 7.578);
  EXPECT_DOUBLE_EQ(wheelSpeedKmh(0, DefaultWheelMm), 0.0);
}

// 25 revolutions in 6 s of a 2000 mm wheel, on a power meter's clock of 2048 ticks a second.
TEST(WheelSpeed, ThirtyKmhFromAPowerMetersWheel) {
  RevolutionRate rate = wheelRevolutionRate(PowerWheelFormat, 2000);
  stepRevolutionRate(rate, {1000, 60000}, 0);
  stepRevolutionRate(rate, {1025, 5224}, 6 * Second);
  stepRevolutionRate(rate, {1050, 17512}, 12 * Second);
  ASSERT_TRUE(currentRpm(rate, 12 * Second));
  EXPECT_DOUBLE_EQ(wheelSpeedKmh(*currentRpm(rate, 12 * Second), 2000), 30.0);
}

// 16 revolutions a second: 121 km/h on the usual wheel, 58 km/h on a small one.
TEST(WheelSpeed, TheHighestSpeedFollowsTheWheel) {
  const RevolutionData previous{0, 0}, current{16, 1024};
  const RevolutionRate usual = wheelRevolutionRate(CscWheelFormat, DefaultWheelMm);
  EXPECT_EQ(rpmBetween(previous, current, CscWheelFormat, usual.maximumRpm), std::nullopt);
  EXPECT_EQ(rpmBetween(previous, {15, 1024}, CscWheelFormat, usual.maximumRpm), 900.0);
  const RevolutionRate small = wheelRevolutionRate(CscWheelFormat, MinimumWheelMm);
  EXPECT_EQ(rpmBetween(previous, current, CscWheelFormat, small.maximumRpm), 960.0);
}
} // namespace
