#pragma once
#include "rules/level_table.h"
#include "screens/rider_frames.h"

using namespace rideo;

// The workout screen of a 6-minute plan with the resting rider at the start, and the
// drawing work of one quarter-step on it, as the workout engine does it: erase the last
// frame, draw the next a step further, redraw the panel. The console services must be
// attached to a backend first.
struct QuarterStepScene {
  TrainingPlan plan{20, 6, 3};
  RiderFrames frames{};
  double courseX = 0.0;
  double stepDx = 0.0;
  float elapsedSeconds = 0.0f;
  int q = 1; // the next quarter-step of the pass, 1 to 4
};

namespace QuarterStep {
void setUp(QuarterStepScene& scene);
// One quarter-step's puts and panel; at the finish the rider goes back to the start
// (an extra erase and draw, once every 1680 steps).
void draw(QuarterStepScene& scene);
} // namespace QuarterStep
