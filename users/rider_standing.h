#pragma once
#include "profile/user_profile.h"
#include "profile/user_record.h"
#include "rules/level_table.h"
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace rideo {

// Where one rider stands by a given day, and what the next rides will do. Texts are
// safe to show: trailing padding gone, zero bytes as blanks, control bytes as '?',
// the PC's characters above 127 as their Unicode equivalents (UTF-8).
struct RiderStanding {
  int slot = 0;
  std::string name;
  int age = 0;
  int level = 0;            // as stored
  int levelAtNextStart = 0; // after the decay the program applies when it loads the rider
  TrainingPlan plan;        // of levelAtNextStart, the plan the next ride is ridden at
  int metersPerRide = 0;    // the whole ride at the plan's speed, warm-up and cool-down included
  std::string startDate;
  std::array<std::string, 4> rideDates; // [0] the most recent
  std::optional<int> daysSinceLastRide; // none when either date is no date
  // The last day on which the program still shows levelAtNextStart; none when the
  // level cannot drop by waiting (level 1 or below, already dropped, or no count of days).
  std::optional<std::string> keepLevelUntil;
  bool rideTodayRaisesLevel = false;
  // The fewest rides, one a day from today, after which the level is above levelAtNextStart;
  // none when the rule never raises it.
  std::optional<int> ridesToRaiseLevel;
  // Fitness and fatigue by today from the loads of the rider's rides in the ride log, and form,
  // fitness less fatigue; none without a ride whose load could be worked out.
  struct Training {
    double fitness = 0, fatigue = 0, form = 0;
  };
  std::optional<Training> training;
  // The record holds what the program never writes: a control byte in a text, a level
  // outside 0 to 12, or a date field that is neither blank nor a calendar date MM-DD-YYYY.
  bool damaged = false;
};

// A slot holds a rider unless every byte of its record is 0 or a space: the state of a
// slot never written, or one below a written slot.
bool holdsRider(const UserRecord& record);

// `today` is MM-DD-YYYY.
RiderStanding riderStanding(const UserProfile& profile, const LevelTable& levels,
                            std::string_view today);

// The longest run of daily rides the search for a rise tries; more than any level asks.
inline constexpr int RideSearchBound = 8;
} // namespace rideo
