#include "tests/e2e/binary_run.h"
#include "tests/e2e/program_run.h"
#include "tests/support/folder_contents.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/test_paths.h"
#include <gtest/gtest.h>
#include <regex>

// Each ride's load in `rideometrics --history`, on a log written by plain SQL with known beats,
// against the formulas worked by hand.
namespace {
namespace fs = std::filesystem;

// Ann (30: maximum 190, resting 60, threshold 171, all estimated) rides an hour at her
// threshold, then 30 seconds at 125 with a dropout of 10 in them, then without a strap; Bob,
// who is not in the profile, set his heart (200, 50, 180, female) and rides a minute at 150.
void writeLog(const fs::path& folder) {
  writeRiders(folder, {riderRecord("Ann", 30, 3, "12-01-2026", {})});
  PlainSqlite::run(
      folder / "ridelog.db",
      std::string(PlainSqlite::VersionOneSchema) + PlainSqlite::VersionTwoAdditions +
          "CREATE TABLE heart_settings (slot INTEGER, rider TEXT, max_heart_rate INTEGER, "
          "resting_heart_rate INTEGER, threshold_heart_rate INTEGER, sex TEXT, "
          "PRIMARY KEY (slot, rider));"
          "INSERT INTO heart_settings VALUES (2, 'Bob', 200, 50, 180, 'female');"
          "INSERT INTO rides VALUES (1, 1, 'Ann', '2026-12-20T08:00:00+01:00', 3, 50, 3600.0, "
          "20000.0, 'cool-down', 'completed', 3, 171, 171);"
          "INSERT INTO rides VALUES (2, 1, 'Ann', '2026-12-21T08:00:00+01:00', 3, 20, 40.0, "
          "100.0, 'warm-up', 'stopped', 3, 125, 125);"
          "INSERT INTO rides VALUES (3, 1, 'Ann', '2026-12-22T08:00:00+01:00', 3, 20, 60.0, "
          "100.0, 'warm-up', 'stopped', 3, NULL, NULL);"
          "INSERT INTO rides VALUES (4, 2, 'Bob', '2026-12-22T09:00:00+01:00', 1, 12, 60.0, "
          "100.0, 'warm-up', 'stopped', 1, 150, 150);"
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 3599) "
          "INSERT INTO heart_rate SELECT 1, i + 0.25, 171 FROM n;"
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 29) "
          "INSERT INTO heart_rate SELECT 2, i + 0.5, 125 FROM n WHERE i < 10 OR i >= 20;"
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59) "
          "INSERT INTO heart_rate SELECT 4, i, 150 FROM n;"
          "PRAGMA application_id = 1380533317; PRAGMA user_version = 4;");
}

struct Expected {
  const char* trimp; // null or a number
  double value, load;
  const char* zones;
};

TEST(RideLoadHistory, TheJsonHasEachRidesTrimpLoadAndZonesAsWorkedByHand) {
  const fs::path folder = TestPaths::freshFolder("load-history");
  writeLog(folder);
  const std::string before = FolderContents::bytesOf(folder / "ridelog.db");
  const BinaryRun run = runBinary({"--history", "--json"}, folder);
  ASSERT_EQ(run.status, 0) << run.error;
  // An hour at 0.853846 of the reserve is 60 x 2.815369; 20 measured seconds at half of it are
  // 20/60 x 0.835743; Bob's minute at 2/3 of his is 0.426667 e^(1.67 x 2/3) against an hour at
  // 0.866667 of it, 60 x 0.554667 e^(1.67 x 0.866667).
  const Expected expected[] = {
      {"", 168.92213, 100, "[0, 0, 0, 0, 3600]"},
      {"", 0.2785810, 0.1649166, "[0, 20, 0, 0, 0]"},
      {nullptr, 0, 0, "null"},
      {"", 1.2989823, 0.9180177, "[0, 0, 60, 0, 0]"},
  };
  const std::regex fields(
      R"("trimp": ([^,]+), "load": ([^,]+), "zone_seconds": (null|\[[^\]]*\]))");
  std::size_t at = 0;
  for (auto match = std::sregex_iterator(run.output.begin(), run.output.end(), fields);
       match != std::sregex_iterator(); ++match, ++at) {
    ASSERT_LT(at, std::size(expected));
    const Expected& e = expected[at];
    SCOPED_TRACE("ride " + std::to_string(at + 1));
    EXPECT_EQ((*match)[3].str(), e.zones);
    if (!e.trimp) {
      EXPECT_EQ((*match)[1].str(), "null");
      EXPECT_EQ((*match)[2].str(), "null");
      continue;
    }
    EXPECT_NEAR(std::stod((*match)[1].str()), e.value, e.value * 0.005);
    EXPECT_NEAR(std::stod((*match)[2].str()), e.load, e.load * 0.005);
  }
  EXPECT_EQ(at, std::size(expected));
  EXPECT_EQ(FolderContents::bytesOf(folder / "ridelog.db"), before);
}

TEST(RideLoadHistory, TheTableAndTheCsvShowTheLoadWhereARideHasBeats) {
  const fs::path folder = TestPaths::freshFolder("load-history-forms");
  writeLog(folder);
  const BinaryRun table = runBinary({"--history", "--rider", "1"}, folder);
  EXPECT_EQ(
      table.output,
      "Started           Slot  Rider                 Plan min  Ridden min  Outcome      Level  "
      "   Pulse avg / max    Load  Zone min 1/2/3/4/5\n"
      "2026-12-20 08:00     1  Ann                         50        60.0  completed    3 -> "
      "3    171 / 171         100.0  0/0/0/0/60\n"
      "2026-12-21 08:00     1  Ann                         20         0.7  stopped      3 -> "
      "3    125 / 125           0.2  0/0/0/0/0\n"
      "2026-12-22 08:00     1  Ann                         20         1.0  stopped      3 -> "
      "3    -\n");
  const BinaryRun csv = runBinary({"--history", "--csv", "--rider", "2"}, folder);
  const std::string row = csv.output.substr(csv.output.find('\n') + 1);
  EXPECT_TRUE(row.starts_with("4,2,Bob,")) << row;
  EXPECT_NE(row.find(",150,150,,,,1.29898"), std::string::npos) << row;
  EXPECT_TRUE(row.ends_with(",0,0,60,0,0\n")) << row;
  // Without a profile there is no age to estimate Ann's maximum from: no load, but Bob's.
  fs::remove(folder / "spinlog.dat");
  const BinaryRun without = runBinary({"--history", "--csv"}, folder);
  EXPECT_NE(without.output.find(",171,171,,,,,,,,,,\n"), std::string::npos) << without.output;
  EXPECT_TRUE(without.output.ends_with(",0,0,60,0,0\n")) << without.output;
}
} // namespace
