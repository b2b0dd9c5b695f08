/*
 * Checks the ride log's SQLite schema from the outside. A test lays down a database with plain
 * SQL, or lets RideLogSchema::openForWriting make one, then opens it through the writer's or the
 * reader's call and compares the result by queries, file bytes and folder listings. Tables of
 * cases drive the upgrade, ownership, refusal and permission tests, and each case asks for its own
 * folder before it makes a file. The upgrade and reading tests share three version-1 rides, kept
 * once as SQL and once as the text a query must give back. Refusals go through one helper that
 * tries the writer first and the reader second.
 */
#include "ride_log/ride_log_reader.h"
#include "ride_log/ride_log_schema.h"
#include "tests/support/file_faults.h"
#include "tests/support/folder_contents.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/test_paths.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace rideo;

// The log's schema as another tool sees it: made, upgraded and read through plain SQL.
namespace {
namespace fs = std::filesystem;
using FolderContents::bytesOf;
using FolderContents::namesIn;
using PlainSqlite::Rows;

// Three rides of a version-1 log, as a script would write them.
constexpr const char* VersionOneRows =
    "INSERT INTO rides VALUES (1, 1, 'Ann', '2026-12-20T08:00:00+01:00', 3, 20, 1680.0, "
    "9012.5, 'cool-down', 'completed', 4);"
    "INSERT INTO rides VALUES (2, 4, 'Bo, \"the\" rider', '2026-12-21T19:15:30-05:00', 1, 12, "
    "300.5, 1207.0, 'warm-up', 'stopped', 1);"
    "INSERT INTO rides VALUES (5, 1, 'Ann', '2026-12-22T08:00:00+01:00', 4, 20, 600.0, 3000.0, "
    "'workout', 'interrupted', NULL);";

// The same three rides as query text, in id order, so a change to VersionOneRows must be made here
// too. Reals keep their decimal point and SQL NULL reads as the text NULL. The ids 1, 2 and 5
// leave a gap, so an upgrade that renumbered the rides would show.
const Rows VersionOneValues = {
    {"1", "1", "Ann", "2026-12-20T08:00:00+01:00", "3", "20", "1680.0", "9012.5", "cool-down",
     "completed", "4"},
    {"2", "4", "Bo, \"the\" rider", "2026-12-21T19:15:30-05:00", "1", "12", "300.5", "1207.0",
     "warm-up", "stopped", "1"},
    {"5", "1", "Ann", "2026-12-22T08:00:00+01:00", "4", "20", "600.0", "3000.0", "workout",
     "interrupted", "NULL"},
};

// Names the version-1 columns instead of using *, so columns added by an upgrade, or by another
// tool, do not widen the rows compared with VersionOneValues.
constexpr const char* AllRideColumns =
    "SELECT id, slot, rider, started, level, planned_minutes, seconds, meters, phase, outcome, "
    "level_after FROM rides ORDER BY id";

// "RIDE" in ASCII, as the README gives it.
const std::string OurId = std::to_string(0x52494445);

// The writer and the reader both refuse the log for `reason`, and leave its bytes as they are.
void expectRefusedBothWays(const fs::path& log, const char* reason) {
  // Taken once, before either try: a byte changed by the writer's attempt also shows up in the
  // reader's comparison.
  const std::string before = bytesOf(log);
  // Way 0 is the writer and way 1 the reader. ADD_FAILURE and EXPECT_EQ do not leave the function,
  // so the second way is tried even when the first went wrong.
  for (int way = 0; way < 2; ++way) {
    try {
      if (way == 0)
        RideLogSchema::openForWriting(log);
      else
        RideLogReader::readRides(log);
      // Reached only when the call returned without throwing, which means the file was accepted.
      ADD_FAILURE() << "taken, way " << way;
    } catch (const RideLogError& error) {
      EXPECT_EQ(error.reason, reason) << "way " << way;
    }
    EXPECT_EQ(bytesOf(log), before) << "way " << way;
  }
}

Rows columnsOf(const fs::path& log, const std::string& table) {
  Rows columns;
  for (const auto& row : PlainSqlite::query(log, "PRAGMA table_info(" + table + ")"))
    columns.push_back({row[1], row[2]});
  return columns;
}

// Column order counts here as well as names and types, because other tests insert into rides with
// VALUES and no column list. A new column therefore means changing this list, the version number
// and those inserts together.
TEST(RideLogSchema, ANewLogHasVersion5OurIdAndExactlyTheDocumentedColumns) {
  const fs::path log = TestPaths::freshFolder("schema-new") / "ridelog.db";
  RideLogSchema::openForWriting(log);
  EXPECT_EQ(PlainSqlite::value(log, "PRAGMA user_version"), "5");
  EXPECT_EQ(PlainSqlite::value(log, "PRAGMA application_id"), OurId);
  // The write-ahead mode is stored in the database file, so a separate connection that never asked
  // for it still reports it.
  EXPECT_EQ(PlainSqlite::value(log, "PRAGMA journal_mode"), "wal");
  const Rows rides = {{"id", "INTEGER"},
                      {"slot", "INTEGER"},
                      {"rider", "TEXT"},
                      {"started", "TEXT"},
                      {"level", "INTEGER"},
                      {"planned_minutes", "INTEGER"},
                      {"seconds", "REAL"},
                      {"meters", "REAL"},
                      {"phase", "TEXT"},
                      {"outcome", "TEXT"},
                      {"level_after", "INTEGER"},
                      {"avg_heart_rate", "INTEGER"},
                      {"max_heart_rate", "INTEGER"},
                      {"distance_measured", "REAL"},
                      {"avg_cadence", "INTEGER"},
                      {"avg_power", "INTEGER"}};
  EXPECT_EQ(columnsOf(log, "rides"), rides);
  EXPECT_EQ(columnsOf(log, "bike"), (Rows{{"ride", "INTEGER"},
                                          {"second", "REAL"},
                                          {"cadence", "INTEGER"},
                                          {"speed", "REAL"},
                                          {"power", "INTEGER"}}));
  // Index 2 of a foreign_key_list row is the table referred to: samples of the bike belong to a
  // row of rides.
  EXPECT_EQ(PlainSqlite::query(log, "PRAGMA foreign_key_list(bike)")[0][2], "rides");
  EXPECT_EQ(columnsOf(log, "heart_rate"),
            (Rows{{"ride", "INTEGER"}, {"second", "REAL"}, {"bpm", "INTEGER"}}));
  EXPECT_EQ(PlainSqlite::query(log, "PRAGMA foreign_key_list(heart_rate)")[0][2], "rides");
  EXPECT_EQ(columnsOf(log, "heart_settings"), (Rows{{"slot", "INTEGER"},
                                                    {"rider", "TEXT"},
                                                    {"max_heart_rate", "INTEGER"},
                                                    {"resting_heart_rate", "INTEGER"},
                                                    {"threshold_heart_rate", "INTEGER"},
                                                    {"sex", "TEXT"}}));
  EXPECT_TRUE(RideLogReader::readRides(log).empty());
}

TEST(RideLogSchema, OlderLogsAreUpgradedInPlaceKeepingEveryRow) {
  // Each sql builds a whole log from nothing. Where it sets no user_version, SQLite's default of 0
  // stands, which is how the version 0 cases arise. The names are not only labels: the loop picks
  // its expectations by how a name starts or ends, so renaming a case can change what is checked.
  const struct {
    const char* name;
    std::string sql; // how another tool or an older version left the log
  } cases[] = {
      {"version 1",
       std::string(PlainSqlite::VersionOneSchema) + VersionOneRows + "PRAGMA user_version = 1;"},
      {"version 0 by another tool", std::string(PlainSqlite::VersionOneSchema) + VersionOneRows},
      {"version 0 with a column of its own",
       std::string(PlainSqlite::VersionOneSchema) + VersionOneRows +
           "ALTER TABLE rides ADD COLUMN note TEXT; UPDATE rides SET note = 'mine';"},
      {"version 2 without the id", std::string(PlainSqlite::VersionOneSchema) + VersionOneRows +
                                       PlainSqlite::VersionTwoAdditions +
                                       "PRAGMA user_version = 2;"},
      {"version 3", std::string(PlainSqlite::VersionOneSchema) + VersionOneRows +
                        PlainSqlite::VersionTwoAdditions +
                        "PRAGMA application_id = 1380533317; PRAGMA user_version = 3;"},
      {"version 4 with beats and hearts",
       std::string(PlainSqlite::VersionOneSchema) + VersionOneRows +
           PlainSqlite::VersionTwoAdditions +
           "CREATE TABLE heart_settings (slot INTEGER, rider TEXT, max_heart_rate INTEGER, "
           "resting_heart_rate INTEGER, threshold_heart_rate INTEGER, sex TEXT, "
           "PRIMARY KEY (slot, rider));"
           "INSERT INTO heart_rate SELECT id, 20.0, 120 FROM rides;"
           "INSERT INTO heart_settings VALUES (1, 'Ann', 190, 50, 170, 'female');"
           "PRAGMA application_id = 1380533317; PRAGMA user_version = 4;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path log = TestPaths::freshFolder("schema-upgrade") / "ridelog.db";
    PlainSqlite::run(log, c.sql);
    RideLogSchema::openForWriting(log);
    EXPECT_EQ(PlainSqlite::value(log, "PRAGMA user_version"), "5");
    // Checked for all cases, those that began without an id included. The cases that set it write
    // the same number in decimal: 1380533317 is 0x52494445.
    EXPECT_EQ(PlainSqlite::value(log, "PRAGMA application_id"), OurId);
    EXPECT_EQ(PlainSqlite::query(log, AllRideColumns), VersionOneValues);
    // The averages stay NULL even in the version 4 case, where each ride has a stored sample of
    // 120 bpm: an upgrade does not work out figures for old rides.
    EXPECT_EQ(PlainSqlite::query(log, "SELECT count(*) FROM rides WHERE avg_heart_rate IS NULL "
                                      "AND max_heart_rate IS NULL"),
              (Rows{{"3"}}));
    // Only the version 4 case brings its own samples and settings: its INSERT ... SELECT adds one
    // sample for each of the three rides, hence 3, and there is one settings row. The others must
    // come out with both tables present and empty.
    const bool four = std::string(c.name).starts_with("version 4");
    EXPECT_EQ(PlainSqlite::value(log, "SELECT count(*) FROM heart_rate"), four ? "3" : "0");
    EXPECT_EQ(PlainSqlite::value(log, "SELECT count(*) FROM heart_settings"), four ? "1" : "0");
    // The query fails if one of these columns is missing, so a count of 3 shows both that they
    // exist and that the old rides hold no made-up value in them.
    EXPECT_EQ(PlainSqlite::query(log, "SELECT count(*) FROM rides WHERE distance_measured IS NULL "
                                      "AND avg_cadence IS NULL AND avg_power IS NULL"),
              (Rows{{"3"}}));
    EXPECT_EQ(PlainSqlite::value(log, "SELECT count(*) FROM bike"), "0");
    // Picks the case whose table has a note column unknown to the log. The column and its text
    // must outlive the upgrade, which rules out rebuilding the table from the known columns alone.
    if (std::string(c.name).ends_with("own")) {
      EXPECT_EQ(PlainSqlite::value(log, "SELECT count(*) FROM rides WHERE note = 'mine'"), "3");
    }
    // A second opening finds nothing to do.
    RideLogSchema::openForWriting(log);
    EXPECT_EQ(PlainSqlite::query(log, AllRideColumns), VersionOneValues);
  }
}

// The reader must cope with a version-1 file as it stands, since it may not upgrade it: what the
// old table has no column for comes back as an empty optional.
TEST(RideLogSchema, ReadingAnOlderLogGivesItsRowsAndChangesNoByte) {
  const fs::path log = TestPaths::freshFolder("schema-read-old") / "ridelog.db";
  PlainSqlite::run(log, std::string(PlainSqlite::VersionOneSchema) + VersionOneRows +
                            "PRAGMA user_version = 1;");
  const std::string before = bytesOf(log);
  const std::vector<LoggedRide> rides = RideLogReader::readRides(log);
  ASSERT_EQ(rides.size(), 3u);
  // The second ride is the one checked in full because it is the awkward one: a comma and double
  // quotes in the name, a negative UTC offset, and an id that differs from its slot.
  EXPECT_EQ(rides[1].id, 2);
  EXPECT_EQ(rides[1].slot, 4);
  EXPECT_EQ(rides[1].rider, "Bo, \"the\" rider");
  EXPECT_EQ(rides[1].started, "2026-12-21T19:15:30-05:00");
  EXPECT_EQ(rides[1].level, 1);
  EXPECT_EQ(rides[1].plannedMinutes, 12);
  // Exact comparison of doubles is sound here, as 300.5 and 1207.0 have exact binary forms.
  EXPECT_EQ(rides[1].seconds, 300.5);
  EXPECT_EQ(rides[1].meters, 1207.0);
  EXPECT_EQ(rides[1].phase, RidePhase::WarmUp);
  EXPECT_EQ(rides[1].outcome, LoggedOutcome::Stopped);
  EXPECT_EQ(rides[1].levelAfter, 1);
  // Two ways to have no value: this ride stores NULL in level_after, while the line below asks for
  // a column the version-1 table does not have. Both must read as nullopt.
  EXPECT_EQ(rides[2].levelAfter, std::nullopt);
  EXPECT_EQ(rides[0].avgHeartRate, std::nullopt);
  EXPECT_TRUE(RideLogReader::readHeartRate(log, 1).empty());
  EXPECT_EQ(bytesOf(log), before);
  // One entry in the folder is the log itself, so the reader left no journal or other file beside
  // it.
  EXPECT_EQ(std::distance(fs::directory_iterator(log.parent_path()), fs::directory_iterator()), 1);
}

TEST(RideLogSchema, TheReaderGivesTheHeartRateOfVersion2) {
  const fs::path log = TestPaths::freshFolder("schema-read-new") / "ridelog.db";
  RideLogSchema::openForWriting(log);
  // The log was just made at the current version, so the first insert lists sixteen values in the
  // column order of rides. The samples go in with second 2.0 before 1.0, and 131 is their mean:
  // (122 + 140) / 2.
  PlainSqlite::run(log,
                   "INSERT INTO rides VALUES (7, 2, 'Cy', '2026-12-24T18:30:05+01:00', 5, "
                   "24, 12.0, 40.0, 'warm-up', 'interrupted', NULL, 131, 140, NULL, NULL, NULL);"
                   "INSERT INTO heart_rate VALUES (7, 2.0, 140), (7, 1.0, 122);");
  const std::vector<LoggedRide> rides = RideLogReader::readRides(log);
  ASSERT_EQ(rides.size(), 1u);
  EXPECT_EQ(rides[0].avgHeartRate, 131);
  EXPECT_EQ(rides[0].maxHeartRate, 140);
  const std::vector<HeartRateSample> samples = RideLogReader::readHeartRate(log, 7);
  ASSERT_EQ(samples.size(), 2u);
  // The later-inserted sample comes first: samples are returned by their second, not in the order
  // they were stored.
  EXPECT_EQ(samples[0].second, 1.0);
  EXPECT_EQ(samples[0].bpm, 122);
  EXPECT_EQ(samples[1].bpm, 140);
}

// A missing file is no error for either reading call; both give an empty list. SQLite's default
// open would create the file, which the last check on the folder would catch.
TEST(RideLogSchema, NoLogIsAnEmptyLogAndReadingMakesNone) {
  const fs::path folder = TestPaths::freshFolder("schema-none");
  EXPECT_TRUE(RideLogReader::readRides(folder / "ridelog.db").empty());
  EXPECT_TRUE(RideLogReader::readHeartRate(folder / "ridelog.db", 1).empty());
  EXPECT_TRUE(fs::is_empty(folder));
}

// Databases that are no log of ours by their id: one with nothing in it is made our log, one
// holding the documented table is upgraded, and another program's is refused by the writer
// and the reader alike, without a byte of it or a file beside it changed.
TEST(RideLogSchema, OnlyAnEmptyDatabaseOrALogIsTakenAsOurs) {
  // In each case exactly one of refused and rides is set, and refused decides which half of the
  // loop runs. The id is decisive before the tables are: a file with a proper rides table is
  // refused for its foreign id, and so is one that holds an id of 1 and no table. The message
  // gives the id as eight hex digits, so 1196444487 appears as 0x47504B47.
  const struct {
    const char* name;
    std::string sql;     // what another program left; empty: a file of no bytes
    const char* refused; // why; none: taken
    const char* rides;   // of a file taken
  } cases[] = {
      {"other tables and no rides",
       "CREATE TABLE tracks (id INTEGER PRIMARY KEY, name TEXT);"
       "INSERT INTO tracks (name) VALUES ('river loop');",
       "it belongs to another program: it has tables but none named 'rides'", nullptr},
      {"a table named rides in another program's file",
       std::string(PlainSqlite::VersionOneSchema) + VersionOneRows +
           "PRAGMA application_id = 1196444487;", // GeoPackage's
       "it belongs to another program: its application_id is 0x47504B47", nullptr},
      {"another program's id and nothing else", "PRAGMA application_id = 1;",
       "it belongs to another program: its application_id is 0x00000001", nullptr},
      {"another program's, in its write-ahead journal",
       "PRAGMA journal_mode = WAL; CREATE TABLE tracks (id INTEGER PRIMARY KEY);",
       "it belongs to another program: it has tables but none named 'rides'", nullptr},
      {"an empty file", "", nullptr, "0"},
      {"a database with no tables", "CREATE TABLE t (x); DROP TABLE t;", nullptr, "0"},
      {"a version-1 log without the id",
       std::string(PlainSqlite::VersionOneSchema) + VersionOneRows + "PRAGMA user_version = 1;",
       nullptr, "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = TestPaths::freshFolder("schema-whose");
    const fs::path log = folder / "ridelog.db";
    // The temporary stream creates the file and closes it at once with zero bytes in it, which
    // SQLite takes for an empty database.
    if (c.sql.empty())
      std::ofstream{log};
    else
      PlainSqlite::run(log, c.sql);
    const std::string before = bytesOf(log);
    const std::vector<std::string> names = namesIn(folder);
    if (c.refused) {
      expectRefusedBothWays(log, c.refused);
      // Opening a write-ahead database in the usual way puts files beside it even for a read, so
      // equal bytes alone would not show that the folder was left alone.
      EXPECT_EQ(namesIn(folder), names);
      continue;
    }
    // The reader goes first, while the file does not yet carry our id, and must give its rides
    // without claiming or upgrading it. Only then does the writer turn it into a log, after which
    // the same count must still be read.
    EXPECT_EQ(std::to_string(RideLogReader::readRides(log).size()), c.rides);
    EXPECT_EQ(bytesOf(log), before);
    RideLogSchema::openForWriting(log);
    EXPECT_EQ(PlainSqlite::value(log, "PRAGMA user_version"), "5");
    EXPECT_EQ(PlainSqlite::value(log, "PRAGMA application_id"), OurId);
    EXPECT_EQ(PlainSqlite::value(log, "SELECT count(*) FROM rides"), c.rides);
    EXPECT_EQ(PlainSqlite::value(log, "SELECT count(*) FROM heart_rate"), "0");
    EXPECT_EQ(std::to_string(RideLogReader::readRides(log).size()), c.rides);
  }
}

// Files the log cannot use: both ways of opening refuse them, and not a byte of them changes.
TEST(RideLogSchema, AnUnusableFileIsRefusedAndLeftAsItIs) {
  // The reason is compared word for word, so it also shows which check turned the file down. The
  // makers are captureless lambdas, as a plain function pointer needs.
  const struct {
    const char* name;
    void (*make)(const fs::path& log);
    const char* reason;
  } cases[] = {
      {"newer version",
       [](const fs::path& log) {
         // The rides table in this file is a proper one, so the version number alone, one above
         // the 5 known, brings the refusal.
         PlainSqlite::run(log, std::string(PlainSqlite::VersionOneSchema) + VersionOneRows +
                                   "PRAGMA user_version = 6;");
       },
       "it was made by a newer version of the program (schema version 6; this one knows 5)"},
      {"not a database",
       [](const fs::path& log) {
         // 17 bytes of text and 600 of filler make 617, more than the 100 bytes of an SQLite
         // header, so the file is judged by its content and not for being too short.
         std::ofstream(log) << "slot,rider\n1,Ann\n" << std::string(600, 'x');
       },
       "it is not an SQLite database"},
      {"damaged",
       [](const fs::path& log) {
         PlainSqlite::run(log, std::string(PlainSqlite::VersionOneSchema) + VersionOneRows +
                                   "PRAGMA user_version = 1;");
         // The schema's page torn: the header stands, what follows is noise.
         std::fstream file(log, std::ios::in | std::ios::out | std::ios::binary);
         // SQLite's file header fills bytes 0 to 99, so the noise covers bytes 100 to 299, where
         // the first page's tree begins. Opening with both in and out keeps the rest of the file;
         // out alone would empty it.
         file.seekp(100);
         file << std::string(200, '\x5a');
       },
       "the database in it is damaged"},
      {"rides without a column",
       [](const fs::path& log) {
         // The version passes, but the table stops after slot, so rider is the first column found
         // missing and the one named in the message.
         PlainSqlite::run(log, "CREATE TABLE rides (id INTEGER PRIMARY KEY, slot INTEGER);"
                               "PRAGMA user_version = 1;");
       },
       "its table 'rides' has no column 'rider'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = TestPaths::freshFolder("schema-unusable");
    const fs::path log = folder / "ridelog.db";
    c.make(log);
    expectRefusedBothWays(log, c.reason);
    EXPECT_FALSE(fs::exists(folder / "ridelog.db-wal"));
  }
}
} // namespace

namespace {
// A log of ours (write-ahead journal) read where the reader may write nothing, or while
// another program writes it: its rows, and no file left beside it that was not there.
TEST(RideLogSchema, ALogIsReadWhereverItMayBeReadAndLeavesNoFileBehind) {
  // A folder with read and execute permission but no write can be listed and entered, yet no file
  // can be made in it. That matters for a write-ahead log, because SQLite normally wants its side
  // files next to the database even to read.
  const struct {
    const char* name;
    fs::perms folder, file;
    bool otherWriter;
  } cases[] = {
      {"writable", fs::perms::owner_all, fs::perms::owner_read | fs::perms::owner_write, false},
      {"read-only file", fs::perms::owner_all, fs::perms::owner_read, false},
      {"read-only folder", fs::perms::owner_read | fs::perms::owner_exec,
       fs::perms::owner_read | fs::perms::owner_write, false},
      {"both read-only", fs::perms::owner_read | fs::perms::owner_exec, fs::perms::owner_read,
       false},
      {"another program writing", fs::perms::owner_all,
       fs::perms::owner_read | fs::perms::owner_write, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = TestPaths::freshFolder("schema-read-anywhere");
    const fs::path log = folder / "ridelog.db";
    RideLogSchema::openForWriting(log);
    PlainSqlite::run(log, "INSERT INTO rides (slot, rider) VALUES (2, 'Di')");
    // Declared outside the if so that the other writer and its open transaction last through the
    // read and the checks, until the end of this case.
    std::optional<PlainSqlite::WriteLock> writer;
    if (c.otherWriter) {
      writer.emplace(log);
      sqlite3_exec(writer->db, "INSERT INTO rides (slot, rider) VALUES (3, 'Ed')", nullptr, nullptr,
                   nullptr);
    }
    // Listed after the other writer has begun, so files that its connection made count as already
    // there; only what the reader adds would differ.
    const std::vector<std::string> before = namesIn(folder);
    fs::permissions(log, c.file);
    fs::permissions(folder, c.folder);
    std::vector<LoggedRide> rides;
    {
      // Permission bits do not hold back the superuser, so the read is done under this guard. Its
      // block ends before the folder's permissions are given back.
      FileFaults::AsOrdinaryUser ordinary;
      rides = RideLogReader::readRides(log);
    }
    // Must come before the ASSERT below, which leaves the test when it fails and would otherwise
    // leave a folder that cannot be written to or cleared.
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_EQ(rides.size(), 1u); // not what the other program has yet to commit
    EXPECT_EQ(rides[0].rider, "Di");
    EXPECT_EQ(namesIn(folder), before);
  }
}
} // namespace

namespace {
// What a writer stopped mid-run leaves: rides committed in the write-ahead journal only.
TEST(RideLogSchema, ALogLeftWithItsJournalIsReadWithItAndNotCarriedIntoTheFile) {
  const fs::path folder = TestPaths::freshFolder("schema-read-journal");
  const fs::path log = folder / "ridelog.db";
  RideLogSchema::openForWriting(log);
  sqlite3* db = nullptr;
  sqlite3_open(log.c_str(), &db);
  // Closing the last connection normally copies the journal into the database and deletes it. This
  // setting prevents that, and turning off wal_autocheckpoint below keeps a commit from doing the
  // copying earlier.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_exec(db,
               "PRAGMA wal_autocheckpoint = 0; INSERT INTO rides (slot, rider) VALUES (4, 'Flo')",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // The rest of the test means nothing without the journal file, so stop here if the setup did not
  // leave one.
  ASSERT_TRUE(fs::exists(folder / "ridelog.db-wal"));
  const std::string file = bytesOf(log), journal = bytesOf(folder / "ridelog.db-wal");
  const std::vector<LoggedRide> rides = RideLogReader::readRides(log);
  ASSERT_EQ(rides.size(), 1u);
  // The ride exists in the journal alone, so a reader that looked only at the main file would find
  // no rides.
  EXPECT_EQ(rides[0].rider, "Flo");
  EXPECT_EQ(bytesOf(log), file);
  EXPECT_EQ(bytesOf(folder / "ridelog.db-wal"), journal);

  // Made newer there by another version: the writer refuses it and leaves both as they are.
  sqlite3_open(log.c_str(), &db);
  // The setting belongs to a connection, not to the file, so the newly opened one needs it again.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // user_version is kept in the database's first page, and that page's new content goes to the
  // journal. The main file still says 5, so only an opening that takes the journal into account
  // sees 6.
  sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0; PRAGMA user_version = 6", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
  const std::string newerFile = bytesOf(log), newerJournal = bytesOf(folder / "ridelog.db-wal");
  EXPECT_THROW(RideLogSchema::openForWriting(log), RideLogError);
  EXPECT_THROW(RideLogReader::readRides(log), RideLogError);
  // A refused writer must not fold the journal in on closing either: both files are compared,
  // since such a copy would change the main file and remove the other.
  EXPECT_EQ(bytesOf(log), newerFile);
  EXPECT_EQ(bytesOf(folder / "ridelog.db-wal"), newerJournal);
}
} // namespace
