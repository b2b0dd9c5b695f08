#pragma once
#include "ride_log/logged_ride.h"
#include "rules/level_table.h"
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rideo {

// What one rider's last twelve weeks add up to, from the log's rides and today's date.
struct ProgressWeek {
  std::string monday; // MM-DD-YYYY
  double minutes = 0; // ridden, interrupted rides with the seconds they reached; a week's at most
  int rides = 0;
  std::optional<int> level; // in force during the week: at its first ride, else the last known
  int targetMinutes = 0;    // what that level asks for a week; 0 without a level
  bool met = false;         // a target, and at least its minutes ridden
};

// The level after a ride, at that ride's day; the line holds it until the next step.
struct LevelStep {
  int day = 0;    // from the first Monday, 0 to 83
  int before = 0; // at the ride's start
  int level = 0;
};

struct ProgressFigures {
  static constexpr int Weeks = 12;
  std::array<ProgressWeek, Weeks> weeks;
  std::string firstDay, lastDay; // the Monday of the first week, the Sunday of the last
  int today = 0;                 // days from the first Monday
  // The level at the first Monday, when a ride before it tells it.
  std::optional<int> levelAtStart;
  std::vector<LevelStep> levelSteps; // oldest first
  int rides = 0, completed = 0, stopped = 0, interrupted = 0;
  double hours = 0; // the weeks' minutes
};

// A ride's local date as MM-DD-YYYY, from the date part of its start; empty when it has none.
std::string rideDate(const LoggedRide& ride);

// The weekly target of a level: its rides a week times its workout minutes, from the table.
int weeklyTargetMinutes(const LevelTable& levels, int level);

// `rides` are one rider's, in any order; `today` is MM-DD-YYYY (the week holding it comes
// last). Rides after today and rides without a date are left out.
ProgressFigures progressFigures(const std::vector<LoggedRide>& rides, std::string_view today,
                                const LevelTable& levels);
} // namespace rideo
