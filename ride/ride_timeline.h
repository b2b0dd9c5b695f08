#pragma once
#include "ride/ride_events.h"
#include "rules/level_table.h"
#include <cstdint>
#include <string_view>

namespace rideo {

// A ride as a function of its quarter-step number: what the rider sees, hears and has
// ridden at every quarter-step, with no console involved.

// The passes of each phase, and the course steps, for one plan.
struct RideTimeline {
  TrainingPlan plan;
  std::int32_t warmUpPasses = 0, workoutPasses = 0, coolDownPasses = 0;
  // The course is cut into this many steps, one a quarter-step; the screen says how long.
  std::int16_t courseSteps = 0;
};

struct StepTone {
  std::int16_t frequencyHz = 0;
  float ticks = 0;
};

struct PanelLook {
  int foreground = 15, background = 0;
  std::string_view label;
};

struct QuarterStep {
  std::int32_t index = 0; // from 0, over the whole ride
  RidePhase phase = RidePhase::WarmUp;
  std::int32_t pass = 0; // from 0, within its phase
  int quarter = 1;       // 1 to 4 within its pass: which frame it draws
  bool pulseCheck = false;
  float elapsedSeconds = 0; // after the step, as its panel shows them
  float meters = 0;
  StepTone tone;
  PanelLook panel;
};

// Fails with "Overflow" or "Division by zero" where the plan's 16-bit arithmetic does.
RideTimeline rideTimeline(const TrainingPlan& plan);
std::int32_t quarterStepCount(const RideTimeline& timeline);
// `index` from 0 to quarterStepCount - 1.
QuarterStep quarterStepAt(const RideTimeline& timeline, std::int32_t index);
} // namespace rideo
