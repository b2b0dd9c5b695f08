/*
 * Adds days to a date written as month-day-year, 10 characters with dashes; anything else, or a
 * day the calendar lacks, gives an empty string.
 */
#include "app/later_date.h"
#include <chrono>
#include <cstdio>

namespace {
// The caller makes sure that from + count stays within text.
bool digitsAt(std::string_view text, std::size_t from, std::size_t count, int& value) {
  value = 0;
  for (std::size_t at = from; at < from + count; ++at) {
    if (text[at] < '0' || text[at] > '9')
      return false;
    value = value * 10 + (text[at] - '0');
  }
  return true;
}
} // namespace

std::string laterDate(std::string_view date, int days) {
  int month = 0, day = 0, year = 0;
  if (date.size() != 10 || date[2] != '-' || date[5] != '-' || !digitsAt(date, 0, 2, month) ||
      !digitsAt(date, 3, 2, day) || !digitsAt(date, 6, 4, year))
    return {};
  using namespace std::chrono;
  const year_month_day given{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                             std::chrono::day{unsigned(day)}};
  if (!given.ok())
    return {};
  // Counting in sys_days carries over months and leap years: 12-31-2023 and 1 day give 01-01-2024.
  const year_month_day later{sys_days{given} + std::chrono::days{days}};
  char text[32];
  std::snprintf(text, sizeof text, "%02u-%02u-%04d", unsigned(later.month()), unsigned(later.day()),
                int(later.year()));
  return text;
}
