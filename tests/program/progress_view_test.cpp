/*
 * Checks whose rides a progress page shows and what name it carries. Slot 0 stands for the last
 * logged rider. The name comes from the profile, failing that from the log, and failing that from
 * the slot number.
 */
#include "program/progress_view.h"
#include "tests/progress/ride_fixtures.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
TEST(ProgressView, WhoseWeeksAndUnderWhichName) {
  LogRead log{sixWeeksOfRides(), {}};
  // This ride started before some of the others but stands last in the log, and that decides who
  // slot 0 is.
  log.rides.push_back(loggedRide(20, 5, "2026-12-01T10:00:00+01:00", 1, 840, "completed", 1));
  log.rides.back().rider = "Cy";
  struct Case {
    int slot;
    std::string name, shown;
    int rides;
  };
  const Case cases[] = {
      {0, "", "Cy", 1},                         // the last logged ride's rider
      {2, "", "Anna Lind", 12},                 // the log's name
      {2, "Anna L.   ", "Anna L.", 12},         // the profile's, without its padding
      {3, std::string(20, '\0'), "RIDER 3", 0}, // a slot never written
      {4, "      ", "RIDER 4", 0},
  };
  for (const Case& c : cases) {
    const ProgressPage page = progressPage(log, c.slot, c.name, "12-23-2026");
    EXPECT_EQ(page.name, c.shown) << c.slot;
    EXPECT_EQ(page.figures.rides, c.rides) << c.slot;
    EXPECT_EQ(page.note, "");
  }
  // An error text in the log becomes the page's note, and no name is made up.
  const ProgressPage unread =
      progressPage({{}, "it is not an SQLite database"}, 0, "", "12-23-2026");
  EXPECT_EQ(unread.name, "");
  EXPECT_EQ(unread.note, "The ride log cannot be read: it is not an SQLite database");
}
} // namespace
