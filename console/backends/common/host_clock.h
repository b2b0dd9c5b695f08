#pragma once
#include "console/backend/time_types.h"

namespace rideo {

// The machine's own clocks, for the real backends.
namespace HostClock {
Nanos monotonicNow();
LocalDateTime localNow();
} // namespace HostClock
} // namespace rideo
