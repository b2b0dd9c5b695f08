/*
 * Converts a ride's start between calendar fields and one ISO 8601 text. The writer formats the
 * fields as given, without checking them. The reader checks the length first, then digits and
 * separators, then the calendar, and computes the instant last. The length has to come first
 * because fixedDigits indexes the text without a bounds check of its own.
 */
#include "ride_log/start_time.h"
#include "rules/fixed_digits.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace rideo {

namespace StartTime {
std::string isoText(const LocalDateTime& local, int offsetMinutes) {
  // The sign is printed on its own, so hours and minutes come from the absolute value: -90 becomes
  // '-', 01 and 30.
  const int east = std::abs(offsetMinutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", local.year,
                local.month, local.day, local.hour, local.minute, local.second,
                offsetMinutes < 0 ? '-' : '+', east / 60, east % 60);
  return text;
}

std::optional<LoggedStart> parse(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS, then Z or ±HH:MM
  if (text.size() != 20 && text.size() != 25)
    return std::nullopt;
  LoggedStart start;
  if (!fixedDigits(text, 0, 4, start.year) || text[4] != '-' ||
      !fixedDigits(text, 5, 2, start.month) || text[7] != '-' ||
      !fixedDigits(text, 8, 2, start.day) || text[10] != 'T' ||
      !fixedDigits(text, 11, 2, start.hour) || text[13] != ':' ||
      !fixedDigits(text, 14, 2, start.minute) || text[16] != ':' ||
      !fixedDigits(text, 17, 2, start.second))
    return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{year{start.year}, month{unsigned(start.month)},
                            day{unsigned(start.day)}};
  if (!date.ok() || start.hour > 23 || start.minute > 59 || start.second > 59)
    return std::nullopt;
  if (text.size() == 20) {
    if (text[19] != 'Z')
      return std::nullopt;
  } else {
    int hours = 0, minutes = 0;
    if ((text[19] != '+' && text[19] != '-') || !fixedDigits(text, 20, 2, hours) ||
        text[22] != ':' || !fixedDigits(text, 23, 2, minutes) || hours > 23 || minutes > 59)
      return std::nullopt;
    // The sign covers hours and minutes together: -05:30 gives -19800.
    start.offsetSeconds = (text[19] == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
  }
  // The fields are local time, so the offset is taken off to reach the instant: 18:30:05+01:00 is
  // 17:30:05 UTC.
  const std::int64_t local = std::int64_t{sys_days{date}.time_since_epoch().count()} * 86400 +
                             start.hour * 3600 + start.minute * 60 + start.second;
  start.unixSeconds = local - start.offsetSeconds;
  return start;
}
} // namespace StartTime
} // namespace rideo
