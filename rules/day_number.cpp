/*
 * Turns a MM-DD-YYYY text into a day count: it splits the text at the first two dashes, reads each
 * field leniently, checks the date, then adds up whole years, whole months and the day. Each
 * rejection returns 0, which no valid date yields, since 01-01-1980 is already 1.
 */
#include "rules/day_number.h"
#include <cstdint>
#include <limits>
#include <optional>

namespace rideo {

namespace {
// Leading spaces skipped, an optional sign, then the digits; whatever follows is ignored.
// Nothing when the value does not fit the integer of the field.
template <typename Int> std::optional<Int> leadingNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ')
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  // A field without digits reads as 0. An empty month or day is then refused by the range checks,
  // and an empty year becomes 1900 and falls before 1980.
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    // Tested after each digit so that a long run of digits cannot overflow the 64-bit value. One
    // past the maximum is let through because a minus sign may still make it fit: 32768 is too
    // large for 16 bits, -32768 is not.
    if (value > std::numeric_limits<Int>::max() + std::int64_t{1})
      return std::nullopt;
  }
  if (negative)
    value = -value;
  if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
    return std::nullopt;
  return static_cast<Int>(value);
}

bool isLeapYear(std::int32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int monthLength(std::int32_t year, int month) {
  static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// Days before 1 January of the year, counted from 1 January 1980.
std::int32_t daysBeforeYear(std::int32_t year) {
  // Counts the leap years before y: 479 for 1980 and 480 for 1981, so 1981 starts 365 + 1 days on.
  auto leapDaysBefore = [](std::int32_t y) { return (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400; };
  return (year - 1980) * 365 + leapDaysBefore(year) - leapDaysBefore(1980);
}
} // namespace

DayNumber dayNumber(std::string_view text) {
  const auto firstDash = text.find('-');
  if (firstDash == std::string_view::npos)
    return 0;
  const auto secondDash = text.find('-', firstDash + 1);
  if (secondDash == std::string_view::npos)
    return 0;
  const auto month = leadingNumber<std::int16_t>(text.substr(0, firstDash));
  const auto day =
      leadingNumber<std::int16_t>(text.substr(firstDash + 1, secondDash - firstDash - 1));
  auto year = leadingNumber<std::int32_t>(text.substr(secondDash + 1));
  if (!month || !day || !year)
    return 0;
  if (*year >= 0 && *year < 100)
    *year += 1900;
  if (*year < 1980 || *year > 9999 || *month < 1 || *month > 12)
    return 0;
  if (*day < 1 || *day > monthLength(*year, *month))
    return 0;
  DayNumber days = daysBeforeYear(*year);
  for (int m = 1; m < *month; ++m)
    days += monthLength(*year, m);
  return days + *day;
}
} // namespace rideo
