#pragma once
#include "ride_log/logged_ride.h"
#include "ride_log/rider_loads.h"
#include <optional>
#include <string>
#include <vector>

namespace rideo {

// The rides of one rider in the log file, or why they cannot be had.
struct LogRead {
  std::vector<LoggedRide> rides;
  std::string error; // empty when read; a missing log is read, and empty
};
// Those of slot `slot`, or with 0 of the rider of the last ride logged (of slot 1 to 7), oldest
// first; the others' rides are read past and not kept.
LogRead readRideLog(const std::string& file, int slot);

// The loads of one rider's rides and the heart they are worked out with, or why they cannot be
// had: of slot `slot` (0: the rider of the last logged ride), the rider as the slot's latest
// ride names them, their age from the profile file `profileFile`.
struct LoadRead {
  RiderLoads::DailyLoads loads;
  std::optional<HeartSettings> heart;
  std::string error;
};
LoadRead readRiderLoads(const std::string& file, int slot, const std::string& profileFile);
} // namespace rideo
