#pragma once
#include "profile/user_profile.h"

namespace rideo {

// Asks E (edit) or R (reset) and runs the one chosen. Changes only the profile in memory.
void chooseEditType(UserProfile& profile);
// New name, age and level, each kept unless a valid value is typed.
void editProfile(UserProfile& profile);
// After a warning and a Y: a new name and age, today as start and latest ride, level 1.
void resetProfile(UserProfile& profile);
} // namespace rideo
