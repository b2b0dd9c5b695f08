#include "rules/progression.h"
#include <string>

namespace rideo {

void applyLevelDecay(UserProfile& profile, DayNumber today) {
  const DayNumber sinceLast = today - dayNumber(profile.workoutDates[0]);
  if (sinceLast > 7 && profile.level > 1)
    --profile.level;
}

void recordWorkout(UserProfile& profile, const TrainingPlan& plan, std::string_view today) {
  auto& dates = profile.workoutDates;
  dates[3] = dates[2];
  dates[2] = dates[1];
  dates[1] = dates[0];
  dates[0] = std::string(today);

  // The oldest of the last perWeek rides; a plan of 0 per week compares with no date.
  const std::string_view oldest =
      plan.perWeek >= 1 && plan.perWeek <= 4 ? std::string_view(dates[plan.perWeek - 1]) : "";
  const DayNumber span = dayNumber(dates[0]) - dayNumber(oldest);
  if (span < 8 && profile.level < 12)
    ++profile.level;
}
} // namespace rideo
