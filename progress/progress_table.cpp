/*
 * Writes the progress figures as aligned text, one row a week, turning code page 437 into UTF-8 on
 * the way. The heading and the weeks go through the same row format, which keeps the columns in
 * line.
 */
#include "progress/progress_table.h"
#include "console/glyphs/cp437.h"
#include <cmath>
#include <cstdio>
#include <optional>

namespace rideo {

namespace {
// MM-DD-YYYY as YYYY-MM-DD.
std::string isoDate(const std::string& date) {
  // A text of another length is passed on as it is, so the cuts below stay inside the string:
  // 12-24-2026 becomes 2026-12-24.
  if (date.size() != 10)
    return date;
  return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
}

std::string utf8(const std::string& cp437) {
  std::string out;
  for (char c : cp437)
    out += Cp437::utf8(static_cast<std::uint8_t>(c));
  return out;
}

std::string row(const std::string& week, const std::string& minutes, const std::string& target,
                const std::string& met, const std::string& level) {
  char line[96];
  std::snprintf(line, sizeof line, "%-10s  %7s  %6s  %-3s  %5s\n", week.c_str(), minutes.c_str(),
                target.c_str(), met.c_str(), level.c_str());
  return line;
}

std::string orDash(const std::optional<int>& value) {
  return value ? std::to_string(*value) : "-";
}
} // namespace

std::string progressTable(const ProgressPage& page) {
  const ProgressFigures& figures = page.figures;
  std::string out = page.name.empty() ? "PROGRESS\n" : "PROGRESS OF " + utf8(page.name) + "\n";
  out += row("Week", "Minutes", "Target", "Met", "Level");
  // The level the step line shows at each week's end.
  std::optional<int> level = figures.levelAtStart;
  // Runs on across the weeks and never goes back, so the level steps must come in order of day.
  std::size_t step = 0;
  for (int w = 0; w < ProgressFigures::Weeks; ++w) {
    const ProgressWeek& week = figures.weeks[w];
    // Week 0 takes the steps of days 0 to 6; one on day 7 first shows in the next row. With
    // several in a week the last one stands.
    while (step < figures.levelSteps.size() && figures.levelSteps[step].day < 7 * (w + 1))
      level = figures.levelSteps[step++].level;
    // Rounded down, so 59.9 minutes reads 59 and not a full hour.
    const int minutes = static_cast<int>(std::floor(week.minutes));
    out += row(isoDate(week.monday), std::to_string(minutes),
               week.targetMinutes > 0 ? std::to_string(week.targetMinutes) : "-",
               week.met ? "yes" : "no", orDash(level));
  }
  out += "--png FILE makes the picture of this page.\n";
  return out;
}
} // namespace rideo
