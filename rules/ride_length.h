#pragma once
#include "rules/level_table.h"

namespace rideo {

// The warm-up and the cool-down come on top of the plan's minutes.
inline constexpr int WarmUpSeconds = 240;
inline constexpr int CoolDownSeconds = 240;

// The metres of a whole ride, warm-up and cool-down included, at the plan's speed, rounded
// down: the figure the rider's summary shows.
float wholeRideMeters(const TrainingPlan& plan);
} // namespace rideo
