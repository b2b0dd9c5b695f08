#include "ride_log/ride_log_schema.h"
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace rideo {

namespace RideLogSchema {
namespace {
using Sqlite::Database;
using Sqlite::Statement;

constexpr std::array RideColumns = {
    "id",      "slot",   "rider", "started", "level",      "planned_minutes",
    "seconds", "meters", "phase", "outcome", "level_after"};
constexpr std::array HeartRateColumns = {"avg_heart_rate", "max_heart_rate"};
constexpr std::array HeartRateSampleColumns = {"ride", "second", "bpm"};
constexpr std::array BikeColumns = {"distance_measured", "avg_cadence", "avg_power"};
constexpr std::array BikeSampleColumns = {"ride", "second", "cadence", "speed", "power"};
constexpr std::array HeartSettingsColumns = {
    "slot", "rider", "max_heart_rate", "resting_heart_rate", "threshold_heart_rate", "sex"};

std::int64_t pragmaValue(Database& db, const char* pragma) {
  Statement value(db, std::string("PRAGMA ") + pragma);
  return value.step() ? value.integer(0) : 0;
}

std::vector<std::string> columnsOf(Database& db, const char* table) {
  Statement info(db, std::string("PRAGMA table_info(") + table + ")");
  std::vector<std::string> names;
  while (info.step())
    names.push_back(info.text(1));
  return names;
}

bool has(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Another tool may have made the table already, with these columns or more.
void createRides(Database& db) {
  db.execute("CREATE TABLE IF NOT EXISTS rides ("
             "id INTEGER PRIMARY KEY, slot INTEGER, rider TEXT, started TEXT, level INTEGER, "
             "planned_minutes INTEGER, seconds REAL, meters REAL, phase TEXT, outcome TEXT, "
             "level_after INTEGER)");
}

void addHeartRate(Database& db) {
  const std::vector<std::string> columns = columnsOf(db, "rides");
  for (const char* column : HeartRateColumns)
    if (!has(columns, column))
      db.execute(std::string("ALTER TABLE rides ADD COLUMN ") + column + " INTEGER");
  db.execute("CREATE TABLE IF NOT EXISTS heart_rate ("
             "ride INTEGER REFERENCES rides(id), second REAL, bpm INTEGER);"
             "CREATE INDEX IF NOT EXISTS heart_rate_by_ride ON heart_rate(ride)");
}

// Another program's database is told from ours, even when it is named like our log.
void markAsOurs(Database& db) {
  db.execute("PRAGMA application_id = " + std::to_string(ApplicationId));
}

// Each rider's heart as they set it, by slot and name: a slot given to a new rider starts
// from the estimates, and the rides of the one before keep theirs.
void addHeartSettings(Database& db) {
  db.execute("CREATE TABLE IF NOT EXISTS heart_settings ("
             "slot INTEGER, rider TEXT, max_heart_rate INTEGER, resting_heart_rate INTEGER, "
             "threshold_heart_rate INTEGER, sex TEXT, PRIMARY KEY (slot, rider))");
}

// The bike's own measurements, beside the strap's.
void addBike(Database& db) {
  const std::vector<std::string> columns = columnsOf(db, "rides");
  const char* types[] = {"REAL", "INTEGER", "INTEGER"};
  for (std::size_t c = 0; c < BikeColumns.size(); ++c)
    if (!has(columns, BikeColumns[c]))
      db.execute(std::string("ALTER TABLE rides ADD COLUMN ") + BikeColumns[c] + " " + types[c]);
  db.execute("CREATE TABLE IF NOT EXISTS bike ("
             "ride INTEGER REFERENCES rides(id), second REAL, cadence INTEGER, speed REAL, "
             "power INTEGER);"
             "CREATE INDEX IF NOT EXISTS bike_by_ride ON bike(ride)");
}

// Step n raises version n to n + 1.
constexpr std::array<void (*)(Database&), Version> Migrations = {
    createRides, addHeartRate, markAsOurs, addHeartSettings, addBike};

std::string newerVersion(int version) {
  return "it was made by a newer version of the program (schema version " +
         std::to_string(version) + "; this one knows " + std::to_string(Version) + ")";
}

void requireColumns(const char* table, const std::vector<std::string>& present, auto&& required) {
  for (const char* column : required)
    if (!has(present, column))
      throw RideLogError(std::string("its table '") + table + "' has no column '" + column + "'");
}

// Ours by its application_id; or without one, a database with nothing in it yet, or a log
// that an older version of ours or another tool made (the table `rides` is there). Anything
// else is another program's.
void requireOurs(Database& db) {
  Statement schema(db, "SELECT count(*), count(*) FILTER (WHERE type = 'table' AND "
                       "name = 'rides') FROM sqlite_schema");
  schema.step();
  const bool empty = schema.integer(0) == 0, rides = schema.integer(1) > 0;
  const auto id = static_cast<std::uint32_t>(pragmaValue(db, "application_id"));
  if (id == static_cast<std::uint32_t>(ApplicationId))
    return;
  if (id != 0) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", id);
    throw RideLogError(std::string("it belongs to another program: its application_id is ") + hex);
  }
  if (!empty && !rides)
    throw RideLogError("it belongs to another program: it has tables but none named 'rides'");
}

// Reads the header and the schema: a file that is no database, a damaged one, or another
// program's fails here, before anything is written to it.
int readVersion(Database& db) {
  const auto version = static_cast<int>(pragmaValue(db, "user_version"));
  requireOurs(db);
  if (version > Version)
    throw RideLogError(newerVersion(version));
  if (version < 0)
    throw RideLogError("its schema version " + std::to_string(version) + " is no version");
  return version;
}
} // namespace

std::unique_ptr<Database> openForWriting(const std::string& path, Sqlite::WaitForLock wait) {
  struct stat status {};
  const bool journal = ::stat((path + "-wal").c_str(), &status) == 0;
  auto db = std::make_unique<Database>(path, Sqlite::Access::ReadWrite);
  if (db->readOnly())
    throw RideLogError("the file is read-only");
  // Until the log is known to be one we may write, another program's journal beside it
  // stays as it is; the journal files SQLite makes to read a file in write-ahead mode go
  // with the connection.
  db->checkpointOnClose(!journal);
  db->waitForLocks(wait ? std::move(wait) : Sqlite::waitingUpTo(BusyTimeoutMilliseconds));
  const int version = readVersion(*db);
  // What is there must be what the schema says, before a byte of the file is changed.
  if (const std::vector<std::string> rides = columnsOf(*db, "rides"); !rides.empty()) {
    requireColumns("rides", rides, RideColumns);
    if (version >= 2)
      requireColumns("rides", rides, HeartRateColumns);
    if (version >= 5)
      requireColumns("rides", rides, BikeColumns);
  }
  if (const std::vector<std::string> bike = columnsOf(*db, "bike"); !bike.empty())
    requireColumns("bike", bike, BikeSampleColumns);
  if (const std::vector<std::string> heartRate = columnsOf(*db, "heart_rate"); !heartRate.empty())
    requireColumns("heart_rate", heartRate, HeartRateSampleColumns);
  if (const std::vector<std::string> heart = columnsOf(*db, "heart_settings"); !heart.empty())
    requireColumns("heart_settings", heart, HeartSettingsColumns);
  if (db->valueWaitingForLocks("PRAGMA journal_mode = WAL") != "wal")
    throw RideLogError("it cannot be switched to its write-ahead journal");
  db->checkpointOnClose(true);
  // The log is a few rows a ride: a small page cache holds what a ride and a page read.
  db->execute("PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON; PRAGMA cache_size = -64");
  // Another copy of the program may upgrade the same log at the same moment: each step
  // reads the version again inside its own transaction.
  while (readVersion(*db) < Version) {
    Sqlite::Transaction step(*db);
    const int version = readVersion(*db);
    if (version == Version)
      break;
    Migrations[static_cast<std::size_t>(version)](*db);
    db->execute("PRAGMA user_version = " + std::to_string(version + 1));
    step.commit();
  }
  return db;
}

namespace {
ReadableLog readable(std::unique_ptr<Database> database) {
  ReadableLog log;
  log.database = std::move(database);
  Database& db = *log.database;
  db.execute("PRAGMA busy_timeout = " + std::to_string(BusyTimeoutMilliseconds));
  log.version = readVersion(db);
  const std::vector<std::string> heart = columnsOf(db, "heart_settings");
  log.heartSettings = std::all_of(HeartSettingsColumns.begin(), HeartSettingsColumns.end(),
                                  [&](const char* c) { return has(heart, c); });
  const std::vector<std::string> rides = columnsOf(db, "rides");
  if (rides.empty())
    return log;
  log.hasRides = true;
  requireColumns("rides", rides, RideColumns);
  const std::vector<std::string> heartRate = columnsOf(db, "heart_rate");
  log.heartRate = std::all_of(HeartRateColumns.begin(), HeartRateColumns.end(),
                              [&](const char* c) { return has(rides, c); }) &&
                  std::all_of(HeartRateSampleColumns.begin(), HeartRateSampleColumns.end(),
                              [&](const char* c) { return has(heartRate, c); });
  const std::vector<std::string> bike = columnsOf(db, "bike");
  log.bike = std::all_of(BikeColumns.begin(), BikeColumns.end(),
                         [&](const char* c) { return has(rides, c); }) &&
             std::all_of(BikeSampleColumns.begin(), BikeSampleColumns.end(),
                         [&](const char* c) { return has(bike, c); });
  return log;
}
} // namespace

ReadableLog openForReading(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 && errno == ENOENT)
    return {};
  // A write-ahead journal beside the file belongs to a writer (one at work, or one that was
  // stopped): the log is read with it, for reading only, so that nothing of it is carried
  // into the file. Without one the log is opened as the sqlite3 tool opens a file, so that
  // SQLite takes away the journal files it makes for a reader once it is done; a file or
  // folder that may not be written is read as a file that nobody writes (SQLite would
  // leave the journal files it makes). Nothing here writes.
  const bool journal = ::stat((path + "-wal").c_str(), &status) == 0;
  for (const Sqlite::Access access : {Sqlite::Access::Existing, Sqlite::Access::ReadOnly}) {
    if ((access == Sqlite::Access::Existing) == journal)
      continue;
    try {
      auto db = std::make_unique<Database>(path, access);
      if (access == Sqlite::Access::ReadOnly || !db->readOnly())
        return readable(std::move(db));
    } catch (const RideLogError& error) {
      if (!error.readOnly)
        throw;
    }
  }
  return readable(std::make_unique<Database>(path, Sqlite::Access::Unchanging));
}
} // namespace RideLogSchema
} // namespace rideo
