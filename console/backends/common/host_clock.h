#pragma once
#include "console/backend/time_types.h"

// The machine's own clocks, for the real backends.
namespace HostClock {
Nanos monotonicNow();
LocalDateTime localNow();
} // namespace HostClock
