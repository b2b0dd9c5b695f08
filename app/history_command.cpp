/*
 * Reads the whole ride log, drops the rides of other slots when one is asked for, and has
 * rideHistory write the rest in the chosen form.
 */
#include "app/history_command.h"
#include "app/ride_log_reading.h"
#include "ride_log/ride_history.h"
#include <algorithm>

ReportOutcome historyOfRides(const std::string& path, std::optional<int> rider,
                             ReportFormat format) {
  LogRead log = readRideLog(path);
  if (!log.error.empty())
    return {1, "", "cannot read the ride log '" + path + "': " + log.error};
  // A slot without rides leaves an empty list, which is still formatted and ends with status 0.
  if (rider)
    std::erase_if(log.rides, [&](const LoggedRide& ride) { return ride.slot != *rider; });
  const HistoryForm form = format == ReportFormat::Json  ? HistoryForm::Json
                           : format == ReportFormat::Csv ? HistoryForm::Csv
                                                         : HistoryForm::Table;
  return {0, rideHistory(log.rides, form), ""};
}
