/*
 * Checks how rates the rider did not give are filled in, and which combinations of rates are
 * refused and in what words. Heart::settings works from the given values and the age, and flags
 * what it estimated. Heart::problem looks at the three rates of a filled-in HeartSettings and
 * answers with an empty text when they are in order.
 */
#include "load/heart_settings.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
TEST(HeartSettings, WhatIsNotSetIsEstimatedFromTheAge) {
  const HeartSettings heart = *Heart::settings({}, 35);
  // 185 is 220 less the age of 35, and nine tenths of it is the 166.5 behind the threshold.
  EXPECT_EQ(heart.maximum, 185);
  EXPECT_EQ(heart.resting, 60);
  EXPECT_EQ(heart.threshold, 167); // 166.5, a half up
  EXPECT_DOUBLE_EQ(heart.factor(), 1.92);
  EXPECT_TRUE(heart.maximumEstimated && heart.restingEstimated && heart.thresholdEstimated &&
              heart.sexEstimated);

  const HeartSettings set = *Heart::settings({190, 50, std::nullopt, true}, 35);
  EXPECT_EQ(set.maximum, 190);
  EXPECT_EQ(set.resting, 50);
  EXPECT_EQ(set.threshold, 171); // from the maximum set
  EXPECT_DOUBLE_EQ(set.factor(), 1.67);
  EXPECT_FALSE(set.maximumEstimated || set.restingEstimated || set.sexEstimated);
  EXPECT_TRUE(set.thresholdEstimated);
  EXPECT_EQ(Heart::settings({190, {}, {}, {}}, std::nullopt)->maximum, 190);
  // With neither a maximum nor an age there is nothing to estimate from, so no settings come back.
  EXPECT_FALSE(Heart::settings({}, std::nullopt));
}

TEST(HeartSettings, OutOfRangeValuesAreRefusedWithTheReason) {
  struct Case {
    int maximum, resting, threshold;
    const char* problem;
  };
  // The first two rows stand on the ends of both ranges, which still pass. The threshold has to
  // lie strictly between the other two, so being equal to either is refused.
  const Case cases[] = {
      {100, 30, 99, ""},
      {230, 120, 200, ""},
      {99, 30, 80, "the maximum heart rate must be 100 to 230 bpm, not 99 bpm"},
      {231, 60, 200, "the maximum heart rate must be 100 to 230 bpm, not 231 bpm"},
      {190, 29, 170, "the resting heart rate must be 30 to 120 bpm, not 29 bpm"},
      {190, 121, 170, "the resting heart rate must be 30 to 120 bpm, not 121 bpm"},
      {190, 60, 60, "the threshold heart rate (60 bpm) must be above the resting one (60 bpm)"},
      {190, 60, 190, "the threshold heart rate (190 bpm) must be below the maximum (190 bpm)"},
  };
  for (const Case& c : cases) {
    HeartSettings heart;
    heart.maximum = c.maximum, heart.resting = c.resting, heart.threshold = c.threshold;
    EXPECT_EQ(Heart::problem(heart), c.problem) << c.maximum << " " << c.resting;
  }
}
} // namespace
