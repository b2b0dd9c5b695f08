#pragma once
#include "heart_rate/fresh_figures.h"
#include "ride/ride_events.h"
#include "rules/level_table.h"
#include "screens/rider_frames.h"
#include <functional>
#include <span>

namespace rideo {

// What the sensors measured that is fresh now, asked once a quarter-step.
using FiguresReading = std::function<FreshFigures(Nanos now)>;

// One workout of the plan: warm-up, the plan's minutes with pulse checks, cool-down, in
// half-second quarter-steps that move the rider, redraw the panel and sound a tone.
// Esc ends it at once. Leaves the colours 7 on 0. The observers are told of its start and
// its rider, of every quarter-step once shown and of its end; a reading, when given, is asked once a
// quarter-step and its fresh figures shown on the panel and told to the observers.
RideOutcome runWorkout(const RideRider& rider, const TrainingPlan& plan, const RiderFrames& frames,
                       std::span<RideObserver* const> observers = {},
                       const FiguresReading& reading = {});
} // namespace rideo
