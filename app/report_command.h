#pragma once
#include "users/rider_report.h"
#include <string>
#include <string_view>

struct ReportOutcome {
  int status = 0;
  std::string output; // for standard output
  std::string error;  // one line for standard error, without the program's name
};

// The rider report on the profile file at `path`, read and left as it is.
ReportOutcome reportOnRiders(const std::string& path, ReportFormat format, std::string_view today);
