#pragma once
#include "ride_log/logged_ride.h"
#include <string>
#include <vector>

namespace rideo {

// Which rider's rides the page shows.
namespace ProgressRider {
// The slot of the ride logged last of those of slot 1 to 7; 0 when there is none.
int lastRidden(const std::vector<LoggedRide>& rides);
std::vector<LoggedRide> ridesOf(const std::vector<LoggedRide>& rides, int slot);
// The name of the slot's rider as its latest ride has it, in code page 437 (a character the
// PC has not is '?'); empty when the slot has no ride.
std::string loggedName(const std::vector<LoggedRide>& rides, int slot);
} // namespace ProgressRider
} // namespace rideo
