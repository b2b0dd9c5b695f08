/*
 * Reads and writes the riders' heart settings, one row for a slot and name. Both readers turn a
 * row into a SetHeart through the same helpers, which check the stored type of a value before
 * taking it, and both give nothing when the log has no such table. The writer merges into the row
 * that is there, so a value left unset does not erase a stored one.
 */
#include "ride_log/rider_heart.h"
#include <limits>

namespace rideo {

namespace RiderHeart {
namespace {
// The order is shared: setHeart reads the columns by position and write binds them as ?3 to ?6, so
// a change here has to be made there too.
constexpr char Columns[] = "max_heart_rate, resting_heart_rate, threshold_heart_rate, sex";

std::optional<int> beats(const Sqlite::Statement& row, int column) {
  if (row.type(column) != Sqlite::Statement::Type::Integer)
    return std::nullopt;
  const std::int64_t value = row.integer(column);
  // SQLite's integers have 64 bits; one that does not fit an int counts as not set instead of
  // being cut.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

// The four columns from `first` on.
SetHeart setHeart(const Sqlite::Statement& row, int first) {
  SetHeart set{beats(row, first), beats(row, first + 1), beats(row, first + 2), std::nullopt};
  if (row.type(first + 3) == Sqlite::Statement::Type::Text) {
    const std::string sex = row.text(first + 3);
    // The words are compared exactly: "Female" leaves the sex unset.
    if (sex == "female" || sex == "male")
      set.female = sex == "female";
  }
  return set;
}
} // namespace

SetHeart read(const RideLogSchema::ReadableLog& log, const Key& rider) {
  if (!log.database || !log.heartSettings)
    return {};
  Sqlite::Statement select(*log.database, std::string("SELECT ") + Columns +
                                              " FROM heart_settings WHERE slot = ?1 AND "
                                              "rider = ?2");
  select.bind(1, rider.first).bind(2, rider.second);
  return select.step() ? setHeart(select, 0) : SetHeart{};
}

std::map<Key, SetHeart> readAll(const RideLogSchema::ReadableLog& log) {
  std::map<Key, SetHeart> all;
  if (!log.database || !log.heartSettings)
    return all;
  // integer() and text() convert what they find, so a slot stored as a word would turn into 0 and
  // could overwrite the settings of slot 0. The types are therefore checked in the query.
  Sqlite::Statement select(*log.database, std::string("SELECT slot, rider, ") + Columns +
                                              " FROM heart_settings WHERE typeof(slot) = "
                                              "'integer' AND typeof(rider) = 'text'");
  while (select.step())
    all[{select.integer(0), select.text(1)}] = setHeart(select, 2);
  return all;
}

void write(Sqlite::Database& db, const Key& rider, const SetHeart& set) {
  Sqlite::Transaction transaction(db);
  // `excluded` is the row that was to be inserted. With a stored maximum of 190 and a `set`
  // holding only a resting rate of 50, the maximum stays 190 and the resting rate becomes 50.
  Sqlite::Statement upsert(
      db, std::string("INSERT INTO heart_settings (slot, rider, ") + Columns +
              ") VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (slot, rider) DO UPDATE SET "
              "max_heart_rate = coalesce(excluded.max_heart_rate, max_heart_rate), "
              "resting_heart_rate = coalesce(excluded.resting_heart_rate, resting_heart_rate), "
              "threshold_heart_rate = coalesce(excluded.threshold_heart_rate, "
              "threshold_heart_rate), sex = coalesce(excluded.sex, sex)");
  upsert.bind(1, rider.first).bind(2, rider.second);
  upsert.bind(3, set.maximum).bind(4, set.resting).bind(5, set.threshold);
  // Left unbound, ?6 is NULL, and coalesce keeps the stored sex.
  if (set.female)
    upsert.bind(6, std::string_view(*set.female ? "female" : "male"));
  // An upsert without RETURNING gives no rows, so one step runs it to its end.
  upsert.step();
  transaction.commit();
}
} // namespace RiderHeart
} // namespace rideo
