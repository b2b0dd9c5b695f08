/*
 * Parses a fixed-width timestamp into its local fields and the instant they name. The length is
 * checked first, so the fixed positions read later lie inside the text; then come the digits and
 * separators, the calendar ranges and the offset. Only a text that passes them all is converted to
 * seconds.
 */
#include "fit_export/ride_start.h"

namespace {
// The caller must make sure that at + count lies within the text; signs and spaces are refused
// like any other non-digit.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool leapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
std::int64_t daysFromCivil(int year, int month, int day) {
  const int y = month <= 2 ? year - 1 : year;
  // Division rounds towards zero, so the 399 makes a negative year round down: January of year 0
  // has y = -1, giving era -1 and yearOfEra 399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  // Counts from 1 March, which puts the leap day last in the year: 1 March is 0, 1 April 31, 1
  // January 306.
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}
} // namespace

std::optional<RideStart> parseRideStart(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS, then Z or ±HH:MM
  if (text.size() != 20 && text.size() != 25)
    return std::nullopt;
  RideStart start;
  if (!digits(text, 0, 4, start.year) || text[4] != '-' || !digits(text, 5, 2, start.month) ||
      text[7] != '-' || !digits(text, 8, 2, start.day) || text[10] != 'T' ||
      !digits(text, 11, 2, start.hour) || text[13] != ':' || !digits(text, 14, 2, start.minute) ||
      text[16] != ':' || !digits(text, 17, 2, start.second))
    return std::nullopt;
  // The month is tested before daysInMonth, which uses it as an array index.
  if (start.month < 1 || start.month > 12 || start.day < 1 ||
      start.day > daysInMonth(start.year, start.month) || start.hour > 23 || start.minute > 59 ||
      start.second > 59)
    return std::nullopt;
  if (text.size() == 20) {
    if (text[19] != 'Z')
      return std::nullopt;
  } else {
    int hours = 0, minutes = 0;
    if ((text[19] != '+' && text[19] != '-') || !digits(text, 20, 2, hours) || text[22] != ':' ||
        !digits(text, 23, 2, minutes) || hours > 23 || minutes > 59)
      return std::nullopt;
    start.offsetSeconds = (text[19] == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
  }
  const std::int64_t local = daysFromCivil(start.year, start.month, start.day) * 86400 +
                             start.hour * 3600 + start.minute * 60 + start.second;
  // Local time is ahead of UTC by the offset: 18:30:05+01:00 less 3600 seconds is 17:30:05 UTC.
  start.unixSeconds = local - start.offsetSeconds;
  return start;
}
