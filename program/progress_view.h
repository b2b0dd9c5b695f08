#pragma once
#include "program/ride_log_reading.h"
#include "progress/load_figures.h"
#include "progress/progress_page.h"
#include <string>

namespace rideo {

// The page of `slot` (0: the rider of the last logged ride) by `today` (MM-DD-YYYY), from the
// log as readRideLog reads it for that slot; a `name` given (code page 437) wins over the one
// the log holds.
ProgressPage progressPage(const LogRead& log, int slot, const std::string& name,
                          const std::string& today);

// The page's second view, of the same rider by the same day, from the loads as readRiderLoads
// reads them.
LoadPage loadPage(const LoadRead& loads, const ProgressPage& page, const std::string& today);
} // namespace rideo
