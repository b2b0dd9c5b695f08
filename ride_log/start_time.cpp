#include "ride_log/start_time.h"
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace StartTime {
// The clock gives the local time without its offset yet: the machine's zone gives the
// offset it had at that moment.
int utcOffsetMinutes(const LocalDateTime& local) {
  std::tm moment{};
  moment.tm_year = local.year - 1900;
  moment.tm_mon = local.month - 1;
  moment.tm_mday = local.day;
  moment.tm_hour = local.hour;
  moment.tm_min = local.minute;
  moment.tm_sec = local.second;
  moment.tm_isdst = -1;
  if (std::mktime(&moment) == static_cast<std::time_t>(-1))
    return 0;
  return static_cast<int>(moment.tm_gmtoff / 60);
}

std::string isoText(const LocalDateTime& local, int offsetMinutes) {
  const int east = std::abs(offsetMinutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", local.year,
                local.month, local.day, local.hour, local.minute, local.second,
                offsetMinutes < 0 ? '-' : '+', east / 60, east % 60);
  return text;
}
} // namespace StartTime
