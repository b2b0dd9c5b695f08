/*
 * Adds up one rider's logged rides into twelve weeks from Monday to Sunday and follows their level
 * through them. progressFigures dates and sorts the rides first, because the running level `known`
 * depends on time order. One pass then fills weeks, counts and level steps; a last pass gives
 * weeks without rides a level and works out the targets. Rides before the first week add nothing
 * but the level they left.
 */
#include "progress/progress_figures.h"
#include "ride_log/start_time.h"
#include "rules/day_number.h"
#include "rules/later_date.h"
#include <algorithm>
#include <cstdio>

namespace rideo {

namespace {
constexpr int DaysShown = ProgressFigures::Weeks * 7;
constexpr double WeekMinutes = 7 * 24 * 60;

// Day 1 of the count, 01-01-1980, was a Tuesday.
int daysSinceMonday(DayNumber day) {
  return day % 7;
}

// Points into the caller's rides, so it must not outlive them.
struct DatedRide {
  DayNumber day;
  const LoggedRide* ride;
};

// Without a level logged after the ride, the ride counts as having left it unchanged.
int levelAfter(const LoggedRide& ride) {
  return ride.levelAfter.value_or(ride.level);
}
} // namespace

std::string rideDate(const LoggedRide& ride) {
  const std::optional<LoggedStart> start = StartTime::parse(ride.started);
  if (!start)
    return {};
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", start->month, start->day, start->year);
  // A date that dayNumber does not count above zero is treated like a start that cannot be parsed.
  return dayNumber(date) > 0 ? std::string(date) : std::string{};
}

int weeklyTargetMinutes(const LevelTable& levels, int level) {
  // Tested before the cast to 16 bits, which could bring a wild value back into range: 65540 would
  // become 4.
  if (level < 0 || level > 12)
    return 0;
  const TrainingPlan plan = levels.planFor(static_cast<std::int16_t>(level));
  return plan.perWeek * plan.minutes;
}

ProgressFigures progressFigures(const std::vector<LoggedRide>& rides, std::string_view today,
                                const LevelTable& levels) {
  ProgressFigures figures;
  const DayNumber todayNumber = dayNumber(today);
  const DayNumber lastMonday = todayNumber - daysSinceMonday(todayNumber);
  const DayNumber firstMonday = lastMonday - 7 * (ProgressFigures::Weeks - 1);
  figures.today = todayNumber - firstMonday;
  figures.firstDay = laterDate(today, firstMonday - todayNumber);
  figures.lastDay = laterDate(today, lastMonday + 6 - todayNumber);
  for (int w = 0; w < ProgressFigures::Weeks; ++w)
    figures.weeks[w].monday = laterDate(figures.firstDay, 7 * w);

  std::vector<DatedRide> dated;
  for (const LoggedRide& ride : rides) {
    const DayNumber day = dayNumber(rideDate(ride));
    if (day > 0 && day <= todayNumber)
      dated.push_back({day, &ride});
  }
  // The start texts of one day sort in time; the id keeps rides of one second in order.
  std::stable_sort(dated.begin(), dated.end(), [](const DatedRide& a, const DatedRide& b) {
    if (a.day != b.day)
      return a.day < b.day;
    if (a.ride->started != b.ride->started)
      return a.ride->started < b.ride->started;
    return a.ride->id < b.ride->id;
  });

  std::optional<int> known; // the level after the latest ride so far
  for (const DatedRide& d : dated) {
    const LoggedRide& ride = *d.ride;
    if (d.day < firstMonday) {
      known = levelAfter(ride);
      continue;
    }
    // No steps yet means this is the first ride inside the twelve weeks, so `known` still holds
    // the level from before them. Without that test, a later ride would pass off the level of an
    // earlier one as the start.
    if (!figures.levelAtStart && figures.levelSteps.empty())
      figures.levelAtStart = known;
    // Earlier rides were passed over above and later ones than today left out, so the index runs
    // from 0 to 11.
    ProgressWeek& week = figures.weeks[(d.day - firstMonday) / 7];
    // Must come before the count goes up: zero rides marks the week's first, whose starting level
    // the week keeps.
    if (week.rides == 0)
      week.level = ride.level;
    ++week.rides;
    // Another tool may log any seconds: none that are no number or below zero, and no more
    // than a week has in a ride or a week.
    const double seconds = ride.seconds > 0 ? std::min(ride.seconds, WeekMinutes * 60) : 0;
    week.minutes = std::min(week.minutes + seconds / 60, WeekMinutes);
    ++figures.rides;
    if (ride.outcome == LoggedOutcome::Completed)
      ++figures.completed;
    else if (ride.outcome == LoggedOutcome::Stopped)
      ++figures.stopped;
    else
      ++figures.interrupted;
    figures.levelSteps.push_back({d.day - firstMonday, ride.level, levelAfter(ride)});
    known = levelAfter(ride);
  }
  // With no ride in the twelve weeks the loop did not set this, so the last earlier level is
  // taken.
  if (figures.levelSteps.empty())
    figures.levelAtStart = known;
  for (const ProgressWeek& week : figures.weeks)
    figures.hours += week.minutes / 60;

  // A week without a ride keeps the level the ride before it left.
  std::optional<int> carried = figures.levelAtStart;
  std::size_t step = 0;
  for (int w = 0; w < ProgressFigures::Weeks; ++w) {
    ProgressWeek& week = figures.weeks[w];
    // Read before this week's steps are taken in below. If a ride in week 0 goes from level 3 to
    // 4, week 0 keeps 3 and an empty week 1 gets 4.
    if (!week.level)
      week.level = carried;
    // Day 6 still belongs to week 0, day 7 to week 1. `step` carries on from week to week, which
    // works because the steps are in day order.
    while (step < figures.levelSteps.size() && figures.levelSteps[step].day < 7 * (w + 1))
      carried = figures.levelSteps[step++].level;
    if (week.level)
      week.targetMinutes = weeklyTargetMinutes(levels, *week.level);
    // A week without a target cannot be met, however long the rides.
    week.met = week.targetMinutes > 0 && week.minutes >= week.targetMinutes;
  }
  static_assert(DaysShown == 84);
  return figures;
}
} // namespace rideo
