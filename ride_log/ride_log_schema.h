#pragma once
#include "ride_log/sqlite_database.h"
#include <memory>
#include <string>

namespace rideo {

// The ride log's schema, kept in PRAGMA user_version and raised one step at a time.
namespace RideLogSchema {
constexpr int Version = 5;
// PRAGMA application_id of our logs from version 3: "RIDE" in ASCII.
constexpr int ApplicationId = 0x52494445;
// How long a connection waits for another program's lock before it gives up.
constexpr int BusyTimeoutMilliseconds = 2000;

// The log at `path` for writing, made when missing and upgraded to Version. A file that is
// no log we can read, another program's database, or a log of a newer version is left
// exactly as it is. Waits for other programs' locks as `wait` says, or for up to
// BusyTimeoutMilliseconds.
std::unique_ptr<Sqlite::Database> openForWriting(const std::string& path,
                                                 Sqlite::WaitForLock wait = {});

// The log at `path` for reading, never changed; none when there is no file. Refuses what the
// writer refuses.
struct ReadableLog {
  std::unique_ptr<Sqlite::Database> database;
  int version = 0;
  bool hasRides = false;      // a log made but never ridden in may have no table yet
  bool heartRate = false;     // the columns and the table of version 2 are there
  bool heartSettings = false; // the table of version 4 is there
  bool bike = false;          // the columns and the table of version 5 are there
};
ReadableLog openForReading(const std::string& path);
} // namespace RideLogSchema
} // namespace rideo
