/*
 * Reads rides and their measurements out of a log through SELECT statements alone. The flags that
 * opening the log set in ReadableLog decide which columns and tables a query may name, so an older
 * log gives empty results instead of an SQL error. Rows of `rides` pass through forEachRow as
 * loosely typed values, and readRides builds on it to convert and collect them. Measurements are
 * checked for type and range here, value by value, since SQLite lets a column hold values of other
 * types than it declares. The overloads taking a path open the log for that one call.
 */
#include "ride_log/ride_log_reader.h"
#include "ride_log/ride_log_schema.h"
#include <limits>
#include <optional>

namespace rideo {

namespace RideLogReader {
namespace {
// Goes by the type of the value in this row, not the column's declared one, so text found in a
// number column stays text. A blob is read as text, and NULL gives an empty StoredValue.
StoredValue stored(const Sqlite::Statement& select, int column) {
  switch (select.type(column)) {
  case Sqlite::Statement::Type::Integer:
    return select.integer(column);
  case Sqlite::Statement::Type::Real:
    return select.real(column);
  case Sqlite::Statement::Type::Text:
  case Sqlite::Statement::Type::Blob:
    return select.text(column);
  case Sqlite::Statement::Type::Null:
    break;
  }
  return {};
}
} // namespace

void forEachRow(const RideLogSchema::ReadableLog& log,
                const std::function<void(const StoredRide&)>& use) {
  if (!log.database || !log.hasRides)
    return;
  // The NULLs stand in for columns the log lacks, so each value keeps its position: without heart
  // rate, columns 11 and 12 are NULL and distance_measured is still column 13.
  Sqlite::Statement select(
      *log.database,
      std::string(
          "SELECT id, slot, rider, started, level, planned_minutes, seconds, meters, phase, "
          "outcome, level_after, ") +
          (log.heartRate ? "avg_heart_rate, max_heart_rate, " : "NULL, NULL, ") +
          (log.bike ? "distance_measured, avg_cadence, avg_power" : "NULL, NULL, NULL") +
          " FROM rides ORDER BY id");
  while (select.step()) {
    StoredRide row;
    // Must follow the order of the SELECT list, as the loop below pairs the two by index: 11 fixed
    // columns, 2 for heart rate and 3 for the bike make 16.
    StoredValue* columns[] = {&row.id,           &row.slot,
                              &row.rider,        &row.started,
                              &row.level,        &row.plannedMinutes,
                              &row.seconds,      &row.meters,
                              &row.phase,        &row.outcome,
                              &row.levelAfter,   &row.avgHeartRate,
                              &row.maxHeartRate, &row.distanceMeasured,
                              &row.avgCadence,   &row.avgPower};
    for (int c = 0; c < 16; ++c)
      *columns[c] = stored(select, c);
    // The row lives for this one pass, so a callback that needs it later must copy it.
    use(row);
  }
}

std::vector<LoggedRide> readRides(const std::string& path) {
  return readRides(RideLogSchema::openForReading(path));
}

std::vector<LoggedRide> readRides(const RideLogSchema::ReadableLog& log) {
  std::vector<LoggedRide> rides;
  forEachRow(log, [&](const StoredRide& row) { rides.push_back(loggedRide(row)); });
  return rides;
}

std::vector<HeartRateSample> readHeartRate(const std::string& path, std::int64_t ride) {
  return readHeartRate(RideLogSchema::openForReading(path), ride);
}

bool hasHeartRate(const RideLogSchema::ReadableLog& log) {
  if (!log.database || !log.heartRate)
    return false;
  // EXISTS can stop at the first measurement, where a count would go through them all.
  Sqlite::Statement any(*log.database, "SELECT EXISTS (SELECT 1 FROM heart_rate)");
  return any.step() && any.integer(0) != 0;
}

std::vector<HeartRateSample> readHeartRate(const RideLogSchema::ReadableLog& log,
                                           std::int64_t ride) {
  std::vector<HeartRateSample> samples;
  if (!log.database || !log.heartRate)
    return samples;
  Sqlite::Statement select(*log.database,
                           "SELECT second, bpm FROM heart_rate WHERE ride = ?1 ORDER BY second");
  select.bind(1, ride);
  using Type = Sqlite::Statement::Type;
  while (select.step()) {
    const Type second = select.type(0);
    // Types are checked before the values are read, because SQLite converts on reading: text such
    // as 'abc' would come out as 0.
    if ((second != Type::Real && second != Type::Integer) || select.type(1) != Type::Integer)
      continue;
    const std::int64_t bpm = select.integer(1);
    // Checked while still 64 bits wide: 4294967416 would otherwise typically narrow to a plausible
    // 120.
    if (bpm < std::numeric_limits<int>::min() || bpm > std::numeric_limits<int>::max())
      continue;
    samples.push_back({select.real(0), static_cast<int>(bpm)});
  }
  return samples;
}

BikeFigures bikeFigures(const RideLogSchema::ReadableLog& log) {
  if (!log.database || !log.bike)
    return {};
  // count(column) skips NULLs, so one pass over `rides` answers all three questions, and an empty
  // table gives three zeros.
  Sqlite::Statement any(*log.database, "SELECT count(avg_cadence), count(avg_power), "
                                       "count(distance_measured) FROM rides");
  if (!any.step())
    return {};
  return {any.integer(0) > 0, any.integer(1) > 0, any.integer(2) > 0};
}

namespace {
// NULL, text, a fraction such as 90.5 and a number beyond int all give nullopt, never a rounded or
// cut value.
std::optional<int> intIn(const Sqlite::Statement& select, int column) {
  if (select.type(column) != Sqlite::Statement::Type::Integer)
    return std::nullopt;
  const std::int64_t value = select.integer(column);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

bool isNumber(Sqlite::Statement::Type type) {
  return type == Sqlite::Statement::Type::Real || type == Sqlite::Statement::Type::Integer;
}
} // namespace

std::vector<BikeSample> readBike(const RideLogSchema::ReadableLog& log, std::int64_t ride) {
  std::vector<BikeSample> samples;
  if (!log.database || !log.bike)
    return samples;
  Sqlite::Statement select(*log.database, "SELECT second, cadence, speed, power FROM bike "
                                          "WHERE ride = ?1 ORDER BY second");
  select.bind(1, ride);
  while (select.step()) {
    if (!isNumber(select.type(0)))
      continue;
    // Unlike a bad bpm, which drops its heart rate row, a bad cadence, speed or power here empties
    // only its own field; the sample is kept even if all three are empty.
    BikeSample sample{select.real(0), intIn(select, 1), std::nullopt, intIn(select, 3)};
    if (isNumber(select.type(2)))
      sample.speed = select.real(2);
    samples.push_back(sample);
  }
  return samples;
}
} // namespace RideLogReader
} // namespace rideo
