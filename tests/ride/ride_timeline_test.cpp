/*
 * Checks the timeline worked out from a training plan: which phase, pass, tone and panel belong to
 * each quarter-step, how many there are, and which plans are refused. A quarter-step lasts half a
 * second and four make a pass, so a minute is 30 passes or 120 quarter-steps. Warm-up and
 * cool-down are 120 passes each whatever the plan, and only the workout grows with its minutes.
 * The last test checks the distance of whole rides.
 */
#include "console/fatal.h"
#include "ride/ride_timeline.h"
#include "rules/ride_length.h"
#include <gtest/gtest.h>
#include <string>

using namespace rideo;

namespace {
// What one quarter-step must give. The index counts from 0 over the whole ride, the pass from 0
// within its phase and the quarter from 1 to 4 within its pass.
struct Expected {
  std::int32_t index;
  RidePhase phase;
  std::int32_t pass;
  int quarter;
  bool pulseCheck;
  float seconds;
  std::int16_t hz;
  float ticks;
  int background;
  std::string_view label;
};

constexpr RidePhase WarmUp = RidePhase::WarmUp, Workout = RidePhase::Workout,
                    CoolDown = RidePhase::CoolDown;

void expectSteps(const TrainingPlan& plan, std::initializer_list<Expected> table) {
  const RideTimeline timeline = rideTimeline(plan);
  for (const Expected& e : table) {
    const QuarterStep step = quarterStepAt(timeline, e.index);
    // Added to each failure, since every row of a table goes through the same checks.
    const std::string where =
        "minutes " + std::to_string(plan.minutes) + ", quarter-step " + std::to_string(e.index);
    EXPECT_EQ(step.index, e.index) << where;
    EXPECT_EQ(step.phase, e.phase) << where;
    EXPECT_EQ(step.pass, e.pass) << where;
    EXPECT_EQ(step.quarter, e.quarter) << where;
    EXPECT_EQ(step.pulseCheck, e.pulseCheck) << where;
    // Exact comparison is sound here, as a float holds halves of this size without rounding.
    EXPECT_EQ(step.elapsedSeconds, e.seconds) << where;
    EXPECT_EQ(step.tone.frequencyHz, e.hz) << where;
    EXPECT_EQ(step.tone.ticks, e.ticks) << where;
    EXPECT_EQ(step.panel.foreground, 15) << where;
    EXPECT_EQ(step.panel.background, e.background) << where;
    EXPECT_EQ(step.panel.label, e.label) << where;
  }
}
} // namespace

TEST(RideTimeline, SixMinutePlanAtItsPhaseBoundariesAndPulseChecks) {
  // The seconds are those at the end of the quarter-step, (index + 1) / 2: index 479 gives 240.
  // The workout starts at 4 * 120 = 480, so index 964 is (964 - 480) / 4 = pass 121, quarter 1.
  // Passes 0, 60 and 120 are pulse checks, their tone going between 1000 and 500.
  expectSteps({20, 6, 3}, {
                              {0, WarmUp, 0, 1, false, 0.5f, 50, 1, 2, "WARM-UP"},
                              {3, WarmUp, 0, 4, false, 2.0f, 50, 1, 2, "WARM-UP"},
                              {479, WarmUp, 119, 4, false, 240.0f, 50, 1, 2, "WARM-UP"},
                              {480, Workout, 0, 1, true, 240.5f, 1000, 10, 4, "PULSE CHECK"},
                              {481, Workout, 0, 2, true, 241.0f, 500, 10, 4, "PULSE CHECK"},
                              {482, Workout, 0, 3, true, 241.5f, 1000, 10, 4, "PULSE CHECK"},
                              {483, Workout, 0, 4, true, 242.0f, 500, 10, 4, "PULSE CHECK"},
                              {484, Workout, 1, 1, false, 242.5f, 50, 1, 5, "WORKOUT"},
                              {719, Workout, 59, 4, false, 360.0f, 50, 1, 5, "WORKOUT"},
                              {720, Workout, 60, 1, true, 360.5f, 1000, 10, 4, "PULSE CHECK"},
                              {960, Workout, 120, 1, true, 480.5f, 1000, 10, 4, "PULSE CHECK"},
                              {964, Workout, 121, 1, false, 482.5f, 50, 1, 5, "WORKOUT"},
                              {1199, Workout, 179, 4, false, 600.0f, 50, 1, 5, "WORKOUT"},
                              {1200, CoolDown, 0, 1, false, 600.5f, 50, 1, 2, "COOL-DN"},
                              {1679, CoolDown, 119, 4, false, 840.0f, 50, 1, 2, "COOL-DN"},
                          });
}

TEST(RideTimeline, FifteenMinutePlanChecksThePulseEverySixtiethPass) {
  // Pass 420 is 7 * 60 and so the last check. The workout's 15 * 30 = 450 passes end at 449, and
  // the cool-down counts from 0 again.
  expectSteps({20, 15, 3},
              {
                  {480 + 4 * 420, Workout, 420, 1, true, 1080.5f, 1000, 10, 4, "PULSE CHECK"},
                  {480 + 4 * 449 + 3, Workout, 449, 4, false, 1140.0f, 50, 1, 5, "WORKOUT"},
                  {480 + 4 * 450, CoolDown, 0, 1, false, 1140.5f, 50, 1, 2, "COOL-DN"},
              });
}

TEST(RideTimeline, CountsTheQuarterStepsOfEachPlan) {
  // Quarter-steps are 4 * (240 + workout passes), and a check falls on every 60th pass from 0 on:
  // 450 passes have 8, at 0 to 420. Minutes below zero give no workout passes rather than a
  // shorter ride.
  const struct {
    std::int16_t minutes;
    std::int32_t workoutPasses, quarterSteps;
    int pulseChecks;
  } cases[] = {{0, 0, 960, 0},     {1, 30, 1080, 1},    {2, 60, 1200, 1}, {6, 180, 1680, 3},
               {15, 450, 2760, 8}, {25, 750, 3960, 13}, {-5, 0, 960, 0},  {265, 7950, 32760, 133}};
  for (const auto& c : cases) {
    const RideTimeline timeline = rideTimeline({20, c.minutes, 3});
    EXPECT_EQ(timeline.warmUpPasses, 120) << c.minutes;
    EXPECT_EQ(timeline.workoutPasses, c.workoutPasses) << c.minutes;
    EXPECT_EQ(timeline.coolDownPasses, 120) << c.minutes;
    EXPECT_EQ(quarterStepCount(timeline), c.quarterSteps) << c.minutes;
    // Unlike the passes, this does not stop at zero minutes: -5 gives 120 * 3 = 360, though the
    // ride still has 960 quarter-steps.
    EXPECT_EQ(timeline.courseSteps, 120 * (c.minutes + 8)) << c.minutes;
    int pulseChecks = 0;
    // One look per pass is enough, as its four quarters share the check.
    for (std::int32_t i = 0; i < quarterStepCount(timeline); i += 4)
      pulseChecks += quarterStepAt(timeline, i).pulseCheck ? 1 : 0;
    EXPECT_EQ(pulseChecks, c.pulseChecks) << c.minutes;
  }
}

TEST(RideTimeline, TheSecondsAreTheRunningSumOfHalfSecondsOfTheLongestRide) {
  // 265 minutes is the most a plan can have before 120 * (minutes + 8) leaves sixteen bits. Its
  // 32760 quarter-steps end at 16380 seconds, still exact as a float.
  const RideTimeline timeline = rideTimeline({20, 265, 3});
  float running = 0;
  for (std::int32_t i = 0; i < quarterStepCount(timeline); ++i) {
    running += 0.5f;
    ASSERT_EQ(quarterStepAt(timeline, i).elapsedSeconds, running) << i;
  }
}

TEST(RideTimeline, ThePlanOfANeverWrittenSlotRidesWithoutDistance) {
  // Zero minutes leave warm-up and cool-down, 480 seconds, and speed 0 keeps the metres at 0 to
  // the last step.
  const RideTimeline timeline = rideTimeline({0, 0, 0});
  const QuarterStep last = quarterStepAt(timeline, quarterStepCount(timeline) - 1);
  EXPECT_EQ(last.phase, RidePhase::CoolDown);
  EXPECT_EQ(last.elapsedSeconds, 480.0f);
  EXPECT_EQ(last.meters, 0.0f);
  EXPECT_EQ(timeline.courseSteps, 960);
}

TEST(RideTimeline, FailsWhereThePlansSixteenBitArithmeticDoes) {
  // The limits come from 120 * (minutes + 8) in sixteen bits: 266 gives 32880, above 32767, and
  // -282 gives -32880, below -32768. At -8 the sum is zero, and at 32767 adding the 8 already
  // overflows.
  const struct {
    std::int16_t minutes;
    const char* message;
  } cases[] = {
      {-8, "Division by zero"}, {266, "Overflow"}, {-282, "Overflow"}, {32767, "Overflow"}};
  for (const auto& c : cases) {
    try {
      rideTimeline({20, c.minutes, 3});
      ADD_FAILURE() << c.minutes << " minutes gave a timeline";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message, c.message) << c.minutes;
    }
  }
  // The lowest plan that still fits: 120 * -273 = -32760.
  EXPECT_NO_THROW(rideTimeline({20, -281, 3}));
}

TEST(RideLength, WholeRideMetresOfTheTwelveLevelsAndTheZeroPlan) {
  // At speed 20 a minute is 1600 / 3 metres, and the 8 minutes of warm-up and cool-down count too:
  // 14 * 1600 / 3 = 7466.67. The fraction is dropped, not rounded.
  const struct {
    std::int16_t speed, minutes;
    float metres;
  } cases[] = {{20, 6, 7466},   {20, 8, 8533}, {20, 12, 10666}, {20, 16, 12800},
               {20, 25, 17600}, {0, 0, 0},     {20, 0, 4266}};
  for (const auto& c : cases)
    EXPECT_EQ(wholeRideMeters({c.speed, c.minutes, 3}), c.metres) << c.minutes;
  EXPECT_EQ(WarmUpSeconds + CoolDownSeconds, 480);
}
