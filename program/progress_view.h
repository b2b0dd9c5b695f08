#pragma once
#include "program/ride_log_reading.h"
#include "progress/progress_page.h"
#include <string>

// The page of `slot` (0: the rider of the last logged ride) by `today` (MM-DD-YYYY), from the
// log as readRideLog reads it for that slot; a `name` given (code page 437) wins over the one
// the log holds.
ProgressPage progressPage(const LogRead& log, int slot, const std::string& name,
                          const std::string& today);
