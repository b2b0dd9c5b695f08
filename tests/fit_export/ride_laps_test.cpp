/*
 * Runs a table of ride lengths through rideLaps and compares the bounds and ended flag of each lap
 * returned, then checks one plan's total length.
 */
#include "fit_export/ride_laps.h"
#include <gtest/gtest.h>

using namespace rideo;

TEST(RideLaps, OneLapForEachPhaseTheRideEntered) {
  struct Case {
    int minutes;
    double seconds;
    std::vector<RideLap> laps;
    // With 0 the seconds alone decide: 240 s gives one ended lap, while 2 adds an empty lap from
    // 240 to 240. A number ahead of the seconds adds nothing: 3 at 300 s still gives two laps.
    int phases = 0; // as the log names the last phase reached
  };
  // A 15-minute plan has its borders at 240, 240 + 15 * 60 = 1140 and 1140 + 240 = 1380 s.
  const Case cases[] = {
      {6, 0, {{0, 0, false}}},
      {6, 0.5, {{0, 0.5, false}}},
      {6, 240, {{0, 240, true}}},
      {6, 240.5, {{0, 240, true}, {240, 240.5, false}}},
      {6, 599.5, {{0, 240, true}, {240, 599.5, false}}},
      {6, 600, {{0, 240, true}, {240, 600, true}}},
      {6, 600.5, {{0, 240, true}, {240, 600, true}, {600, 600.5, false}}},
      {6, 840, {{0, 240, true}, {240, 600, true}, {600, 840, true}}},
      {15, 1380, {{0, 240, true}, {240, 1140, true}, {1140, 1380, true}}},
      {0, 300, {{0, 240, true}, {240, 300, false}}},
      // Stopped on the second the workout began: the log says it was in the workout.
      {6, 240, {{0, 240, true}, {240, 240, false}}, 2},
      {6, 240, {{0, 240, true}}, 1},
      {6, 600, {{0, 240, true}, {240, 600, true}, {600, 600, false}}, 3},
      {6, 300, {{0, 240, true}, {240, 300, false}}, 3},
      {6, 0, {{0, 0, false}}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<RideLap> laps = rideLaps(c.minutes, c.seconds, c.phases);
    // Ends the test on a differing count, since the loop below indexes both vectors by i.
    ASSERT_EQ(laps.size(), c.laps.size()) << c.minutes << " " << c.seconds << " " << c.phases;
    for (std::size_t i = 0; i < laps.size(); ++i) {
      EXPECT_EQ(laps[i].from, c.laps[i].from) << c.seconds << " lap " << i;
      EXPECT_EQ(laps[i].to, c.laps[i].to) << c.seconds << " lap " << i;
      EXPECT_EQ(laps[i].phaseEnded, c.laps[i].phaseEnded) << c.seconds << " lap " << i;
    }
  }
  EXPECT_EQ(plannedSeconds(6), 840);
}
