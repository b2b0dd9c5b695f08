#pragma once
#include "ride_log/logged_ride.h"
#include <string>
#include <vector>

// The rides of the log file, or why they cannot be had.
struct LogRead {
  std::vector<LoggedRide> rides;
  std::string error; // empty when read; a missing log is read, and empty
};
LogRead readRideLog(const std::string& file);
