#pragma once
#include "app/level_table.h"
#include "screens/rider_frames.h"

// One workout of the plan: warm-up, the plan's minutes with pulse checks, cool-down, in
// half-second quarter-steps that move the rider, redraw the panel and sound a tone.
// Esc ends it at once. Leaves the colours 7 on 0.
void runWorkout(const TrainingPlan& plan, const RiderFrames& frames);
