#pragma once
#include "app/report_command.h"
#include <optional>
#include <string>

namespace rideo {

// rideometrics --export-fit: every ride of the log at `logPath` (of slot `rider` only when
// given) as a FIT file in `folder`; `allRides` (--all) asks for the rides shorter than a
// minute too. The output lists the paths written, one a line; the notes are the rides left
// out, for standard error. No log or no ride writes nothing, not even the folder.
struct ExportOutcome {
  int status = 0;
  std::string output, notes, error;
};
ExportOutcome exportRidesAsFit(const std::string& logPath, std::optional<int> rider,
                               const std::string& folder, bool allRides = false);
} // namespace rideo
