/*
 * Checks the text line of bike figures and the prompt that tells a rider to speed up. Both take
 * speed in km/h, while the line shows mph and the pace is given in mph. The prompt keeps its state
 * in a PacePrompt between calls, so the calls of its test form one timeline and cannot be
 * reordered.
 */
#include "workout/bike_cells.h"
#include "workout/pace_prompt.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
constexpr Nanos Second = NanosPerSecond;

struct Line {
  BikeShown shown;
  const char* text;
};

TEST(BikeCells, TheFreshFiguresInTheirOrderTwoSpacesApart) {
  // An absent figure leaves no gap, but a zero is shown. 30.0 km/h divided by 1.609344 is 18.64,
  // shown as 18.6, and 104.5 rpm rounds up to 105.
  const Line lines[] = {
      {{90, 30.0, 150, false}, "90 rpm  18.6 mph  150 W"},
      {{90, 30.0, 150, true}, "90 rpm  18.6 mph \x1e  150 W"},
      {{std::nullopt, 32.2, std::nullopt, true}, "20.0 mph \x1e"},
      {{0, std::nullopt, 1000, false}, "0 rpm  1000 W"},
      {{104.5, 0.0, std::nullopt, false}, "105 rpm  0.0 mph"},
      {{std::nullopt, 15.93, std::nullopt, false}, "9.9 mph"}, // 9.898 mph
      {{}, ""},
  };
  for (const Line& line : lines)
    EXPECT_EQ(bikeLine(line.shown), line.text);
}

// Against a pace of 20 mph: 18.9 is more than 1 mph under, 19.0 within.
TEST(PacePrompt, AfterFiveSecondsMoreThanAMileAnHourUnderUntilBackWithinOne) {
  const double under = 18.9 * 1.609344, within = 19.0 * 1.609344;
  PacePrompt prompt;
  EXPECT_FALSE(stepPacePrompt(prompt, under, 20, 10 * Second));
  // One nanosecond short of five seconds since 10 s.
  EXPECT_FALSE(stepPacePrompt(prompt, under, 20, 15 * Second - 1));
  EXPECT_TRUE(stepPacePrompt(prompt, under, 20, 15 * Second));
  EXPECT_FALSE(stepPacePrompt(prompt, within, 20, 16 * Second));
  EXPECT_FALSE(stepPacePrompt(prompt, under, 20, 17 * Second)); // the 5 s begin again
  // A missing speed also restarts the count: five seconds have passed since 17 s, yet the prompt
  // waits until 28 s, five after the next slow reading.
  EXPECT_FALSE(stepPacePrompt(prompt, std::nullopt, 20, 22 * Second));
  EXPECT_FALSE(stepPacePrompt(prompt, under, 20, 23 * Second));
  EXPECT_TRUE(stepPacePrompt(prompt, under, 20, 28 * Second));
  EXPECT_FALSE(stepPacePrompt(prompt, 0.0, 0, 40 * Second)); // no pace to keep
}
} // namespace
