/*
 * Renders progress pages to text and compares them with the expected lines, the first test with
 * the whole table. Rides become figures counted back from a fixed day, 12-23-2026, so the twelve
 * weeks shown never move with the clock. One test covers weeks with and without rides, the other
 * how the heading treats the rider's name.
 */
#include "progress/progress_table.h"
#include "tests/progress/ride_fixtures.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
ProgressPage pageOf(const std::vector<LoggedRide>& rides, const std::string& name) {
  LevelTable levels;
  levels.load();
  return {name, progressFigures(rides, "12-23-2026", levels), "", ""};
}

TEST(ProgressTable, OneRowAWeekWithTheLevelAtItsEnd) {
  // A ride before the twelve weeks tells the level from their start.
  std::vector<LoggedRide> rides = sixWeeksOfRides();
  // The oldest ride goes in last, so the table may not rely on the rides coming in date order. Its
  // 10 minutes are in no row.
  rides.push_back(loggedRide(13, 2, "2026-09-01T18:00:00+02:00", 1, 600, "completed", 1));
  // Minutes are the week's seconds summed, fractions dropped: 960 + 300 = 1260 seconds give 21,
  // 500 give 8. The target goes with the level ridden, not the one reached: the week of 2026-11-16
  // ends at level 2 but needs 18.
  EXPECT_EQ(progressTable(pageOf(rides, "Anna Lind")),
            "PROGRESS OF Anna Lind\n"
            "Week        Minutes  Target  Met  Level\n"
            "2026-10-05        0      18  no       1\n"
            "2026-10-12        0      18  no       1\n"
            "2026-10-19        0      18  no       1\n"
            "2026-10-26        0      18  no       1\n"
            "2026-11-02        0      18  no       1\n"
            "2026-11-09        0      18  no       1\n"
            "2026-11-16       42      18  yes      2\n"
            "2026-11-23       21      24  no       2\n"
            "2026-11-30       48      24  yes      3\n"
            "2026-12-07        8      30  no       3\n"
            "2026-12-14       36      24  yes      2\n"
            "2026-12-21       18      24  no       2\n"
            "--png FILE makes the picture of this page.\n");
}

// The name is code page 437, the table UTF-8.
TEST(ProgressTable, TheNameInUtf8AndNoNameAtAll) {
  const std::string named = progressTable(pageOf({}, "Zo\x89 \x01"));
  EXPECT_EQ(named.substr(0, named.find('\n')), "PROGRESS OF Zo\u00EB \u263A");
  const std::string unnamed = progressTable(pageOf({}, ""));
  EXPECT_EQ(unnamed.substr(0, unnamed.find('\n')), "PROGRESS");
  // With no ride to tell a level, target and level are dashes, and the week is not met.
  EXPECT_NE(unnamed.find("\n2026-12-21        0       -  no       -\n"), std::string::npos);
}
} // namespace
