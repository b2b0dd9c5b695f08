#include "ride/ride_timeline.h"
#include "console/fatal.h"
#include "console/run_time_errors.h"
#include "rules/distance.h"
#include "rules/ride_length.h"
#include <array>
#include <cmath>

namespace rideo {

namespace {
struct PhaseRow {
  std::string_view label;
  int background;
  std::array<std::int16_t, 4> toneHz; // by quarter
  float toneTicks;
};

constexpr PhaseRow WarmUpRow{"WARM-UP", 2, {50, 50, 50, 50}, 1};
constexpr PhaseRow WorkoutRow{"WORKOUT", 5, {50, 50, 50, 50}, 1};
constexpr PhaseRow PulseCheckRow{"PULSE CHECK", 4, {1000, 500, 1000, 500}, 10};
constexpr PhaseRow CoolDownRow{"COOL-DN", 2, {50, 50, 50, 50}, 1};

constexpr int PanelForeground = 15;
constexpr std::int32_t QuartersPerPass = 4;

// Plan arithmetic is 16-bit: a result out of range overflows rather than wraps.
std::int16_t checked16(int value) {
  if (value < -32768 || value > 32767)
    fail(RunTimeError::Overflow, Where::current());
  return static_cast<std::int16_t>(value);
}

// A phase's passes are counted by a single-precision counter from 1 in steps of 2 while
// it is not above the phase's seconds.
std::int32_t passesOf(std::int16_t seconds) {
  std::int32_t passes = 0;
  for (float counter = 1; counter <= seconds; counter += 2)
    ++passes;
  return passes;
}

// The running sum of half-seconds, which is exact in single precision for every count a
// 16-bit step total allows, so the product is the same number.
float elapsedAfter(std::int32_t quarterSteps) {
  return static_cast<float>(quarterSteps) * 0.5f;
}

bool isPulseCheck(float elapsedSeconds) {
  const auto whole = static_cast<std::int32_t>(std::nearbyint(elapsedSeconds));
  return whole % 120 == 0;
}
} // namespace

RideTimeline rideTimeline(const TrainingPlan& plan) {
  RideTimeline timeline{plan};
  const std::int16_t quarterSteps = checked16(120 * checked16(plan.minutes + 8));
  if (quarterSteps == 0)
    fail(RunTimeError::DivisionByZero, Where::current());
  timeline.courseSteps = quarterSteps;
  timeline.warmUpPasses = passesOf(WarmUpSeconds);
  timeline.workoutPasses = passesOf(checked16(60 * plan.minutes));
  timeline.coolDownPasses = passesOf(CoolDownSeconds);
  return timeline;
}

std::int32_t quarterStepCount(const RideTimeline& timeline) {
  return QuartersPerPass *
         (timeline.warmUpPasses + timeline.workoutPasses + timeline.coolDownPasses);
}

QuarterStep quarterStepAt(const RideTimeline& timeline, std::int32_t index) {
  QuarterStep step;
  step.index = index;
  step.quarter = static_cast<int>(index % QuartersPerPass) + 1;
  const std::int32_t passIndex = index / QuartersPerPass;
  const PhaseRow* row = &WarmUpRow;
  if (passIndex < timeline.warmUpPasses) {
    step.pass = passIndex;
  } else if (passIndex < timeline.warmUpPasses + timeline.workoutPasses) {
    step.phase = RidePhase::Workout;
    step.pass = passIndex - timeline.warmUpPasses;
    // Decided at the start of the pass, on the seconds shown before its first quarter-step.
    step.pulseCheck = isPulseCheck(elapsedAfter(passIndex * QuartersPerPass));
    row = step.pulseCheck ? &PulseCheckRow : &WorkoutRow;
  } else {
    step.phase = RidePhase::CoolDown;
    step.pass = passIndex - timeline.warmUpPasses - timeline.workoutPasses;
    row = &CoolDownRow;
  }
  step.elapsedSeconds = elapsedAfter(index + 1);
  step.meters = distanceMeters(timeline.plan.speed, step.elapsedSeconds);
  step.tone = {row->toneHz[static_cast<std::size_t>(step.quarter - 1)], row->toneTicks};
  step.panel = {PanelForeground, row->background, row->label};
  return step;
}
} // namespace rideo
