#pragma once
#include "console/backend/time_types.h"
#include <cstdint>
#include <string>

namespace rideo {

namespace Clock {
// Seconds since local midnight, to the hundredth.
float seconds();
// Today's local date as MM-DD-YYYY.
std::string today();
// A local date as MM-DD-YYYY, the one form every date of the program takes.
std::string dateText(const LocalDateTime& time);
// Pauses 18 x s + round(s / 5) clock ticks, or until a key is pressed (the key stays
// in the buffer). 0, negative and 131072 or more wait for a key alone.
void sleep(std::int32_t seconds);

// The local date and time with its UTC offset, and the program's monotonic clock.
LocalDateTime now();
Nanos monotonicNow();

// A point on the monotonic clock, for waits that must last their interval across midnight.
struct Deadline {
  Nanos at = 0;
};
Deadline after(double seconds);
bool reached(Deadline deadline);
} // namespace Clock
} // namespace rideo
