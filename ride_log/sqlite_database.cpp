/*
 * Wraps SQLite's C interface so that handles are released by destructors and failures become
 * exceptions with a plain reason. A Database opens the connection, Statements are prepared on it,
 * bound, stepped and read, and a Transaction brackets several of them. Result codes go through
 * check or step to raise, which words them with plainReason. Statements and Transactions keep a
 * reference to their Database, so it has to outlive them.
 */
#include "ride_log/sqlite_database.h"
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>

namespace rideo {

namespace Sqlite {
namespace {
// An empty result means there is nothing to add, and plainReason then falls back on its own
// wording.
std::string systemReason(int error) {
  switch (error) {
  case ENOSPC:
  case EDQUOT:
    return "the disk is full";
  case EFBIG:
    return "the file may grow no larger";
  case EACCES:
  case EPERM:
    return "permission denied";
  case EROFS:
    return "the file system is read-only";
  case ENOENT:
  case ENOTDIR:
    return "its folder is not there";
  case EISDIR:
    return "it is a folder";
  case EIO:
    return "an input or output error of the disk";
  default:
    return "";
  }
}

// Reads the error from the connection, so it has to be called before another SQLite call replaces
// it. Without a connection only the code's general text is left.
[[noreturn]] void raise(sqlite3* db, int code) {
  throw RideLogError(plainReason(code, db ? sqlite3_system_errno(db) : 0,
                                 db ? sqlite3_errmsg(db) : sqlite3_errstr(code)),
                     (code & 0xff) == SQLITE_READONLY);
}

// file:PATH?immutable=1, every byte of the path but the plain ones escaped.
std::string unchangingUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    // A negative char may not be passed to isalnum, and it would print as more than two hex
    // digits.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += c;
    } else {
      char escape[4];
      // A path "/a b?.db" gives "file:/a%20b%3F.db?immutable=1"; unescaped, its own question mark
      // would start the parameters too early. The four chars hold the percent sign, two digits and
      // the closing zero.
      std::snprintf(escape, sizeof escape, "%%%02X", byte);
      uri += escape;
    }
  }
  return uri + "?immutable=1";
}

// For calls that answer SQLITE_OK only. A step's SQLITE_ROW and SQLITE_DONE would count as
// failures here.
void check(sqlite3* db, int code) {
  if (code != SQLITE_OK)
    raise(db, code);
}
} // namespace

std::string plainReason(int code, int systemError, std::string_view message) {
  const std::string system = systemReason(systemError);
  // Extended codes keep the primary one in the low byte: SQLITE_READONLY_DIRECTORY is 1544, and
  // 1544 & 0xff is 8, SQLITE_READONLY.
  switch (code & 0xff) {
  case SQLITE_BUSY:
    return "another program kept it locked too long";
  case SQLITE_FULL:
    return "the disk is full";
  case SQLITE_READONLY:
    return system.empty() ? "the file or its folder is read-only" : system;
  case SQLITE_CANTOPEN:
    return system.empty() ? "it cannot be opened" : system;
  case SQLITE_NOTADB:
    return "it is not an SQLite database";
  case SQLITE_CORRUPT:
    return "the database in it is damaged";
  case SQLITE_IOERR:
    return system.empty() ? "an input or output error" : system;
  case SQLITE_PERM:
  case SQLITE_AUTH:
    return "permission denied";
  case SQLITE_NOMEM:
    return "out of memory";
  default:
    return "SQLite says: " + std::string(message);
  }
}

namespace {
// A log of a few rows a ride wants neither the lookaside slots nor the pages SQLite sets
// aside for every connection at its first read: a third of a terminal ride's heap.
void configureOnce() {
  // A local static runs this once, even with several threads. It has to come before the first
  // open, which initialises SQLite; after that sqlite3_config refuses these settings.
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    return true;
  }();
  (void)configured;
}
} // namespace

Database::Database(const std::string& path, Access access) {
  configureOnce();
  const int flags = access == Access::ReadOnly     ? SQLITE_OPEN_READONLY
                    : access == Access::Unchanging ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                    : access == Access::Existing   ? SQLITE_OPEN_READWRITE
                                                   : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // Only a URI can carry the immutable parameter, so the other kinds of access pass the path as it
  // is.
  const std::string name = access == Access::Unchanging ? unchangingUri(path) : path;
  const int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    // SQLite may hand out a connection even when the open fails. Its system error is read before
    // the close, and the close has to happen here, because the destructor does not run when the
    // constructor throws.
    const int system = db_ ? sqlite3_system_errno(db_) : 0;
    sqlite3_close(db_);
    // SQLite tries a file it cannot make once more for reading: the folder is there but
    // may not be written.
    std::error_code ignored;
    // Made absolute first, as a bare file name has an empty parent path.
    const std::filesystem::path folder = std::filesystem::absolute(path, ignored).parent_path();
    if ((code & 0xff) == SQLITE_CANTOPEN && system == ENOENT &&
        std::filesystem::is_directory(folder, ignored))
      throw RideLogError("its folder may not be written");
    throw RideLogError(plainReason(code, system, sqlite3_errstr(code)));
  }
  sqlite3_extended_result_codes(db_, 1);
}

Database::~Database() {
  // Statements have to be gone by now: with one left, sqlite3_close refuses and the connection
  // stays open. `wait_` is destroyed only after this, so the handler SQLite holds is still valid
  // here.
  sqlite3_close(db_);
}

void Database::execute(const std::string& sql) {
  // Stops at the first statement that fails; those before it keep their effect unless a
  // transaction is open.
  check(db_, sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr));
}

std::int64_t Database::lastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}

bool Database::readOnly() const {
  return sqlite3_db_readonly(db_, "main") == 1;
}

void Database::checkpointOnClose(bool carry) {
  // The option switches the checkpoint off, so `carry` is turned round: true passes 0.
  check(db_, sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, carry ? 0 : 1, nullptr));
}

namespace {
// SQLite calls it from C: nothing may be thrown through it.
int waitOnce(void* wait, int calls) {
  try {
    // 1 makes SQLite try the lock again, 0 makes it give up with SQLITE_BUSY.
    return (*static_cast<WaitForLock*>(wait))(calls) ? 1 : 0;
  } catch (...) {
    // Counts as giving up. An empty WaitForLock ends here too, since calling it throws.
    return 0;
  }
}
} // namespace

WaitForLock waitingUpTo(int milliseconds) {
  constexpr int Pause = 10;
  // Counted in pauses, not read from a clock: the wait is as long whatever the clock says.
  return [milliseconds](int calls) {
    // For 25 milliseconds the calls 0, 1 and 2 pause and call 3 stops, as 30 >= 25: the wait is
    // rounded up to whole pauses. With 0 there is no wait.
    if (calls * Pause >= milliseconds)
      return false;
    sqlite3_sleep(Pause);
    return true;
  };
}

void Database::waitForLocks(WaitForLock wait) {
  // SQLite keeps the bare pointer, so the function lives on the heap, owned by the connection,
  // until another replaces it.
  wait_ = std::make_unique<WaitForLock>(std::move(wait));
  check(db_, sqlite3_busy_handler(db_, waitOnce, wait_.get()));
}

std::string Database::valueWaitingForLocks(const std::string& sql) {
  for (int calls = 0;; ++calls) {
    // Prepared anew for each try and finalized before the next one.
    Statement statement(*this, sql);
    const int code = sqlite3_step(statement.statement_);
    if (code == SQLITE_ROW)
      return statement.text(0);
    if (code == SQLITE_DONE)
      return "";
    // Raises for an error other than a lock, for a lock with no wait set, or once the wait gives
    // up. `calls` starts at 0, as SQLite counts for its own handler.
    if ((code & 0xff) != SQLITE_BUSY || !wait_ || !waitOnce(wait_.get(), calls))
      raise(db_, code);
  }
}

Statement::Statement(Database& database, std::string_view sql) : database_(database) {
  // The length is passed, so the text needs no closing zero. Only the first statement in it is
  // compiled.
  check(database.handle(), sqlite3_prepare_v2(database.handle(), sql.data(),
                                              static_cast<int>(sql.size()), &statement_, nullptr));
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

Statement& Statement::bind(int index, std::int64_t value) {
  check(database_.handle(), sqlite3_bind_int64(statement_, index, value));
  return *this;
}

Statement& Statement::bind(int index, double value) {
  check(database_.handle(), sqlite3_bind_double(statement_, index, value));
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
  check(database_.handle(), sqlite3_bind_text64(statement_, index, text.data(), text.size(),
                                                SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

// An empty value is stored as NULL, which SQLite's avg leaves out, rather than as a 0 that would
// pull it down.
Statement& Statement::bind(int index, std::optional<double> value) {
  if (value)
    return bind(index, *value);
  check(database_.handle(), sqlite3_bind_null(statement_, index));
  return *this;
}

Statement& Statement::bind(int index, std::optional<int> value) {
  if (value)
    return bind(index, *value);
  check(database_.handle(), sqlite3_bind_null(statement_, index));
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW)
    return true;
  if (code == SQLITE_DONE)
    return false;
  // Ends the failed run so that the statement can be used again; the connection keeps the error
  // for raise to read.
  sqlite3_reset(statement_);
  raise(database_.handle(), code);
}

void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  // The result is ignored because it only repeats the error of the last step, which step has
  // raised already.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

// Ask for the type before reading the value: integer, real and text may convert it, and the type
// is undefined afterwards.
Statement::Type Statement::type(int column) const {
  switch (sqlite3_column_type(statement_, column)) {
  case SQLITE_INTEGER:
    return Type::Integer;
  case SQLITE_FLOAT:
    return Type::Real;
  case SQLITE_TEXT:
    return Type::Text;
  case SQLITE_BLOB:
    return Type::Blob;
  default:
    return Type::Null;
  }
}

bool Statement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
  // Converts instead of failing: NULL and text that is no number give 0.
  return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
  return sqlite3_column_double(statement_, column);
}

std::string Statement::text(int column) const {
  const auto* bytes = sqlite3_column_text(statement_, column);
  // Asked after the text, whose conversion can change the size. The count also keeps zero bytes
  // inside the text.
  const int size = sqlite3_column_bytes(statement_, column);
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size))
               : std::string();
}

Transaction::Transaction(Database& database) : database_(database) {
  // SQLite does not nest BEGIN, so a second Transaction on the same connection throws while one is
  // open.
  database.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  // The result is ignored, as a destructor must not throw and SQLite may have rolled back by
  // itself after an error.
  if (open_)
    sqlite3_exec(database_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  database_.execute("COMMIT");
  // Reached only when COMMIT succeeded; if it throws, the destructor still rolls back.
  open_ = false;
}
} // namespace Sqlite
} // namespace rideo
