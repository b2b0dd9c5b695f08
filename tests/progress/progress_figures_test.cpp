#include "progress/progress_figures.h"
#include "progress/progress_rider.h"
#include "rules/later_date.h"
#include "tests/progress/ride_fixtures.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace rideo;

namespace {
LevelTable levels() {
  LevelTable table;
  table.load();
  return table;
}

// The start of a ride `day` days after Monday 10-05-2026, the first of the twelve weeks to
// 12-27-2026.
std::string laterIso(int day) {
  const std::string date = laterDate("10-05-2026", day); // MM-DD-YYYY
  return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2) + "T08:00:00+01:00";
}

TEST(ProgressFigures, WeeksRunMondayToSundayWithTodaysWeekLast) {
  // Today is Wednesday 12-23-2026: the weeks run from Monday 10-05 to Sunday 12-27.
  struct Case {
    const char* started;
    int week; // -1: not shown
  };
  const Case cases[] = {
      {"2026-10-04T23:59:59+02:00", -1}, // the Sunday before the first week
      {"2026-10-05T00:00:00+02:00", 0},
      {"2026-12-20T23:30:00+01:00", 10},
      {"2026-12-21T00:10:00+01:00", 11},
      {"2026-12-23T21:00:00+01:00", 11},
      {"2026-12-24T08:00:00+01:00", -1}, // after today
      {"not a date", -1},
  };
  for (const Case& c : cases) {
    const auto f = progressFigures({loggedRide(1, 1, c.started, 4, 600, "completed", 4)},
                                   "12-23-2026", levels());
    int found = -1;
    for (int w = 0; w < ProgressFigures::Weeks; ++w)
      if (f.weeks[w].rides > 0)
        found = w;
    EXPECT_EQ(found, c.week) << c.started;
    EXPECT_EQ(f.rides, c.week >= 0 ? 1 : 0) << c.started;
  }
  const auto f = progressFigures({}, "12-23-2026", levels());
  EXPECT_EQ(f.firstDay, "10-05-2026");
  EXPECT_EQ(f.lastDay, "12-27-2026");
  EXPECT_EQ(f.weeks[11].monday, "12-21-2026");
  EXPECT_EQ(f.today, 79);
  EXPECT_FALSE(f.levelAtStart);
  // On a Monday that Monday's week is the last; on a Sunday, the week ending that day.
  EXPECT_EQ(progressFigures({}, "12-21-2026", levels()).lastDay, "12-27-2026");
  EXPECT_EQ(progressFigures({}, "12-20-2026", levels()).lastDay, "12-20-2026");
}

TEST(ProgressFigures, MinutesTargetsLevelsAndTotals) {
  std::vector<LoggedRide> rides = sixWeeksOfRides();
  // Another rider's ride and a ride long before stay out; the old one gives the start level.
  rides.push_back(loggedRide(13, 3, "2026-12-22T10:00:00+01:00", 5, 3000, "completed", 5));
  rides.push_back(loggedRide(0, 2, "2026-09-01T10:00:00+02:00", 1, 840, "completed", 1));
  const auto f = progressFigures(ProgressRider::ridesOf(rides, 2), "12-23-2026", levels());

  struct Week {
    int index;
    double minutes;
    std::optional<int> level;
    int target;
    bool met;
  };
  const Week weeks[] = {
      {5, 0, 1, 18, false},          // before the first ride here: the level of the old one
      {6, 42, 1, 18, true},          // three 14-minute rides at level 1 (3 x 6 minutes)
      {7, 21, 2, 24, false},         // one ride stopped at 5 minutes
      {8, 48, 2, 24, true},          // exactly 2 x 16 + 16
      {9, 500.0 / 60, 3, 30, false}, // an interrupted ride counts the seconds it reached
      {10, 36, 2, 24, true},         // back to 2, as the ride's start level says
      {11, 18, 2, 24, false},
  };
  for (const Week& w : weeks) {
    const ProgressWeek& week = f.weeks[w.index];
    EXPECT_DOUBLE_EQ(week.minutes, w.minutes) << w.index;
    EXPECT_EQ(week.level, w.level) << w.index;
    EXPECT_EQ(week.targetMinutes, w.target) << w.index;
    EXPECT_EQ(week.met, w.met) << w.index;
  }
  EXPECT_EQ(f.levelAtStart, 1);
  ASSERT_EQ(f.levelSteps.size(), 12u);
  EXPECT_EQ(f.levelSteps[2].day, 46); // Friday 11-20
  EXPECT_EQ(f.levelSteps[2].level, 2);
  EXPECT_EQ(f.levelSteps[8].level, 3); // interrupted: the level it started at
  EXPECT_EQ(f.levelSteps[9].before, 2);
  EXPECT_EQ(f.rides, 12);
  EXPECT_EQ(f.completed, 10);
  EXPECT_EQ(f.stopped, 1);
  EXPECT_EQ(f.interrupted, 1);
  EXPECT_NEAR(f.hours, (3 * 840 + 4 * 960 + 300 + 500 + 3 * 1080) / 3600.0, 1e-9);
  EXPECT_EQ(weeklyTargetMinutes(levels(), 12), 4 * 25);
  EXPECT_EQ(weeklyTargetMinutes(levels(), 13), 0);
}

// Another tool may log any seconds: a ride counts none that are no number or below zero, and
// a week holds no more minutes than it has, and the hours are the weeks'.
TEST(ProgressFigures, SecondsNoRideHasStayWithinTheWeeks) {
  constexpr double Week = 7 * 24 * 60;
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double seconds;
    double minutes;
  } cases[] = {{600, 10},   {-5, 0},       {std::nan(""), 0}, {-inf, 0},
               {1e9, Week}, {1e300, Week}, {inf, Week}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    const auto f = progressFigures(
        {loggedRide(1, 1, "2026-12-21T08:00:00+01:00", 1, c.seconds, "completed", 1),
         loggedRide(2, 1, "2026-12-22T08:00:00+01:00", 1, 600, "completed", 1)},
        "12-23-2026", levels());
    EXPECT_EQ(f.weeks[11].minutes, std::min(c.minutes + 10, Week));
    EXPECT_EQ(f.weeks[11].rides, 2);
    EXPECT_EQ(f.hours, std::min(c.minutes + 10, Week) / 60);
  }
  // A day's ride each day of twelve weeks, and again: every week full, the hours twelve weeks'.
  std::vector<LoggedRide> rides;
  for (int day = 0; day < 84; ++day)
    for (int twice = 0; twice < 2; ++twice)
      rides.push_back(loggedRide(2 * day + twice, 1, laterIso(day), 1, 86400, "completed", 1));
  const auto full = progressFigures(rides, "12-27-2026", levels());
  for (const ProgressWeek& week : full.weeks)
    EXPECT_EQ(week.minutes, Week);
  EXPECT_EQ(full.hours, 12 * Week / 60);
}

TEST(ProgressRider, LastRiddenAndTheLoggedName) {
  std::vector<LoggedRide> rides = sixWeeksOfRides();
  EXPECT_EQ(ProgressRider::lastRidden({}), 0);
  EXPECT_EQ(ProgressRider::lastRidden(rides), 2);
  rides.push_back(loggedRide(40, 5, "2026-01-01T10:00:00+01:00", 1, 1, "stopped", 1));
  rides.back().rider = "J\xC3\xBCrgen \xE2\x82\xAC  "; // ü is in the PC's set, € is not
  EXPECT_EQ(ProgressRider::lastRidden(rides), 5);
  EXPECT_EQ(ProgressRider::loggedName(rides, 5), "J\x81rgen ?");
  EXPECT_EQ(ProgressRider::loggedName(rides, 2), "Anna Lind");
  EXPECT_EQ(ProgressRider::loggedName(rides, 4), "");
}
} // namespace
