/*
 * Puts six rides into a version 1 log with plain SQL, then runs the program's FIT export over it
 * twice. Ride 2 alone has values the program accepts, so both runs must write one file of the same
 * name and exit with status 0. The rides left out are told on standard error in the order of their
 * ids.
 */
#include "tests/e2e/binary_run.h"
#include "tests/support/folder_contents.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/test_paths.h"
#include <gtest/gtest.h>

// The real program's export of a log in which another tool wrote values no ride of the
// program has: none of them is exported as another rider's ride or another plan.
namespace {
namespace fs = std::filesystem;

TEST(FitExportValues, ARowWithValuesNoRideHasIsLeftOutAndNamedNoRidersFile) {
  const fs::path folder = TestPaths::freshFolder("fit-export-values");
  // The values go into the SQL as they stand, so a caller can give a number too large for 32 bits,
  // a quoted text or NULL. The hour sets the rides apart and shows in the exported file's name.
  const auto ride = [](int id, const std::string& slot, const std::string& hour,
                       const std::string& minutes, const std::string& seconds) {
    return "INSERT INTO rides VALUES (" + std::to_string(id) + ", " + slot +
           ", 'Ann', '2026-12-20T" + hour + ":00:00+01:00', 1, " + minutes + ", " + seconds +
           ", 1000, 'workout', 'stopped', 1);";
  };
  PlainSqlite::run(folder / "ridelog.db",
                   std::string(PlainSqlite::VersionOneSchema) +
                       ride(1, "4294967297", "07", "6", "300") + // lowest 32 bits: 1
                       ride(2, "1", "08", "6", "300") + ride(3, "1", "09", "6", "1e300") +
                       ride(4, "1", "10", "4294967302", "300") + // lowest 32 bits: 6
                       ride(5, "'one'", "11", "6", "300") + ride(6, "NULL", "12", "6", "300") +
                       "PRAGMA user_version = 1;");
  const std::string slot = "rideometrics: ride 1 left out: its slot is not 1 to 7\n";
  // Ride 3's plan is 6 minutes, or 360 seconds: 300 would fit, 1e300 does not.
  const std::string seconds =
      "rideometrics: ride 3 left out: its seconds are not within its plan\n";
  const std::string plan = "rideometrics: ride 4 left out: its plan's minutes are out of range\n";
  const std::string other = "rideometrics: ride 5 left out: its slot is not 1 to 7\n"
                            "rideometrics: ride 6 left out: its slot is not 1 to 7\n";
  // With --rider 1, rides 1, 5 and 6 are not named: none has slot 1, and 4294967297 must not be
  // cut down to it.
  const struct {
    std::vector<std::string> arguments;
    std::string notes;
  } cases[] = {
      {{"--export-fit", "every"}, slot + seconds + plan + other},
      {{"--export-fit", "ones", "--rider", "1"}, seconds + plan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    const BinaryRun run = runBinary(c.arguments, folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, c.arguments[1] + "/2026-12-20-080000-slot1.fit\n");
    EXPECT_EQ(run.error, c.notes);
    EXPECT_EQ(FolderContents::namesIn(folder / c.arguments[1]),
              std::vector<std::string>{"2026-12-20-080000-slot1.fit"});
  }
}
} // namespace
