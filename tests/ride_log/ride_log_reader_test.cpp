/*
 * Writes values of the wrong type or size into a log by plain SQL and reads them back through
 * RideLogReader. The first test reads the same rows twice, once as stored values and once as
 * rides, to show that only the second reading narrows them. The other checks which heart rate rows
 * count as samples.
 */
#include "ride_log/ride_log_reader.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/test_paths.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace rideo;

// The reader on values another tool wrote by plain SQL: each as SQLite stores it, and as one of
// the program's rides only what such a ride can hold.
namespace {
namespace fs = std::filesystem;
// Lowest has two uses: integers too small for an int end there, and so do values that are no
// integer at all.
constexpr int Lowest = std::numeric_limits<int>::min(), Highest = std::numeric_limits<int>::max();

TEST(RideLogReader, EachValueAsItIsStoredAndAsARideSaturated) {
  // Integers beyond an int stop at its nearest end instead of losing their upper bits: 4294967297
  // is 2^32 + 1 and would otherwise pass for level 1, as would -4294967295. Null, text, reals and
  // blobs give Lowest as slot or level, but no level after. The blob's expected string is in two
  // pieces because \x011 would be read as one escape.
  const struct {
    const char* sql; // the slot's value, the level's and the level after's
    StoredValue stored;
    int field;
    std::optional<int> after;
  } cases[] = {
      {"3", std::int64_t{3}, 3, 3},
      {"4294967297", std::int64_t{4294967297}, Highest, Highest},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), Highest, Highest},
      {"-4294967295", std::int64_t{-4294967295}, Lowest, Lowest},
      {"NULL", StoredValue{}, Lowest, std::nullopt},
      {"'one'", std::string("one"), Lowest, std::nullopt},
      {"1.5", 1.5, Lowest, std::nullopt},
      {"1e300", 1e300, Lowest, std::nullopt},
      {"X'0131'",
       std::string("\x01"
                   "1"),
       Lowest, std::nullopt},
  };
  const fs::path log = TestPaths::freshFolder("reader-values") / "ridelog.db";
  std::string sql = PlainSqlite::VersionOneSchema;
  // One row per case, with the same literal in all four columns.
  for (const auto& c : cases)
    sql += std::string("INSERT INTO rides (slot, level, level_after, seconds) VALUES (") + c.sql +
           ", " + c.sql + ", " + c.sql + ", " + c.sql + ");";
  PlainSqlite::run(log, sql + "PRAGMA user_version = 1;");

  std::vector<StoredRide> rows;
  RideLogReader::forEachRow(RideLogSchema::openForReading(log),
                            [&](const StoredRide& row) { rows.push_back(row); });
  const std::vector<LoggedRide> rides = RideLogReader::readRides(log);
  // The loop below indexes both lists by case, so it may not run if either is short.
  ASSERT_EQ(rows.size(), std::size(cases));
  ASSERT_EQ(rides.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(rows[i].slot, c.stored);
    EXPECT_EQ(rows[i].level, c.stored);
    // Not named in the insert, so it is stored as null and the ride has no phase.
    EXPECT_EQ(rows[i].phase, StoredValue{});
    // SQLite numbers the rows from 1 as they are inserted, which ties row i to case i.
    EXPECT_EQ(rides[i].id, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(rides[i].slot, c.field);
    EXPECT_EQ(rides[i].level, c.field);
    EXPECT_EQ(rides[i].levelAfter, c.after);
    // Seconds are a real column: SQLite keeps an integer there as a real.
    if (const auto* whole = std::get_if<std::int64_t>(&c.stored))
      EXPECT_EQ(rides[i].seconds, static_cast<double>(*whole));
    else if (const auto* real = std::get_if<double>(&c.stored))
      EXPECT_EQ(rides[i].seconds, *real);
    else
      EXPECT_TRUE(std::isnan(rides[i].seconds));
    EXPECT_EQ(rides[i].phase, std::nullopt);
  }
}

TEST(RideLogReader, AMeasurementThatIsNoPulseIsNone) {
  const fs::path log = TestPaths::freshFolder("reader-pulse") / "ridelog.db";
  RideLogSchema::openForWriting(log);
  // Two rows survive. 4294967393 is 2^32 + 97 and -4294967200 is -2^32 + 96, which would look like
  // real pulses if cut to 32 bits. A null or text second, a text pulse and the fractional 130.5
  // drop their rows as well, while the whole second 6 is read as 6.0.
  PlainSqlite::run(log, "INSERT INTO rides (id, slot) VALUES (1, 1);"
                        "INSERT INTO heart_rate VALUES (1, 1.0, 4294967393), (1, 2.0, 120), "
                        "(1, NULL, 121), (1, 'soon', 122), (1, 3.0, 'fast'), (1, 4.0, 130.5), "
                        "(1, 5.0, -4294967200), (1, 6, 124);");
  const std::vector<HeartRateSample> samples = RideLogReader::readHeartRate(log, 1);
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[0].second, 2.0);
  EXPECT_EQ(samples[0].bpm, 120);
  EXPECT_EQ(samples[1].second, 6.0);
  EXPECT_EQ(samples[1].bpm, 124);
}
} // namespace
