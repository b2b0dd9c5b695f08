#pragma once
#include "app/level_table.h"
#include "users/user_profile.h"
#include <string>

// The rider's data and plan in two columns, then the menu; gives the letter typed:
// one of C, E, S, X in either case. Prints in the colours and viewport set by the caller.
std::string showSummaryMenu(const UserProfile& profile, const TrainingPlan& plan);
