#pragma once
#include "ride_log/rider_heart.h"
#include "users/rider_standing.h"
#include <map>
#include <optional>
#include <string>

namespace rideo {

// The riders the profile file holds, as the ride log keys them (slot and name as the rides
// have it), for the estimates of their hearts. A file that cannot be read holds none here.
struct ProfileRiders {
  std::map<int, RiderHeart::Key> bySlot;
  std::map<RiderHeart::Key, int> ages;
};
ProfileRiders profileRiders(const std::string& profileFile);
} // namespace rideo
