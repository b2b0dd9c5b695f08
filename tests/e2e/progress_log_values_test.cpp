#include "tests/e2e/program_run.h"
#include "tests/e2e/progress_screens.h"
#include "tests/support/plain_sqlite.h"
#include <gtest/gtest.h>
#include <memory>
#include <utility>

// The progress page behind F2 over a log in which another tool wrote values no ride of the
// program has: a slot past 32 bits, seconds that are no number or too many, levels past any.
namespace {
TEST(ProgressLogValues, ValuesNoRideHasAreNoRidersAndStayOnThePage) {
  ProgramRun p("progress_log_values"); // today is Wednesday 12-23-2026
  PlainSqlite::run(
      p.folder / "ridelog.db",
      std::string(PlainSqlite::VersionOneSchema) +
          // Week 10 (12-14): 10 minutes of Ann's, a ride without seconds, and Eve's 20 minutes
          // in slot 2^32 + 1, whose lowest bits say 1.
          "INSERT INTO rides VALUES (1, 1, 'Ann', '2026-12-15T18:00:00+01:00', 1, 6, 600, 0, "
          "'cool-down', 'completed', 1);"
          "INSERT INTO rides VALUES (2, 1, 'Ann', '2026-12-16T18:00:00+01:00', 'abc', 6, NULL, 0, "
          "'cool-down', 'completed', NULL);"
          "INSERT INTO rides VALUES (3, 4294967297, 'Eve', '2026-12-17T18:00:00+01:00', 1, 6, "
          "1200, 0, 'cool-down', 'completed', 1);"
          // Week 11: 1e300 seconds, then -5 at levels past 32 and 64 bits.
          "INSERT INTO rides VALUES (4, 1, 'Ann', '2026-12-21T18:00:00+01:00', 2, 6, 1e300, 0, "
          "'cool-down', 'completed', 2);"
          "INSERT INTO rides VALUES (5, 1, 'Ann', '2026-12-22T18:00:00+01:00', 2147483648, 6, -5, "
          "0, 'warm-up', 'stopped', 9223372036854775807);"
          // The last ride logged, of slot 2^32 + 2.
          "INSERT INTO rides VALUES (6, 4294967298, 'Mallory', '2026-12-22T19:00:00+01:00', 1, 6, "
          "300, 0, 'cool-down', 'completed', 1);"
          "PRAGMA user_version = 1;");
  p.writeProfileBytes(riderRecord("Ann", 35, 1, "12-01-2026", {"12-20-2026"}));
  const std::vector<std::unique_ptr<Screen>> pages = progressPagesOfBothPrompts(p);
  ASSERT_EQ(pages.size(), 2u);
  for (const auto& page : pages) {
    // Slot 1's rides alone, whoever rode last: Ann's name as the log has it, then the profile's.
    EXPECT_NE(screenRow(*page, 1).find("PROGRESS OF Ann"), std::string::npos);
    // Week 10: Ann's 10 minutes and a ride without any; week 11 a week's minutes at most.
    EXPECT_EQ(screenRow(*page, 22).substr(66, 12), "  10  10080 ") << screenRow(*page, 22);
    EXPECT_EQ(screenRow(*page, 23).substr(66, 12), "      MET   ") << screenRow(*page, 23);
    EXPECT_NE(screenRow(*page, 24).find("RIDES: 4   HOURS: 168.2   COMPLETED: 3   STOPPED: 1 "),
              std::string::npos)
        << screenRow(*page, 24);
    EXPECT_EQ(screenRow(*page, 24).find("INTERRUPTED"), std::string::npos);
    // The scale's top keeps to four digits.
    EXPECT_EQ(screenRow(*page, 4).substr(0, 4), "9600");
  }
}
} // namespace
