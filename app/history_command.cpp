/*
 * Writes the ride log as a table, JSON or CSV, one row at a time, so the text is not gathered in
 * memory. What the log holds settles the columns first; then each row goes through put(), which
 * sends the start ahead of the first piece, and historyEnd closes the text.
 */
#include "app/history_command.h"
#include "program/profile_riders.h"
#include "ride_log/ride_history.h"
#include "ride_log/ride_log_error.h"
#include "ride_log/ride_log_reader.h"
#include "ride_log/rider_loads.h"

namespace rideo {

namespace {
// Stops the reading at the first piece that could not be written.
struct NotWritten {};
} // namespace

ReportOutcome historyOfRides(const std::string& path, std::optional<int> rider, ReportFormat format,
                             const HistoryPrint& print, const std::string& profileFile) {
  const HistoryForm form = format == ReportFormat::Json  ? HistoryForm::Json
                           : format == ReportFormat::Csv ? HistoryForm::Csv
                                                         : HistoryForm::Table;
  std::size_t rows = 0;
  bool started = false;
  const auto write = [&](const std::string& piece) {
    if (!print(piece))
      throw NotWritten{};
  };
  // Filled in before the first put(), since the start and the rows have to agree on it.
  HistoryColumns columns;
  // The start waits for the first row, so a log that fails at once prints nothing.
  const auto put = [&](const std::string& piece) {
    if (!started) {
      started = true;
      write(historyStart(form, columns));
    }
    write(piece);
  };
  try {
    const RideLogSchema::ReadableLog log = RideLogSchema::openForReading(path);
    columns.loads = RideLogReader::hasHeartRate(log);
    const RideLogReader::BikeFigures bike = RideLogReader::bikeFigures(log);
    columns.cadence = bike.cadence;
    columns.power = bike.power;
    columns.km = bike.distance;
    const RiderLoads::Hearts hearts =
        RiderLoads::hearts(log, profileFile.empty() ? std::map<RiderHeart::Key, int>{}
                                                    : profileRiders(profileFile).ages);
    RideLogReader::forEachRow(log, [&](const StoredRide& ride) {
      // With a slot asked for, a row without an integer slot is left out too.
      if (rider && storedInteger(ride.slot) != *rider)
        return;
      // rows++ passes the number of rows before this one and leaves the count for historyEnd.
      put(historyRow(ride, columns.loads ? RiderLoads::rideLoad(log, hearts, ride) : std::nullopt,
                     form, rows++, columns));
    });
    // With no row at all, this call prints the start as well, so an empty history still has its
    // start and end.
    put(historyEnd(form, rows));
  } catch (const RideLogError& error) {
    return {1, "", "cannot read the ride log '" + path + "': " + error.reason};
  } catch (const NotWritten&) {
    return {1, "", "cannot write the history"};
  }
  return {};
}
} // namespace rideo
