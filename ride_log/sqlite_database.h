#pragma once
#include "ride_log/ride_log_error.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace rideo {

// SQLite as the ride log uses it: one connection, prepared statements, transactions.
// Every failure is a RideLogError with a plain reason.
namespace Sqlite {
// ReadWrite creates a missing file, Existing does not; a file that may not be written is
// opened for reading only. Unchanging reads a file that nobody writes while it is open
// (SQLite then needs no journal files beside it).
enum class Access { ReadOnly, Unchanging, Existing, ReadWrite };

// How a connection waits for another connection's lock: called while the lock is held, with
// how many times it was called before for that lock; waits a moment, then gives whether to
// try the lock again.
using WaitForLock = std::function<bool(int calls)>;
// Tries the lock every few milliseconds for up to `milliseconds`.
WaitForLock waitingUpTo(int milliseconds);

class Database {
public:
  Database(const std::string& path, Access access);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // One or more statements without results.
  void execute(const std::string& sql);
  std::int64_t lastInsertId() const;
  // SQLite opens a file it may not write for reading only.
  bool readOnly() const;
  // Whether the last connection to go carries the write-ahead journal into the file.
  void checkpointOnClose(bool carry);
  // Every statement waits so for other connections' locks, in place of a busy timeout.
  void waitForLocks(WaitForLock wait);
  // The first value of a statement that SQLite runs without waiting for locks itself (the
  // switch of the journal mode while another connection reads), tried again as the wait
  // for locks says; without one, a lock fails it at once.
  std::string valueWaitingForLocks(const std::string& sql);
  sqlite3* handle() const { return db_; }

private:
  sqlite3* db_ = nullptr;
  std::unique_ptr<WaitForLock> wait_;
};

class Statement {
public:
  Statement(Database& database, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, as SQLite's do.
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, int value) { return bind(index, std::int64_t{value}); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, std::optional<int> value);
  Statement& bind(int index, std::optional<double> value);
  // True while a row is ready; false once the statement is done.
  bool step();
  // Runs it to its end.
  void run();
  // Ready to run again, its parameters cleared.
  void reset();

  // Columns count from 0.
  enum class Type { Null, Integer, Real, Text, Blob };
  // What the column of this row holds: SQLite stores any type in any column.
  Type type(int column) const;
  bool isNull(int column) const;
  std::int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;

private:
  friend class Database;
  Database& database_;
  sqlite3_stmt* statement_ = nullptr;
};

// BEGIN IMMEDIATE: the write lock is taken at once, so two writers never deadlock.
// Rolled back unless committed.
class Transaction {
public:
  explicit Transaction(Database& database);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

private:
  Database& database_;
  bool open_ = true;
};

// The reason for a result code of SQLite, in plain words.
std::string plainReason(int code, int systemError, std::string_view message);
} // namespace Sqlite
} // namespace rideo
