#pragma once
#include "progress/progress_page.h"
#include "ride_log/logged_ride.h"
#include <string>
#include <vector>

// The rides of the log file, or why they cannot be had.
struct LogRead {
  std::vector<LoggedRide> rides;
  std::string error; // empty when read; a missing log is read, and empty
};
LogRead readRideLog(const std::string& file);

// The page of `slot` (0: the rider of the last logged ride) by `today` (MM-DD-YYYY); a
// `name` given (code page 437) wins over the one the log holds.
ProgressPage progressPage(const LogRead& log, int slot, const std::string& name,
                          const std::string& today);
