#pragma once
#include <string>

namespace HostClock {
// The machine's local date as MM-DD-YYYY, as the clock service gives it.
std::string todayText();
} // namespace HostClock
