#include "app/history_command.h"
#include "ride_log/ride_history.h"
#include "ride_log/ride_log_error.h"
#include "ride_log/ride_log_reader.h"
#include <algorithm>

ReportOutcome historyOfRides(const std::string& path, std::optional<int> rider,
                             ReportFormat format) {
  std::vector<LoggedRide> rides;
  try {
    rides = RideLogReader::readRides(path);
  } catch (const RideLogError& error) {
    return {1, "", "cannot read the ride log '" + path + "': " + error.reason};
  }
  if (rider)
    std::erase_if(rides, [&](const LoggedRide& ride) { return ride.slot != *rider; });
  const HistoryForm form = format == ReportFormat::Json  ? HistoryForm::Json
                           : format == ReportFormat::Csv ? HistoryForm::Csv
                                                         : HistoryForm::Table;
  return {0, rideHistory(rides, form), ""};
}
