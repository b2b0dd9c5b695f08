/*
 * Formats the clock service's local date as text.
 */
#include "console/backends/common/host_today.h"
#include "console/backends/common/host_clock.h"
#include <cstdio>

namespace HostClock {
std::string todayText() {
  const LocalDateTime t = localNow();
  char text[16];
  // The remainders bound every field, so the text fits the buffer.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return text;
}
} // namespace HostClock
