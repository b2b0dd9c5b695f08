#pragma once
#include "users/rider_report.h"
#include <string>
#include <string_view>

namespace rideo {

struct ReportOutcome {
  int status = 0;
  std::string output; // for standard output
  std::string error;  // one line for standard error, without the program's name
};

// The rider report on the profile file at `path`, read and left as it is, with each rider's
// fitness, fatigue and form from the ride log at `logPath` (also only read) where it has them; a
// log that cannot be read leaves them out.
ReportOutcome reportOnRiders(const std::string& path, ReportFormat format, std::string_view today,
                             const std::string& logPath = {});
} // namespace rideo
