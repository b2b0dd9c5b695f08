#pragma once
#include "screens/rider_frames.h"
#include <cstdint>

namespace rideo {

// The banners, the course with its posts and minute ticks, and the resting rider (the
// fourth frame) at its start. Leaves the course area as the graphics viewport, the text
// viewport at rows 10 to 25 and the colours 15 on 1.
void drawWorkoutScreen(std::int16_t start, std::int16_t finish, std::int16_t workoutMinutes,
                       const RiderFrames& frames);
} // namespace rideo
