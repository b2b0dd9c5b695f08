#pragma once
#include "app/report_command.h"
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rideo {

// Takes each piece of the history as it is ready; false when it could not be written.
using HistoryPrint = std::function<bool(std::string_view)>;

// The ride log at `path`, oldest ride first, of slot `rider` only when given; read and left
// as it is. No log is an empty history. Each row goes to `print` as soon as it is read, so the
// outcome's output stays empty; a log that fails part of the way has had its rows before.
// Each ride's load is worked out with its rider's heart, estimated from the age in the profile
// file `profileFile` where it is not set.
ReportOutcome historyOfRides(const std::string& path, std::optional<int> rider, ReportFormat format,
                             const HistoryPrint& print, const std::string& profileFile = {});
} // namespace rideo
