#pragma once
#include "rules/level_table.h"
#include "screens/rider_frames.h"
#include "ride/ride_events.h"
#include <span>

// One workout of the plan: warm-up, the plan's minutes with pulse checks, cool-down, in
// half-second quarter-steps that move the rider, redraw the panel and sound a tone.
// Esc ends it at once. Leaves the colours 7 on 0. The observers are told of its start,
// of every quarter-step once shown and of its end; a pulse reading, when given, is asked
// once a quarter-step and a fresh figure shown on the panel.
RideOutcome runWorkout(const TrainingPlan& plan, const RiderFrames& frames,
                       std::span<RideObserver* const> observers = {},
                       const PulseReading& pulse = {});
