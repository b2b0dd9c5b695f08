#pragma once
#include "profile/user_profile.h"
#include "rules/day_number.h"
#include "rules/level_table.h"
#include <string_view>

namespace rideo {

// More than a week since the last ride costs one level (never below 1).
void applyLevelDecay(UserProfile& profile, DayNumber today);

// Today becomes the latest ride; the level rises when the level's weekly
// frequency was kept. `plan` is that of the level the ride was ridden at.
void recordWorkout(UserProfile& profile, const TrainingPlan& plan, std::string_view today);
} // namespace rideo
