#pragma once
#include <vector>

namespace rideo {

// One phase of a ride as far as it was ridden, in the ride's elapsed seconds.
struct RideLap {
  double from = 0;
  double to = 0;
  bool phaseEnded = false; // ridden to the phase's end, not cut short by the ride's end
};

// The phases (a 240-second warm-up, the plan's workout minutes, a 240-second cool-down)
// that a ride of `seconds` entered, each cut at `seconds`; a ride that never moved has one
// empty warm-up. A ride that ended on the very second a phase began has that phase as an
// empty lap when the log says it reached it (`phasesReached`: 1 warm-up ... 3 cool-down).
std::vector<RideLap> rideLaps(int plannedMinutes, double seconds, int phasesReached = 0);

// The whole ride's seconds by the plan.
double plannedSeconds(int plannedMinutes);
} // namespace rideo
