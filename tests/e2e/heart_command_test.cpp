/*
 * Runs --heart on folders with two riders and an older log, and checks the answer, the exit status
 * and the bytes of the log together. Showing must leave the log at version 3, setting a value
 * upgrades it to 5 and keeps the value per rider, and a refused value changes nothing. The log is
 * compared as raw bytes because a query alone would miss a silent rewrite.
 */
#include "tests/e2e/binary_run.h"
#include "tests/e2e/program_run.h"
#include "tests/support/folder_contents.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/test_paths.h"
#include <gtest/gtest.h>

// `rideometrics --heart` of the real program: the settings shown, set, and refused.
namespace {
namespace fs = std::filesystem;
using FolderContents::bytesOf;
using FolderContents::namesIn;

void writeProfile(const fs::path& folder) {
  // The order gives the slots: Ann is in slot 1, Bob in slot 2. Their ages, 30 and 45, give the
  // estimated maxima 190 and 175.
  writeRiders(folder, {riderRecord("Ann", 30, 3, "12-01-2026", {}),
                      riderRecord("Bob", 45, 1, "12-01-2026", {})});
}

// A log of version 3 with one ride of Bob's, the last.
void writeOlderLog(const fs::path& folder) {
  // The ride is in slot 2, which makes Bob the rider that --heart takes without --rider. The two
  // NULLs at the end fill the columns added after version 1.
  PlainSqlite::run(
      folder / "ridelog.db",
      std::string(PlainSqlite::VersionOneSchema) + PlainSqlite::VersionTwoAdditions +
          "INSERT INTO rides VALUES (1, 2, 'Bob', '2026-12-20T08:00:00+01:00', 1, 12, 60.0, "
          "100.0, 'warm-up', 'stopped', 1, NULL, NULL);"
          "PRAGMA application_id = 1380533317; PRAGMA user_version = 3;");
}

// 220 less 30 is 190, and 90 % of 190 is 171. The threshold is derived from the maximum, so it
// moves when a maximum is set.
const std::string AnnEstimated =
    "Heart of Ann (slot 1)\n"
    "  Maximum heart rate    190 bpm (estimated: 220 less the age, 30)\n"
    "  Resting heart rate    60 bpm (estimated)\n"
    "  Threshold heart rate  171 bpm (estimated: 90 % of the maximum)\n"
    "  Sex                   male, factor 1.92 (estimated)\n";

TEST(HeartCommand, ShowingTheEstimatesMakesAndChangesNothing) {
  const fs::path folder = TestPaths::freshFolder("heart-show");
  writeProfile(folder);
  BinaryRun run = runBinary({"--heart", "--rider", "1"}, folder);
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.output, AnnEstimated);
  // No ridelog.db may appear: with --rider the estimates need the profile file alone.
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"spinlog.dat"});

  // An older log, only shown: not upgraded, not a byte changed; without --rider, the last
  // ride's rider.
  writeOlderLog(folder);
  const std::string before = bytesOf(folder / "ridelog.db");
  run = runBinary({"--heart"}, folder);
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(run.output.starts_with("Heart of Bob (slot 2)\n  Maximum heart rate    175 bpm"))
      << run.output;
  EXPECT_TRUE(bytesOf(folder / "ridelog.db") == before);
  EXPECT_EQ(PlainSqlite::value(folder / "ridelog.db", "PRAGMA user_version"), "3");
}

TEST(HeartCommand, ValuesSetAreKeptInTheLogAndShownAsSet) {
  const fs::path folder = TestPaths::freshFolder("heart-set");
  writeProfile(folder);
  writeOlderLog(folder);
  // The threshold, not set here, follows the maximum that is: 90 % of 185 is 166.5, shown as 167.
  // Values that are set lose the word "estimated".
  BinaryRun run = runBinary({"--heart", "--rider", "1", "max=185", "sex=female"}, folder);
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.output, "Heart of Ann (slot 1)\n"
                        "  Maximum heart rate    185 bpm\n"
                        "  Resting heart rate    60 bpm (estimated)\n"
                        "  Threshold heart rate  167 bpm (estimated: 90 % of the maximum)\n"
                        "  Sex                   female, factor 1.67\n");
  const fs::path log = folder / "ridelog.db";
  EXPECT_EQ(PlainSqlite::value(log, "PRAGMA user_version"), "5");
  // The upgrade from version 3 to 5 must carry the old ride over.
  EXPECT_EQ(PlainSqlite::value(log, "SELECT count(*) FROM rides"), "1");
  // This command names neither the maximum nor the sex; both must stay as the first one stored
  // them, in the same single row.
  run = runBinary({"--heart", "--rider", "1", "rest=52", "threshold=165"}, folder);
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(PlainSqlite::query(log, "SELECT * FROM heart_settings"),
            (PlainSqlite::Rows{{"1", "Ann", "185", "52", "165", "female"}}));
  // Bob's are his own.
  run = runBinary({"--heart", "--rider", "2"}, folder);
  EXPECT_NE(run.output.find("175 bpm (estimated"), std::string::npos) << run.output;
}

TEST(HeartCommand, ABadValueIsItsReasonAndStatus2AndChangesNoByte) {
  const fs::path folder = TestPaths::freshFolder("heart-bad");
  writeProfile(folder);
  writeOlderLog(folder);
  // 99 and 231 lie one beyond the range 100 to 230, 29 and 121 one beyond 30 to 120. The threshold
  // must lie strictly between resting and maximum, so 60 and 190 fail by being equal. Values given
  // together are checked together: 130 would pass under the estimated 190, but not under the 120
  // given beside it.
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"max=99"}, "the maximum heart rate must be 100 to 230 bpm, not 99 bpm"},
      {{"max=231"}, "the maximum heart rate must be 100 to 230 bpm, not 231 bpm"},
      {{"rest=29"}, "the resting heart rate must be 30 to 120 bpm, not 29 bpm"},
      {{"rest=121"}, "the resting heart rate must be 30 to 120 bpm, not 121 bpm"},
      // alone, against the estimates: threshold 171 of the maximum 190, resting 60
      {{"threshold=60"},
       "the threshold heart rate (60 bpm) must be above the resting one (60 bpm)"},
      {{"threshold=190"}, "the threshold heart rate (190 bpm) must be below the maximum (190 bpm)"},
      {{"max=120", "threshold=130"},
       "the threshold heart rate (130 bpm) must be below the maximum (120 bpm)"},
      {{"max=fast"}, "option 'max=fast' needs a whole number of beats a minute"},
      {{"sex=other"}, "option 'sex=other' takes female or male"},
      {{"max=180", "max=185"}, "option 'max=180' cannot be used with 'max=185'"},
  };
  const std::string before = bytesOf(folder / "ridelog.db");
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"--heart", "--rider", "1"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(c.arguments.front());
    const BinaryRun run = runBinary(arguments, folder);
    EXPECT_EQ(run.status, 2);
    // More text may follow the reason, so the beginning alone is compared.
    EXPECT_TRUE(run.error.starts_with("rideometrics: " + c.error + "\n")) << run.error;
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(bytesOf(folder / "ridelog.db") == before);
  }
  // The refusals come before any upgrade, so the log is still of version 3.
  EXPECT_EQ(PlainSqlite::value(folder / "ridelog.db", "PRAGMA user_version"), "3");

  // Checked against what is stored: a threshold set stands against a lower maximum.
  ASSERT_EQ(runBinary({"--heart", "--rider", "1", "threshold=175"}, folder).status, 0);
  // Taken after the threshold of 175 is stored, since that command changed the log. 175 passes
  // there because it is below the estimated 190.
  const std::string set = bytesOf(folder / "ridelog.db");
  // 175 is within the range for a maximum, but it equals the stored threshold and is refused for
  // that.
  const BinaryRun lower = runBinary({"--heart", "--rider", "1", "max=175"}, folder);
  EXPECT_EQ(lower.status, 2);
  EXPECT_EQ(lower.error, "rideometrics: the threshold heart rate (175 bpm) must be below the "
                         "maximum (175 bpm)\n");
  EXPECT_TRUE(bytesOf(folder / "ridelog.db") == set);
}

// The folder has neither a profile nor a log. Having no rider to show is status 1, where a bad
// value is status 2, and asking must create neither file.
TEST(HeartCommand, ALogThatHoldsNoRiderSaysSo) {
  const fs::path folder = TestPaths::freshFolder("heart-none");
  const BinaryRun run = runBinary({"--heart"}, folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error,
            "rideometrics: no ride in the log tells whose settings to show: give --rider N\n");
  EXPECT_EQ(runBinary({"--heart", "--rider", "5"}, folder).error,
            "rideometrics: slot 5 holds no rider\n");
  EXPECT_TRUE(fs::is_empty(folder));
}
} // namespace
