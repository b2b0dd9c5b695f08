/*
 * Moves a MM-DD-YYYY date by a number of days: the text is checked, turned into a day count,
 * shifted and written back in the same form.
 */
#include "rules/later_date.h"
#include "rules/fixed_digits.h"
#include <chrono>
#include <cstdio>

namespace rideo {

std::string laterDate(std::string_view date, int days) {
  int month = 0, day = 0, year = 0;
  if (date.size() != 10 || date[2] != '-' || date[5] != '-' || !fixedDigits(date, 0, 2, month) ||
      !fixedDigits(date, 3, 2, day) || !fixedDigits(date, 6, 4, year))
    return {};
  using namespace std::chrono;
  const year_month_day given{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                             std::chrono::day{unsigned(day)}};
  if (!given.ok())
    return {};
  // Adding on the day count carries across months, years and leap days: 12-31-2023 plus 60 is
  // 02-29-2024.
  const year_month_day later{sys_days{given} + std::chrono::days{days}};
  char text[32];
  std::snprintf(text, sizeof text, "%02u-%02u-%04d", unsigned(later.month()), unsigned(later.day()),
                int(later.year()));
  return text;
}
} // namespace rideo
