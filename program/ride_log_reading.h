#pragma once
#include "ride_log/logged_ride.h"
#include <string>
#include <vector>

// The rides of one rider in the log file, or why they cannot be had.
struct LogRead {
  std::vector<LoggedRide> rides;
  std::string error; // empty when read; a missing log is read, and empty
};
// Those of slot `slot`, or with 0 of the rider of the last ride logged (of slot 1 to 7), oldest
// first; the others' rides are read past and not kept.
LogRead readRideLog(const std::string& file, int slot);
