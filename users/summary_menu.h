#pragma once
#include "profile/user_profile.h"
#include "rules/level_table.h"

namespace rideo {

// The menu's letters C, E, S and X.
enum class MenuChoice { Change, Edit, Start, Exit };

// The rider's data and plan in two columns, then the menu; gives the choice typed as its
// letter in either case. Prints in the colours and viewport set by the caller.
MenuChoice showSummaryMenu(const UserProfile& profile, const TrainingPlan& plan);
} // namespace rideo
