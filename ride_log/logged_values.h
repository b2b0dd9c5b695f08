#pragma once
#include "ride/ride_events.h"
#include "ride_log/logged_ride.h"
#include <optional>
#include <string_view>

namespace rideo {

// The words the log's `phase` and `outcome` columns hold for the ride's typed values: the
// one place each way between them.
namespace LoggedValues {
// "warm-up", "workout" or "cool-down".
const char* text(RidePhase phase);
// "completed", "stopped" or "interrupted".
const char* text(LoggedOutcome outcome);
// Nothing for a word the log does not use (another tool's row).
std::optional<RidePhase> phaseOf(std::string_view text);
std::optional<LoggedOutcome> outcomeOf(std::string_view text);
} // namespace LoggedValues
} // namespace rideo
