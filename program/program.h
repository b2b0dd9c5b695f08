#pragma once
#include "console/backend/backend.h"
#include "program/pairing_page.h"
#include "program/ride_watchers.h"
#include <functional>

namespace rideo {

// How phones pair now, with a new one-time link each time it is asked; none without the
// web front end.
using PhonePairing = std::function<PairingPage()>;

// The whole program on one backend: start-up, the main loop, and its end, with whatever
// watches its rides and, when phones may pair, their page behind F3. Gives the exit status.
int runProgram(Backend& backend, RideWatchers watchers = {}, PhonePairing pairing = {});
} // namespace rideo
