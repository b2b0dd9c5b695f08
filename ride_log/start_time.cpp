/*
 * Formats a local time and its UTC offset in minutes as one text.
 */
#include "ride_log/start_time.h"
#include <cstdio>
#include <cstdlib>

namespace StartTime {
std::string isoText(const LocalDateTime& local, int offsetMinutes) {
  // The sign is printed apart, so hours and minutes come from the absolute value: -210 gives
  // -03:30.
  const int east = std::abs(offsetMinutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", local.year,
                local.month, local.day, local.hour, local.minute, local.second,
                offsetMinutes < 0 ? '-' : '+', east / 60, east % 60);
  return text;
}
} // namespace StartTime
