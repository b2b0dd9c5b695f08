#include "profile/user_record.h"
#include "tests/e2e/program_run.h"
#include "users/rider_standing.h"
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace rideo;

// The report's forecast against the program itself: one ride a day, as the report counts.
namespace {
using Bytes = std::vector<unsigned char>;

RiderStanding standingOf(const Bytes& bytes, const std::string& today) {
  UserRecord record;
  std::copy_n(bytes.begin(), UserRecord::Size, record.bytes.begin());
  UserProfile profile;
  UserRecord::decode(record, profile);
  LevelTable levels;
  levels.load();
  return riderStanding(profile, levels, today);
}

// One pass of the program on that day: choose the rider, ride (cut short by Esc), leave.
Bytes rideOn(int day, const Bytes& bytes) {
  ProgramRun p("forecast-" + std::to_string(day), true, {2026, 12, day, 10, 0, 0, 0});
  p.writeProfileBytes(bytes);
  p.backend.type("\r1\rs\r");
  p.backend.at(100);
  p.backend.type("\x1b");
  p.backend.at(200);
  p.backend.type("x\r");
  EXPECT_TRUE(p.run());
  EXPECT_EQ(p.status, 0);
  Bytes after = p.profileBytes();
  std::filesystem::remove_all(p.folder);
  return after;
}

TEST(ReportForecast, TheCountedRidesRaiseTheLevelInTheProgram) {
  // Level 5 with its last ride 8 days back: the program shows 4 and asks three rides.
  Bytes bytes = riderRecord("Ann", 35, 5, "11-01-2026", {"12-13-2026", "12-12-2026"});
  const RiderStanding first = standingOf(bytes, "12-21-2026");
  ASSERT_EQ(first.levelAtNextStart, 4);
  ASSERT_EQ(first.ridesToRaiseLevel, 3);
  for (int day = 21; day <= 23; ++day) {
    const std::string today = "12-" + std::to_string(day) + "-2026";
    const RiderStanding before = standingOf(bytes, today);
    EXPECT_EQ(before.ridesToRaiseLevel, 3 - (day - 21)) << today;
    EXPECT_EQ(before.rideTodayRaisesLevel, day == 23) << today;
    bytes = rideOn(day, bytes);
    EXPECT_EQ(bytes[32], day == 23 ? 5 : 4) << today;
  }
  EXPECT_EQ(standingOf(bytes, "12-24-2026").levelAtNextStart, 5);
}
} // namespace
