/*
 * Reads rides and heart rates with one query each. The calls taking a path open the log for that
 * one read and pass it to the calls taking an open log, which do the work and rely on the flags
 * found at opening to know what may be queried.
 */
#include "ride_log/ride_log_reader.h"
#include "ride_log/ride_log_schema.h"

namespace RideLogReader {
std::vector<LoggedRide> readRides(const std::string& path) {
  return readRides(RideLogSchema::openForReading(path));
}

std::vector<LoggedRide> readRides(const RideLogSchema::ReadableLog& log) {
  std::vector<LoggedRide> rides;
  // A missing file gives no database, and a database may lack the table; both count as no rides.
  if (!log.database || !log.hasRides)
    return rides;
  // The columns are read by position below, so both orders must change together. The two NULLs
  // keep positions 11 and 12 filled for a log without heart rates.
  Sqlite::Statement select(
      *log.database,
      std::string(
          "SELECT id, slot, rider, started, level, planned_minutes, seconds, meters, phase, "
          "outcome, level_after, ") +
          (log.heartRate ? "avg_heart_rate, max_heart_rate" : "NULL, NULL") +
          " FROM rides ORDER BY id");
  while (select.step()) {
    LoggedRide ride;
    ride.id = select.integer(0);
    ride.slot = static_cast<int>(select.integer(1));
    ride.rider = select.text(2);
    ride.started = select.text(3);
    ride.level = static_cast<int>(select.integer(4));
    ride.plannedMinutes = static_cast<int>(select.integer(5));
    ride.seconds = select.real(6);
    ride.meters = select.real(7);
    ride.phase = select.text(8);
    ride.outcome = select.text(9);
    ride.levelAfter = select.maybeInteger(10);
    ride.avgHeartRate = select.maybeInteger(11);
    ride.maxHeartRate = select.maybeInteger(12);
    rides.push_back(std::move(ride));
  }
  return rides;
}

std::vector<HeartRateSample> readHeartRate(const std::string& path, std::int64_t ride) {
  return readHeartRate(RideLogSchema::openForReading(path), ride);
}

std::vector<HeartRateSample> readHeartRate(const RideLogSchema::ReadableLog& log,
                                           std::int64_t ride) {
  std::vector<HeartRateSample> samples;
  // Preparing the query would fail on a log without this table.
  if (!log.database || !log.heartRate)
    return samples;
  Sqlite::Statement select(*log.database,
                           "SELECT second, bpm FROM heart_rate WHERE ride = ?1 ORDER BY second");
  select.bind(1, ride);
  while (select.step())
    samples.push_back({select.real(0), static_cast<int>(select.integer(1))});
  return samples;
}
} // namespace RideLogReader
