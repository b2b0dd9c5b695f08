#pragma once
#include "load/ride_load.h"
#include "load/training_load.h"
#include "ride_log/ride_log_schema.h"
#include "ride_log/rider_heart.h"
#include "ride_log/stored_ride.h"
#include <map>
#include <optional>

namespace rideo {

// Each ride's load from the log, worked out when it is shown from the beats and the settings
// of the ride's own rider (by slot and name), so that a change of settings applies to every
// ride.
namespace RiderLoads {
// What the log and the profile know of the riders' hearts: the settings stored, and the ages
// of the riders the profile holds (by slot and name as the rides have it).
struct Hearts {
  std::map<RiderHeart::Key, SetHeart> set;
  std::map<RiderHeart::Key, int> ages;
};
Hearts hearts(const RideLogSchema::ReadableLog& log, std::map<RiderHeart::Key, int> ages);
// The rider's settings, set or estimated; none where there is nothing to estimate from or
// what is stored cannot be used.
std::optional<HeartSettings> heartOf(const Hearts& hearts, const RiderHeart::Key& rider);
// The ride's load; none without a measured beat or usable settings.
std::optional<RideLoad> rideLoad(const RideLogSchema::ReadableLog& log, const Hearts& hearts,
                                 const StoredRide& ride);

// One rider's rides by their local day, each with its load (0 without beats), and whether any
// ride had a load.
struct DailyLoads {
  std::vector<DatedLoad> rides;
  bool measured = false;
};
DailyLoads dailyLoads(const RideLogSchema::ReadableLog& log, const Hearts& hearts,
                      const RiderHeart::Key& rider);
// The local day a ride started on; 0 when its start is no date.
DayNumber rideDay(const StoredValue& started);
} // namespace RiderLoads
} // namespace rideo
