#pragma once
#include <cstdint>

namespace rideo {

// Monotonic time in nanoseconds since an arbitrary origin.
using Nanos = std::int64_t;
constexpr Nanos NanosPerSecond = 1'000'000'000;

// The local wall-clock date and time, as the clock services read it.
struct LocalDateTime {
  int year = 1990, month = 8, day = 10;
  int hour = 0, minute = 0, second = 0, hundredth = 0;
  int utcOffsetMinutes = 0; // local time less UTC
};
} // namespace rideo
