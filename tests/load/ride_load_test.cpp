/*
 * Checks the path from single beats to a ride's figures: a rate becomes a strain per minute, the
 * strain of the measured seconds adds up to the trimp, and the load sets that against an hour at
 * the rider's own threshold. The same beats are also sorted into five zones by their share of the
 * maximum. Expected values are worked out apart from the code, so a changed constant or rounding
 * shows up here.
 */
#include "load/ride_load.h"
#include <gtest/gtest.h>
#include <vector>

using namespace rideo;

namespace {
HeartSettings heart(int maximum, int resting, int threshold, bool female = false) {
  HeartSettings h;
  h.maximum = maximum, h.resting = resting, h.threshold = threshold, h.female = female;
  return h;
}

// One beat a second, at a quarter past each, from `from` for `seconds` seconds.
void beating(std::vector<MeasuredBeat>& beats, int from, int seconds, int bpm) {
  for (int s = from; s < from + seconds; ++s)
    beats.push_back({s + 0.25, bpm});
}

// Worked by hand with max 190, rest 60: at 125 the reserve is 0.5 and a minute is
// 0.5 x 0.64 x e^0.96 = 0.835743; at the threshold 171 it is 0.853846 and a minute is 2.815369.
TEST(RideLoad, TheFormulasAgainstNumbersWorkedByHand) {
  struct Case {
    const char* what;
    int bpm;
    bool female;
    double perMinute;
  };
  // The woman's row keeps the 0.64 and changes only the exponent: 0.5 x 0.64 x e^(1.67 x 0.5) =
  // 0.73754. Above the maximum the reserve stops at 1, which gives 0.64 x e^1.92 = 4.36541.
  const Case cases[] = {
      {"half the reserve", 125, false, 0.8357429},
      {"a woman's", 125, true, 0.7375405},
      {"at the threshold", 171, false, 2.8153688},
      {"above the maximum: the whole reserve", 200, false, 4.3654134},
      {"below resting: none", 50, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Load::trimpPerMinute(c.bpm, heart(190, 60, 171, c.female)), c.perMinute, 1e-6)
        << c.what;
}

TEST(RideLoad, AnHourAtTheThresholdIs100) {
  // Two riders with different rates and factors both come to 100, since each is measured against
  // their own threshold.
  for (const HeartSettings& h : {heart(190, 60, 171), heart(200, 45, 160, true)}) {
    std::vector<MeasuredBeat> beats;
    beating(beats, 0, 3600, h.threshold);
    const RideLoad ride = *Load::rideLoad(beats, h);
    EXPECT_NEAR(ride.load, 100, 1e-9);
    EXPECT_EQ(ride.measuredSeconds, 3600);
  }
  std::vector<MeasuredBeat> hour;
  beating(hour, 0, 3600, 171);
  // Sixty minutes at 2.8153688 each.
  EXPECT_NEAR(Load::rideLoad(hour, heart(190, 60, 171))->trimp, 168.92213, 1e-4);
}

TEST(RideLoad, ADropoutCountsOnlyTheMeasuredSeconds) {
  std::vector<MeasuredBeat> beats;
  beating(beats, 0, 10, 125);
  beating(beats, 20, 10, 125); // nothing from 10 to 19
  const RideLoad ride = *Load::rideLoad(beats, heart(190, 60, 171));
  EXPECT_EQ(ride.measuredSeconds, 20);
  EXPECT_NEAR(ride.trimp, 20 * 0.8357429 / 60, 1e-6);
  // The divisor stays a full hour at the threshold however short the ride: 0.27858 of 168.92 is a
  // load of about 0.165.
  EXPECT_NEAR(ride.load, 100 * 20 * 0.8357429 / (3600 * 2.8153688), 1e-6);
}

TEST(RideLoad, ABeatCountsForTheWholeSecondItFallsIn) {
  const HeartSettings h = heart(190, 60, 171);
  const std::vector<MeasuredBeat> beats = {
      {0.0, 125}, {0.75, 60}, // one second: the last beat of it
      {2.5, 125},             // second 1 measured nothing
      {-1, 190},  {3.2, 0},   // no second, no pulse
  };
  // Second 0 ends on 60, the resting rate, so it counts as measured but adds nothing. Second 2
  // adds one second at 125, and that is the whole trimp.
  const RideLoad ride = *Load::rideLoad(beats, h);
  EXPECT_EQ(ride.measuredSeconds, 2);
  EXPECT_NEAR(ride.trimp, 0.8357429 / 60, 1e-9);
  // Beats that are all unusable give no result at all, the same as no beats, and not a load of 0.
  EXPECT_FALSE(Load::rideLoad(std::vector<MeasuredBeat>{{-1, 150}, {4, 0}}, h));
  EXPECT_FALSE(Load::rideLoad({}, h));
}

TEST(RideLoad, ZonesTakeTheirLowerEdgeAndNotTheirUpperOne) {
  struct Case {
    int maximum, bpm, zone; // -1: none
  };
  // With a maximum of 200 the zones start at 100, 120, 140, 160 and 180, every tenth from a half
  // up. 171 is exactly nine tenths of 190 and so already in zone 4, which has no upper end.
  const Case cases[] = {
      {200, 99, -1}, {200, 100, 0}, {200, 119, 0}, {200, 120, 1}, {200, 139, 1},
      {200, 140, 2}, {200, 160, 3}, {200, 179, 3}, {200, 180, 4}, {200, 200, 4},
      {200, 240, 4}, {190, 94, -1}, {190, 95, 0},  {190, 170, 3}, {190, 171, 4},
  };
  for (const Case& c : cases) {
    const std::optional<int> zone = Load::zone(c.bpm, heart(c.maximum, 60, c.maximum - 10));
    EXPECT_EQ(zone.value_or(-1), c.zone) << c.bpm << " of " << c.maximum;
  }
  std::vector<MeasuredBeat> beats;
  beating(beats, 0, 3, 99);
  beating(beats, 3, 4, 100);
  beating(beats, 7, 5, 150);
  beating(beats, 12, 6, 200);
  // The three seconds at 99 are below every zone but were measured, so the zones add up to 15 and
  // the ride to 18.
  const RideLoad ride = *Load::rideLoad(beats, heart(200, 60, 180));
  EXPECT_EQ(ride.zoneSeconds, (std::array<int, 5>{4, 0, 5, 0, 6}));
  EXPECT_EQ(ride.measuredSeconds, 18);
}
} // namespace
