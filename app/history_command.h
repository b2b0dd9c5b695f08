#pragma once
#include "app/report_command.h"
#include <optional>
#include <string>

// The ride log at `path`, oldest ride first, of slot `rider` only when given; read and left
// as it is. No log is an empty history.
ReportOutcome historyOfRides(const std::string& path, std::optional<int> rider,
                             ReportFormat format);
