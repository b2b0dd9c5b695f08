#pragma once
#include <string_view>

// The phases as the log's `phase` column names them, in the order a ride goes through
// them (RidePhase's).
namespace LoggedPhase {
inline constexpr const char* Names[] = {"warm-up", "workout", "cool-down"};
// How many phases a ride logged as `name` entered: 1 for the warm-up to 3 for the
// cool-down; 0 for a name the log does not use.
int reached(std::string_view name);
} // namespace LoggedPhase
