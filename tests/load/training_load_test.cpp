#include "load/training_load.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
// Worked by hand: a day's load of 100 adds 100 (1 - e^(-1/42)) = 2.352831 to fitness and
// 100 (1 - e^(-1/7)) = 13.312210 to fatigue, and a day keeps e^(-1/42) and e^(-1/7) of them.
TEST(TrainingLoad, FitnessAndFatigueAgainstNumbersWorkedByHand) {
  const DayNumber first = dayNumber("03-02-2026");
  struct Case {
    std::vector<DatedLoad> rides;
    int today; // days after the first
    double fitness, fatigue;
  };
  const Case cases[] = {
      {{{first, 100}}, 0, 2.3528313, 13.3122100},
      {{{first, 100}}, 1, 2.2974732, 11.5400607},
      {{{first, 60}, {first, 40}}, 0, 2.3528313, 13.3122100}, // a day's rides add up
      {{{first, 100}, {first + 2, 50}}, 3, 3.3393703, 14.4421239},
      // a ride after today is left out
      {{{first, 100}, {first + 5, 80}}, 1, 2.2974732, 11.5400607},
  };
  for (const Case& c : cases) {
    const std::vector<TrainingDay> days = Load::trainingDays(c.rides, first + c.today);
    ASSERT_EQ(days.size(), static_cast<std::size_t>(c.today + 1));
    EXPECT_EQ(days.front().day, first);
    EXPECT_EQ(days.back().day, first + c.today);
    EXPECT_NEAR(days.back().fitness, c.fitness, 1e-6);
    EXPECT_NEAR(days.back().fatigue, c.fatigue, 1e-6);
    EXPECT_NEAR(days.back().form(), c.fitness - c.fatigue, 1e-6);
  }
}

TEST(TrainingLoad, NoDaysBeforeTheFirstRide) {
  const DayNumber today = dayNumber("03-02-2026");
  EXPECT_TRUE(Load::trainingDays({}, today).empty());
  EXPECT_TRUE(Load::trainingDays({{today + 1, 50}}, today).empty());
  EXPECT_TRUE(Load::trainingDays({{0, 50}}, today).empty()); // no date
  const std::vector<TrainingDay> days = Load::trainingDays({{today - 2, 0}}, today);
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days.back().fitness, 0);
}
} // namespace
