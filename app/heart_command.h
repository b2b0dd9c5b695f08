#pragma once
#include "app/report_command.h"
#include "load/heart_settings.h"
#include <optional>
#include <string>

namespace rideo {

// rideometrics --heart: one rider's heart settings shown, or those given set and then shown.
struct HeartRequest {
  std::string logFile, profileFile;
  std::optional<int> rider; // none: the rider of the last logged ride
  SetHeart set;             // nothing: only shown
};

// A value out of its range, or out of order with the others as they stand, is status 2 with
// the reason, and nothing is written: the log is opened for writing only to set values that
// are taken, and only shown it is read and left byte for byte.
ReportOutcome heartCommand(const HeartRequest& request);
} // namespace rideo
