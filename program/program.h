#pragma once
#include "console/backend/backend.h"
#include "program/ride_watchers.h"

namespace rideo {

// The whole program on one backend: start-up, the main loop, and its end, with whatever
// watches its rides. Gives the exit status.
int runProgram(Backend& backend, RideWatchers watchers = {});
} // namespace rideo
