/*
 * Reads the system clocks: monotonic nanoseconds, which setting the date does not disturb, and
 * local calendar time.
 */
#include "console/backends/common/host_clock.h"
#include <ctime>

namespace rideo {

namespace HostClock {
Nanos monotonicNow() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return Nanos{t.tv_sec} * NanosPerSecond + t.tv_nsec;
}

LocalDateTime localNow() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  std::tm local{};
  ::localtime_r(&t.tv_sec, &local);
  // The last two fields are hundredths of a second, 0 to 99, and minutes east of UTC, so UTC+2
  // gives 120.
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int>(t.tv_nsec / 10'000'000),
          static_cast<int>(local.tm_gmtoff / 60)};
}
} // namespace HostClock
} // namespace rideo
