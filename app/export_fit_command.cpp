#include "app/export_fit_command.h"
#include "app/command_line.h"
#include "fit_export/fit_export.h"
#include "ride_log/ride_log_error.h"
#include "ride_log/ride_log_reader.h"
#include "rules/printable_text.h"
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace rideo {

namespace {
// The export's notes name what the log holds: shown safely, each as the program's line.
std::string toldLines(const std::string& notes) {
  std::string told;
  for (std::size_t at = 0; at < notes.size();) {
    const std::size_t end = std::min(notes.find('\n', at), notes.size());
    told += "rideometrics: " + printableText(notes.substr(at, end - at)) + "\n";
    at = end + 1;
  }
  return told;
}
} // namespace

ExportOutcome exportRidesAsFit(const std::string& logPath, std::optional<int> rider,
                               const std::string& folder, bool allRides) {
  ExportOutcome outcome;
  std::string notes;
  try {
    // Opened once, for the rides and for all their heart rates.
    const RideLogSchema::ReadableLog opened = RideLogSchema::openForReading(logPath);
    // Only the rides asked for are kept.
    std::vector<LoggedRide> rides;
    RideLogReader::forEachRow(opened, [&](const StoredRide& row) {
      if (!rider || storedInteger(row.slot) == *rider)
        rides.push_back(loggedRide(row));
    });
    const auto heartRate = [&](std::int64_t ride) {
      return RideLogReader::readHeartRate(opened, ride);
    };
    // Every file in place is listed, also those written before a failure.
    exportFit(
        rides, heartRate, folder, notes,
        [&](const std::filesystem::path& written) {
          outcome.output += printableText(written.string()) + "\n";
        },
        allRides, [&](std::int64_t ride) { return RideLogReader::readBike(opened, ride); });
  } catch (const RideLogError& error) {
    return {1, outcome.output, toldLines(notes),
            "cannot read the ride log '" + logPath + "': " + error.reason};
  } catch (const std::runtime_error& error) {
    return {1, outcome.output, toldLines(notes), error.what()};
  }
  outcome.notes = toldLines(notes);
  return outcome;
}
} // namespace rideo
