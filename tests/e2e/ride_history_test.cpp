/*
 * Runs the real binary with --history on small logs and compares its standard output, its error
 * text and its exit status with texts written out in full. The expected rows are constants shared
 * by several tests, one for each ride of writeLog and each output form; other tests build their
 * own log and rows. Each test makes its folder and log first, then runs the program there, so the
 * tests share no files. Besides the output, several tests check that reading leaves the log's
 * bytes, its schema version and the folder's contents as they were.
 */
#include "tests/e2e/binary_run.h"
#include "tests/support/folder_contents.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/safe_text.h"
#include "tests/support/test_paths.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

// `rideometrics --history` of the real program, on logs written by plain SQL as another tool
// would write them.
namespace {
namespace fs = std::filesystem;
using FolderContents::bytesOf;
using FolderContents::namesIn;

// Version 2, as the documentation gives it: a ride with a pulse, one of another slot whose
// name needs quoting, one cut off.
void writeLog(const fs::path& log) {
  // Ride 2 carries a two-byte letter, a comma and quotes, which the CSV has to quote and the JSON
  // to escape. Ride 3 has no level afterwards and no pulse, for the display of nulls. The two
  // beats belong to ride 1 and are what brings the load columns into the table for this log.
  PlainSqlite::run(
      log, std::string(PlainSqlite::VersionOneSchema) + PlainSqlite::VersionTwoAdditions +
               "INSERT INTO rides VALUES (1, 1, 'Ann', '2026-12-20T08:00:00+01:00', 3, 20, 1680.0, "
               "9012.5, 'cool-down', 'completed', 4, 131, 152);"
               "INSERT INTO rides VALUES (2, 4, 'B\xC3\xB6, \"the\" rider', "
               "'2026-12-21T19:15:30-05:00', "
               "1, 12, 300.5, 1207.0, 'warm-up', 'stopped', 1, NULL, NULL);"
               "INSERT INTO rides VALUES (3, 1, 'Ann', '2026-12-22T08:00:00+01:00', 4, 20, 600.0, "
               "3000.25, "
               "'workout', 'interrupted', NULL, NULL, NULL);"
               "INSERT INTO heart_rate VALUES (1, 20.0, 120), (1, 21.0, 152);"
               "PRAGMA user_version = 2;");
}

// LoadHeader below is built from this one, so it has to stay first: constants of one source file
// are initialised in the order they are written. Its line end is cut off there so that more
// columns can follow on the same line.
const std::string Header =
    "Started           Slot  Rider                 Plan min  Ridden min  Outcome      Level     "
    "Pulse avg / max\n";
// A log with beats has the columns of the loads, empty where there is none to show.
const std::string LoadHeader =
    Header.substr(0, Header.size() - 1) + "    Load  Zone min 1/2/3/4/5\n";
// 1680 seconds are 28.0 minutes. The start is shown in the ride's own local time: the offset
// +01:00 is dropped and 08:00 is not converted.
const std::string AnnFirst = "2026-12-20 08:00     1  Ann                         20        28.0  "
                             "completed    3 -> 4    131 / 152\n";
// The name has 15 characters in 16 bytes, and the padding counts characters: 15 and 13 spaces
// reach the same column as "Ann" with 25. 300.5 seconds round to 5.0 minutes, and the start loses
// its seconds.
const std::string Bo =
    "2026-12-21 19:15     4  B\xC3\xB6, \"the\" rider             12         5.0  "
    "stopped      1 -> 1    -\n";
// A missing level afterwards is a dash after the arrow, while a missing pulse is one dash for
// average and maximum together.
const std::string AnnCut = "2026-12-22 08:00     1  Ann                         20        10.0  "
                           "interrupted  4 -> -    -\n";

// All 23 columns are printed whatever the log's schema version, unlike the table's, which depend
// on the log. A value the log does not have is an empty field, so the expected rows below end in
// runs of commas: a ride with nothing after its level afterwards ends in 12 of them.
const std::string CsvHeader =
    "id,slot,rider,started,level,planned_minutes,seconds,meters,phase,"
    "outcome,level_after,avg_heart_rate,max_heart_rate,distance_measured,avg_cadence,avg_power,"
    "trimp,load,"
    "zone1_seconds,zone2_seconds,zone3_seconds,zone4_seconds,"
    "zone5_seconds\n";
// A real that is a whole number loses its fraction, 1680.0 becoming 1680, while 9012.5 stays. What
// this log has no column for is null rather than left out, so each object has the same keys.
const std::string JsonAnnFirst =
    "  {\"id\": 1, \"slot\": 1, \"rider\": \"Ann\", \"started\": \"2026-12-20T08:00:00+01:00\", "
    "\"level\": 3, \"planned_minutes\": 20, \"seconds\": 1680, \"meters\": 9012.5, "
    "\"phase\": \"cool-down\", \"outcome\": \"completed\", \"level_after\": 4, "
    "\"avg_heart_rate\": 131, \"max_heart_rate\": 152, \"distance_measured\": null, "
    "\"avg_cadence\": null, \"avg_power\": null, \"trimp\": null, \"load\": null, "
    "\"zone_seconds\": null}";
const std::string JsonBo =
    "  {\"id\": 2, \"slot\": 4, \"rider\": \"B\\u00F6, \\\"the\\\" rider\", "
    "\"started\": \"2026-12-21T19:15:30-05:00\", \"level\": 1, \"planned_minutes\": 12, "
    "\"seconds\": 300.5, \"meters\": 1207, \"phase\": \"warm-up\", \"outcome\": \"stopped\", "
    "\"level_after\": 1, \"avg_heart_rate\": null, \"max_heart_rate\": null, "
    "\"distance_measured\": null, \"avg_cadence\": null, \"avg_power\": null, \"trimp\": null, "
    "\"load\": null, \"zone_seconds\": null}";
// The interrupted ride: its level afterwards is null, not 0 or the level before.
const std::string JsonAnnCut =
    "  {\"id\": 3, \"slot\": 1, \"rider\": \"Ann\", \"started\": \"2026-12-22T08:00:00+01:00\", "
    "\"level\": 4, \"planned_minutes\": 20, \"seconds\": 600, \"meters\": 3000.25, "
    "\"phase\": \"workout\", \"outcome\": \"interrupted\", \"level_after\": null, "
    "\"avg_heart_rate\": null, \"max_heart_rate\": null, \"distance_measured\": null, "
    "\"avg_cadence\": null, \"avg_power\": null, \"trimp\": null, \"load\": null, "
    "\"zone_seconds\": null}";

// One log serves all the cases, so the bytes taken before the first run are compared after the
// last one.
TEST(RideHistory, PrintsALogWrittenByPlainSqlInEachForm) {
  const fs::path folder = TestPaths::freshFolder("history-forms");
  writeLog(folder / "ridelog.db");
  const std::string before = bytesOf(folder / "ridelog.db");
  // The load columns depend on the whole log and not on the rides chosen: slot 7 has no ride, yet
  // its table still has LoadHeader. A rider without rides is no error but a header alone, or "[]"
  // in JSON. The options are also given in different orders, which must not matter.
  const struct {
    std::vector<std::string> arguments;
    std::string output;
  } cases[] = {
      {{"--history"}, LoadHeader + AnnFirst + Bo + AnnCut},
      {{"--history", "--rider", "1"}, LoadHeader + AnnFirst + AnnCut},
      {{"--history", "--rider", "7"}, LoadHeader},
      {{"--history", "--json"},
       "[\n" + JsonAnnFirst + ",\n" + JsonBo + ",\n" + JsonAnnCut + "\n]\n"},
      {{"--json", "--history", "--rider", "4"}, "[\n" + JsonBo + "\n]\n"},
      {{"--history", "--rider", "7", "--json"}, "[]\n"},
      {{"--history", "--csv"},
       CsvHeader +
           "1,1,Ann,2026-12-20T08:00:00+01:00,3,20,1680,9012.5,cool-down,completed,4,131,152,,,,,,,"
           ",,,"
           "\n"
           "2,4,\"B\xC3\xB6, \"\"the\"\" rider\",2026-12-21T19:15:30-05:00,1,12,300.5,1207,warm-up,"
           "stopped,1,,,,,,,,,,,,\n"
           "3,1,Ann,2026-12-22T08:00:00+01:00,4,20,600,3000.25,workout,interrupted,,,,,,,,,,,,,\n"},
      {{"--history", "--csv", "--rider", "2"}, CsvHeader},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments[1] : c.arguments[0]);
    const BinaryRun run = runBinary(c.arguments, folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.output, c.output);
  }
  EXPECT_EQ(bytesOf(folder / "ridelog.db"), before);
  // SQLite may put a journal or a write-ahead log beside a database; the log's name alone in the
  // folder shows that none was left.
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"ridelog.db"});
}

// The bike's columns are in the table only for a log with such a value, each on its own.
TEST(RideHistory, TheBikesFiguresAreShownWhereTheLogHasThem) {
  // The newest schema the program knows, written out here since the bike's columns and table are
  // needed. Bo's ride has no bike values, so its row shows what a ride without them looks like
  // beside one with them. The table of beats stays empty, which keeps the load columns out of the
  // expected header.
  const std::string Version5 =
      std::string(PlainSqlite::VersionOneSchema) +
      "ALTER TABLE rides ADD COLUMN avg_heart_rate INTEGER;"
      "ALTER TABLE rides ADD COLUMN max_heart_rate INTEGER;"
      "ALTER TABLE rides ADD COLUMN distance_measured REAL;"
      "ALTER TABLE rides ADD COLUMN avg_cadence INTEGER;"
      "ALTER TABLE rides ADD COLUMN avg_power INTEGER;"
      "CREATE TABLE heart_rate (ride INTEGER REFERENCES rides(id), second REAL, bpm INTEGER);"
      "CREATE TABLE bike (ride INTEGER REFERENCES rides(id), second REAL, cadence INTEGER, "
      "speed REAL, power INTEGER);"
      "PRAGMA application_id = 1380533317; PRAGMA user_version = 5;"
      "INSERT INTO rides VALUES (2, 4, 'Bo', '2026-12-21T19:15:30-05:00', 1, 12, 300.5, 1207.0, "
      "'warm-up', 'stopped', 1, NULL, NULL, NULL, NULL, NULL);";
  const std::string Bo = "2026-12-21 19:15     4  Bo                          12         5.0  "
                         "stopped      1 -> 1    -";
  const std::string Ann = "2026-12-20 08:00     1  Ann                         20        28.0  "
                          "completed    3 -> 4    -";
  // The header without its line end, as the bike's columns are appended to that line.
  const std::string Start = Header.substr(0, Header.size() - 1);
  // The distance is stored in metres and shown in kilometres with two decimals: 12345.6 gives
  // 12.35 and 800 gives 0.80. In the second case no ride has a cadence or a power, so those two
  // columns are absent; Bo gets a dash in each column that is there.
  const struct {
    const char* name;
    const char* ann; // distance_measured, avg_cadence, avg_power
    std::string table;
    const char* csv; // Ann's bike columns
  } cases[] = {
      {"all three", "12345.6, 88, 151",
       Start + "  Cadence  Power       Km\n" + Ann + "                     88    151    12.35\n" +
           Bo + "                      -      -        -\n",
       ",12345.6,88,151,"},
      {"a distance alone", "800, NULL, NULL",
       Start + "       Km\n" + Ann + "                   0.80\n" + Bo + "                      -\n",
       ",800,,,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same folder name is used for both cases, so it has to come back empty: creating the
    // tables again in a log left from the first case would fail.
    const fs::path folder = TestPaths::freshFolder("history-bike");
    // Ann's ride is inserted after Bo's but expected before it, as both its id and its start are
    // the lower ones; the order of insertion does not decide.
    PlainSqlite::run(folder / "ridelog.db",
                     Version5 +
                         "INSERT INTO rides VALUES (1, 1, 'Ann', '2026-12-20T08:00:00+01:00', 3, "
                         "20, 1680.0, 9012.5, 'cool-down', 'completed', 4, NULL, NULL, " +
                         c.ann + ");");
    const BinaryRun table = runBinary({"--history"}, folder);
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.output, c.table);
    const BinaryRun csv = runBinary({"--history", "--csv"}, folder);
    EXPECT_TRUE(csv.output.starts_with(CsvHeader)) << csv.output;
    // "4,," is the level afterwards and the empty average pulse; the comma that starts the case's
    // text closes the empty maximum. The whole reads "4,,,12345.6,88,151,", which ties the figures
    // to their columns.
    EXPECT_NE(csv.output.find(std::string("4,,") + c.csv), std::string::npos) << csv.output;
  }
}

// The version 1 table has no pulse columns, so those fields are empty just as if they were null.
TEST(RideHistory, AVersion1LogIsShownWithoutPulseAndNotUpgraded) {
  const fs::path folder = TestPaths::freshFolder("history-v1");
  PlainSqlite::run(folder / "ridelog.db",
                   std::string(PlainSqlite::VersionOneSchema) +
                       "INSERT INTO rides VALUES (9, 2, 'Cy', '2026-12-23T10:00:00+00:00', 2, 12, "
                       "90.0, 400.0, 'warm-up', 'stopped', 2); PRAGMA user_version = 1;");
  const BinaryRun run = runBinary({"--history", "--csv"}, folder);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            CsvHeader +
                "9,2,Cy,2026-12-23T10:00:00+00:00,2,12,90,400,warm-up,stopped,2,,,,,,,,,,,,\n");
  // Read back from the file after the run: an upgrade on opening would have raised this number.
  EXPECT_EQ(PlainSqlite::value(folder / "ridelog.db", "PRAGMA user_version"), "1");
}

TEST(RideHistory, NoLogIsAnEmptyHistoryAndMakesNothing) {
  const fs::path root = TestPaths::freshFolder("history-none");
  // The data folder is named but not made. With XDG_DATA_HOME pointing to it, --home looks there
  // and not in the folder of whoever runs the tests, and a program that made its folder on the way
  // would be noticed at the end.
  const fs::path here = root / "here", data = root / "data";
  fs::create_directory(here);
  // A log that does not exist gives the same empty forms as a rider without rides, with status 0.
  // The table has the plain header here, as there are no beats to bring in the load columns.
  const struct {
    std::vector<std::string> arguments;
    const char* output;
  } cases[] = {
      {{"--history"}, Header.c_str()},
      {{"--history", "--json"}, "[]\n"},
      {{"--history", "--csv"}, CsvHeader.c_str()},
      {{"--history", "--home"}, Header.c_str()},
      {{"--home", "--history", "--json", "--rider", "3"}, "[]\n"},
  };
  for (const auto& c : cases) {
    const BinaryRun run = runBinary(c.arguments, here, {"XDG_DATA_HOME=" + data.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.output, c.output);
  }
  // Neither an empty database in the current folder nor the per-user folder may come from merely
  // asking for the history.
  EXPECT_TRUE(fs::is_empty(here));
  EXPECT_FALSE(fs::exists(data));
}

// The current folder holds no log, so Bo's row can come from the per-user folder alone. The header
// keeps the load columns although the beats belong to Ann's ride, which --rider 4 leaves out.
TEST(RideHistory, ReadsThePerUserFolderWithHome) {
  const fs::path root = TestPaths::freshFolder("history-home");
  fs::create_directories(root / "data" / "rideometrics");
  fs::create_directory(root / "here");
  writeLog(root / "data" / "rideometrics" / "ridelog.db");
  const BinaryRun run = runBinary({"--history", "--home", "--rider", "4"}, root / "here",
                                  {"XDG_DATA_HOME=" + (root / "data").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, LoadHeader + Bo);
}

// An unusable log differs from a missing one: status 1, a reason on standard error and nothing on
// standard output, so that a script reading the JSON or CSV does not take a failure for an empty
// history.
TEST(RideHistory, AnUnusableLogIsItsReasonAndStatus1) {
  // The second log is one schema version above what the program knows. The third is a proper
  // database whose table of rides lacks needed columns, of which the message names the rider.
  const struct {
    const char* name;
    std::string sql; // empty: the file is this text
    const char* reason;
  } cases[] = {
      {"not a database", "", "it is not an SQLite database"},
      {"newer", std::string(PlainSqlite::VersionOneSchema) + "PRAGMA user_version = 6;",
       "it was made by a newer version of the program (schema version 6; this one knows 5)"},
      {"no column", "CREATE TABLE rides (id INTEGER PRIMARY KEY, slot INTEGER);",
       "its table 'rides' has no column 'rider'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = TestPaths::freshFolder("history-unusable");
    // The stream is a temporary closed at the end of its statement, so the text is in the file
    // before its bytes are read below.
    if (c.sql.empty())
      std::ofstream(folder / "ridelog.db") << "id,slot\n" << std::string(1000, 'r');
    else
      PlainSqlite::run(folder / "ridelog.db", c.sql);
    const std::string before = bytesOf(folder / "ridelog.db");
    for (const char* form : {"--json", "--csv"}) {
      const BinaryRun run = runBinary({"--history", form}, folder);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.output, "");
      EXPECT_EQ(run.error, std::string("rideometrics: cannot read the ride log 'ridelog.db': ") +
                               c.reason + "\n");
    }
    // A log that is refused must also stay as it was, above all one of a newer version.
    EXPECT_EQ(bytesOf(folder / "ridelog.db"), before);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"ridelog.db"});
  }
}

// Another tool may put any value of SQLite in any column: each is shown as it is stored, and a
// slot that is no slot of the program's belongs to no rider.
TEST(RideHistory, ValuesOfAnotherToolAreShownAsTheyAreStored) {
  // The numbers sit just past what narrower types hold: 4294967297 is 2^32 + 1, 2147483648 is
  // 2^31, and 9223372036854775807 is the largest 64-bit integer. 9e999 is too large for a real, so
  // SQLite stores infinity. Ride 2 has text where numbers belong and nulls nearly everywhere else.
  const fs::path folder = TestPaths::freshFolder("history-values");
  PlainSqlite::run(
      folder / "ridelog.db",
      std::string(PlainSqlite::VersionOneSchema) + PlainSqlite::VersionTwoAdditions +
          "INSERT INTO rides VALUES (1, 4294967297, 'Max', '2026-12-20T08:00:00+01:00', "
          "2147483648, 20, 1e300, -5, 'workout', 'completed', 9223372036854775807, 300, NULL);"
          "INSERT INTO rides VALUES (2, NULL, NULL, NULL, 'abc', 'twenty', 'x', NULL, NULL, NULL, "
          "'none', NULL, NULL);"
          "INSERT INTO rides VALUES (3, 1, 'Ann', '2026-12-21T08:00:00+01:00', -5, 12, 9e999, "
          "-0.5, 'warm-up', 'stopped', 13, NULL, 2.5);"
          "PRAGMA user_version = 2;");
  // The large integers come out digit for digit, which they would not if they passed through a
  // double: 9223372036854775807 would turn into 9223372036854775808.
  const std::string json1 =
      "  {\"id\": 1, \"slot\": 4294967297, \"rider\": \"Max\", "
      "\"started\": \"2026-12-20T08:00:00+01:00\", \"level\": 2147483648, "
      "\"planned_minutes\": 20, \"seconds\": 1e+300, \"meters\": -5, \"phase\": \"workout\", "
      "\"outcome\": \"completed\", \"level_after\": 9223372036854775807, "
      "\"avg_heart_rate\": 300, \"max_heart_rate\": null, \"distance_measured\": null, "
      "\"avg_cadence\": null, \"avg_power\": null, \"trimp\": null, \"load\": null, "
      "\"zone_seconds\": null}";
  // A text in a number's column is written as a JSON string, "abc", and is not turned into 0 or
  // null.
  const std::string json2 =
      "  {\"id\": 2, \"slot\": null, \"rider\": null, \"started\": null, \"level\": \"abc\", "
      "\"planned_minutes\": \"twenty\", \"seconds\": \"x\", \"meters\": null, \"phase\": null, "
      "\"outcome\": null, \"level_after\": \"none\", \"avg_heart_rate\": null, "
      "\"max_heart_rate\": null, \"distance_measured\": null, \"avg_cadence\": null, "
      "\"avg_power\": null, \"trimp\": null, \"load\": null, \"zone_seconds\": null}";
  // JSON holds no infinity: the one real that is no finite number is null, as in the CSV.
  const std::string json3 =
      "  {\"id\": 3, \"slot\": 1, \"rider\": \"Ann\", \"started\": \"2026-12-21T08:00:00+01:00\", "
      "\"level\": -5, \"planned_minutes\": 12, \"seconds\": null, \"meters\": -0.5, "
      "\"phase\": \"warm-up\", \"outcome\": \"stopped\", \"level_after\": 13, "
      "\"avg_heart_rate\": null, \"max_heart_rate\": 2.5, \"distance_measured\": null, "
      "\"avg_cadence\": null, \"avg_power\": null, \"trimp\": null, \"load\": null, "
      "\"zone_seconds\": null}";
  // 1e300 seconds divided by 60 are 1.66667e+298 minutes. Values wider than their column push the
  // rest of the row to the right instead of being cut.
  const std::string table1 = "2026-12-20 08:00  4294967297  Max                         20  "
                             "1.66667e+298  completed    2147483648 -> 9223372036854775807  "
                             "300 / -\n";
  // The text 'x' is shown as it is where the minutes go, since it cannot be divided. A null start,
  // slot or rider is a dash.
  const std::string table2 = "-                    -  -                       twenty           x  "
                             "-            abc -> none  -\n";
  // The table does show the infinity, as "inf". With just one of the two pulse values missing, the
  // dash stands in its place: "- / 2.5".
  const std::string table3 = "2026-12-21 08:00     1  Ann                         12         inf  "
                             "stopped      -5 -> 13  - / 2.5\n";
  // The filter on slot 1 must leave out both the slot that would become 1 if cut to 32 bits and
  // the null slot of ride 2, so ride 3 remains alone.
  const struct {
    std::vector<std::string> arguments;
    std::string output;
  } cases[] = {
      {{"--history"}, Header + table1 + table2 + table3},
      {{"--history", "--json"}, "[\n" + json1 + ",\n" + json2 + ",\n" + json3 + "\n]\n"},
      {{"--history", "--csv"},
       CsvHeader +
           "1,4294967297,Max,2026-12-20T08:00:00+01:00,2147483648,20,1e+300,-5,workout,completed,"
           "9223372036854775807,300,,,,,,,,,,,\n"
           "2,,,,abc,twenty,x,,,,none,,,,,,,,,,,,\n"
           "3,1,Ann,2026-12-21T08:00:00+01:00,-5,12,,-0.5,warm-up,stopped,13,,2.5,,,,,,,,,,\n"},
      // 4294967297 is no slot 1, whatever its lowest 32 bits.
      {{"--history", "--rider", "1"}, Header + table3},
      {{"--history", "--rider", "1", "--json"}, "[\n" + json3 + "\n]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const BinaryRun run = runBinary(c.arguments, folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.output, c.output);
  }
}

// The history is printed as it is read: a log of many rides gives each of them, in order, in
// the same form as a few.
TEST(RideHistory, ALongLogIsPrintedWholeAndInOrder) {
  const fs::path folder = TestPaths::freshFolder("history-long");
  // Used by the SQL and by the loop of expected rows, so both have the same number of rides.
  constexpr int Rides = 5000;
  PlainSqlite::run(folder / "ridelog.db",
                   std::string(PlainSqlite::VersionOneSchema) +
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       std::to_string(Rides) +
                       ") INSERT INTO rides SELECT i, 1 + i % 7, 'Rider ' || i, "
                       "'2026-12-20T08:00:00+01:00', 1, 20, i + 0.5, i * 10, 'workout', "
                       "'completed', 1 FROM n; PRAGMA user_version = 1;");
  // The CSV row the SQL above leads to. For i = 8 the slot is 1 + 8 % 7 = 2, the seconds are 8.5
  // and the metres 80; the slots stay within 1 to 7.
  const auto row = [](int i) {
    return std::to_string(i) + "," + std::to_string(1 + i % 7) + ",Rider " + std::to_string(i) +
           ",2026-12-20T08:00:00+01:00,1,20," + std::to_string(i) + ".5," + std::to_string(i * 10) +
           ",workout,completed,1,,,,,,,,,,,,\n";
  };
  // Both expected texts are built in one pass and compared whole, so a ride that is lost, doubled
  // or out of place shows. In the JSON each object but the last is followed by a comma, which a
  // program printing as it reads has to decide without knowing how many rides come.
  std::string csv = CsvHeader, json = "[\n";
  for (int i = 1; i <= Rides; ++i) {
    csv += row(i);
    json += "  {\"id\": " + std::to_string(i) + ", \"slot\": " + std::to_string(1 + i % 7) +
            ", \"rider\": \"Rider " + std::to_string(i) +
            "\", \"started\": \"2026-12-20T08:00:00+01:00\", \"level\": 1, "
            "\"planned_minutes\": 20, \"seconds\": " +
            std::to_string(i) + ".5, \"meters\": " + std::to_string(i * 10) +
            ", \"phase\": \"workout\", \"outcome\": \"completed\", \"level_after\": 1, "
            "\"avg_heart_rate\": null, \"max_heart_rate\": null, \"distance_measured\": null, "
            "\"avg_cadence\": null, \"avg_power\": null, \"trimp\": null, \"load\": null, "
            "\"zone_seconds\": null}" +
            (i < Rides ? ",\n" : "\n");
  }
  json += "]\n";
  const BinaryRun asCsv = runBinary({"--history", "--csv"}, folder);
  EXPECT_EQ(asCsv.status, 0);
  EXPECT_EQ(asCsv.output, csv);
  const BinaryRun asJson = runBinary({"--history", "--json"}, folder);
  EXPECT_EQ(asJson.status, 0);
  EXPECT_EQ(asJson.output, json);
}

// Whatever another tool put in a text, no byte of it acts on the terminal.
TEST(RideHistory, ShowsOnlySafeCharacters) {
  const fs::path folder = TestPaths::freshFolder("history-safe");
  // The name holds an escape with "[2J", which would clear a screen, a bell, the one-character
  // form of the escape's opening (155), a byte that is no UTF-8, and a line feed with a carriage
  // return. The start, the phase and the outcome carry controls too, so the name is not the one
  // text that is checked.
  PlainSqlite::run(folder / "ridelog.db",
                   std::string(PlainSqlite::VersionOneSchema) +
                       "INSERT INTO rides VALUES (1, 1, 'A' || char(27) || '[2J' || char(7) || "
                       "char(155) || 'b' || CAST(X'FF0A0D' AS TEXT) || ',', "
                       "'2026' || char(8), 1, 1, 1.0, 1.0, char(27), 'x' || char(127), NULL);");
  for (const char* form : {"--history", "--json", "--csv"}) {
    SCOPED_TRACE(form);
    // The table is --history alone; the other two forms need their option beside it.
    const BinaryRun run =
        runBinary(std::string(form) == "--history" ? std::vector<std::string>{"--history"}
                                                   : std::vector<std::string>{"--history", form},
                  folder);
    EXPECT_EQ(run.status, 0);
    // The line ends the program prints itself are taken out first, so that the check sees just
    // what lies within the lines.
    std::string lines = run.output;
    std::erase(lines, '\n');
    EXPECT_TRUE(isSafeText(lines)) << run.output;
    // One question mark stands for each control and for the stray byte: ESC, then "[2J", then two
    // for the bell and 155, and three after the b. The printable "[2J" may stay, as without the
    // escape it is plain text. The comma at the end makes the CSV quote the name, which must not
    // change the marks.
    EXPECT_NE(run.output.find("A?[2J??b???,"), std::string::npos) << run.output;
  }
}

// The controls that turn text around them (an override, an embedding, an isolate, their end,
// a mark) are shown as the other controls in the table and the CSV; JSON writes them as their
// escapes, as it writes everything outside ASCII.
TEST(RideHistory, BidirectionalControlsReachNoTerminal) {
  const fs::path folder = TestPaths::freshFolder("history-bidi");
  // Five embeddings and overrides with their end, four isolates with theirs, and three marks.
  // Their UTF-8 takes two or three bytes, so a replacement made byte by byte would print too many
  // question marks.
  const unsigned controls[] = {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066,
                               0x2067, 0x2068, 0x2069, 0x200E, 0x200F, 0x061C};
  std::string sql = PlainSqlite::VersionOneSchema;
  // One ride for each control, in the rider and in the outcome. The loop further down pairs the
  // rows with this array by position, so the order here must stay that of the output.
  for (const unsigned c : controls)
    sql += "INSERT INTO rides (slot, rider, started, outcome) VALUES (1, 'a' || char(" +
           std::to_string(c) + ") || 'b', '2026-12-20T08:00:00+01:00', 'x' || char(" +
           std::to_string(c) + "));";
  PlainSqlite::run(folder / "ridelog.db", sql + "PRAGMA user_version = 1;");
  const BinaryRun table = runBinary({"--history"}, folder);
  const BinaryRun csv = runBinary({"--history", "--csv"}, folder);
  const BinaryRun json = runBinary({"--history", "--json"}, folder);
  for (const BinaryRun* run : {&table, &csv, &json}) {
    EXPECT_EQ(run->status, 0);
    std::string lines = run->output;
    std::erase(lines, '\n');
    EXPECT_TRUE(isSafeText(lines)) << run->output;
  }
  // Both positions start behind the header and move on by one whole line, its end included, for
  // each control. This log has no beats, so the table's header is the plain one.
  std::size_t row = CsvHeader.size(), tableRow = Header.size();
  for (const unsigned c : controls) {
    SCOPED_TRACE(c);
    const std::string line = csv.output.substr(row, csv.output.find('\n', row) + 1 - row);
    EXPECT_NE(line.find(",a?b,2026-12-20T08:00:00+01:00,"), std::string::npos) << line;
    EXPECT_NE(line.find(",x?,"), std::string::npos) << line;
    row += line.size();
    const std::string shown =
        table.output.substr(tableRow, table.output.find('\n', tableRow) + 1 - tableRow);
    // The rider's column starts at 24, counted in bytes, which works as all before it is ASCII.
    // The two spaces after "a?b" show that the replaced character also counts as one in the
    // padding.
    EXPECT_EQ(shown.substr(24, 5), "a?b  ") << shown;
    EXPECT_NE(shown.find("  x?  "), std::string::npos) << shown;
    tableRow += shown.size();
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04X", c);
    EXPECT_NE(json.output.find(std::string("\"rider\": \"a") + escape + "b\""), std::string::npos);
    EXPECT_NE(json.output.find(std::string("\"outcome\": \"x") + escape + "\""), std::string::npos);
  }
  // Two for each of the 12 rides, 24 in all: one in the rider and one in the outcome, with no
  // further question mark anywhere in the table.
  EXPECT_EQ(std::count(table.output.begin(), table.output.end(), '?'), 2 * std::ssize(controls));
}
} // namespace
