#pragma once
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

// The sqlite3 library straight, as another tool would use it: to write logs by plain SQL
// and to read back what the program wrote. Every value comes back as text, NULL as "NULL".
namespace PlainSqlite {
using Rows = std::vector<std::vector<std::string>>;

inline Rows query(const std::string& path, const std::string& sql, bool readOnly = true) {
  sqlite3* db = nullptr;
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error(path + ": " + message);
  }
  Rows rows;
  auto collect = [](void* out, int columns, char** values, char**) {
    std::vector<std::string> row;
    for (int i = 0; i < columns; ++i)
      row.emplace_back(values[i] ? values[i] : "NULL");
    static_cast<Rows*>(out)->push_back(std::move(row));
    return 0;
  };
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql.c_str(), collect, &rows, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (code != SQLITE_OK)
    throw std::runtime_error(sql + ": " + message);
  return rows;
}

inline void run(const std::string& path, const std::string& sql) {
  query(path, sql, false);
}

inline std::string value(const std::string& path, const std::string& sql) {
  const Rows rows = query(path, sql);
  return rows.empty() || rows[0].empty() ? "" : rows[0][0];
}

// The table of version 1 exactly as the log's documentation gives it.
constexpr const char* VersionOneSchema =
    "CREATE TABLE rides (id INTEGER PRIMARY KEY, slot INTEGER, rider TEXT, started TEXT, "
    "level INTEGER, planned_minutes INTEGER, seconds REAL, meters REAL, phase TEXT, "
    "outcome TEXT, level_after INTEGER);";

// What version 2 added to it: the heart rate of a ride, and its samples.
constexpr const char* VersionTwoAdditions =
    "ALTER TABLE rides ADD COLUMN avg_heart_rate INTEGER;"
    "ALTER TABLE rides ADD COLUMN max_heart_rate INTEGER;"
    "CREATE TABLE heart_rate (ride INTEGER REFERENCES rides(id), second REAL, bpm INTEGER);";

// A connection that holds the log's write lock until it goes.
struct WriteLock {
  explicit WriteLock(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error("no write lock on " + path);
  }
  ~WriteLock() {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  sqlite3* db = nullptr;
};
} // namespace PlainSqlite
