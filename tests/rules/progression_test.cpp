#include "rules/progression.h"
#include <gtest/gtest.h>
#include <string>

using namespace rideo;

namespace {
UserProfile riderAt(std::int16_t level, std::array<std::string, 4> dates) {
  UserProfile profile;
  profile.level = level;
  profile.workoutDates = std::move(dates);
  return profile;
}

struct DecayCase {
  std::int16_t level;
  std::string lastWorkout;
  std::string today;
  std::int16_t expected;
};

TEST(LevelDecay, DropsOneLevelAfterMoreThanAWeek) {
  const DecayCase cases[] = {
      {5, "08-03-1990", "08-10-1990", 5},          // 7 days
      {5, "08-02-1990", "08-10-1990", 4},          // 8 days
      {5, "10-14-1989", "08-10-1990", 4},          // 300 days: still one step
      {5, "12-26-1999", "01-03-2000", 4},          // 8 days across 2000
      {5, "12-27-1999", "01-03-2000", 5},          // 7 days across 2000
      {5, "08-20-1990", "08-10-1990", 5},          // a workout after today
      {1, "01-01-1980", "08-10-1990", 1},          // never below 1
      {0, "01-01-1980", "08-10-1990", 0},          // a slot never written
      {2, std::string(10, '\0'), "08-10-1990", 1}, // date 1 is no date
      {12, "08-02-1990", "08-10-1990", 11},
      {200, "08-02-1990", "08-10-1990", 199}, // a damaged level decays as it stands
      {-3, "08-02-1990", "08-10-1990", -3},
  };
  for (const auto& c : cases) {
    UserProfile profile = riderAt(c.level, {c.lastWorkout, "", "", ""});
    applyLevelDecay(profile, dayNumber(c.today));
    EXPECT_EQ(profile.level, c.expected) << c.lastWorkout << " to " << c.today;
  }
}

TEST(LevelDecay, NeverAppliesWhenTodayIsNoDate) {
  UserProfile profile = riderAt(6, {"01-01-1980", "", "", ""});
  applyLevelDecay(profile, 0);
  EXPECT_EQ(profile.level, 6);
}

TEST(RecordWorkout, MovesTheDatesDownAndPutsTodayFirst) {
  UserProfile profile = riderAt(1, {"d1", "d2", "d3", "d4"});
  recordWorkout(profile, TrainingPlan{20, 6, 3}, "08-10-1990");
  const std::array<std::string, 4> expected = {"08-10-1990", "d1", "d2", "d3"};
  EXPECT_EQ(profile.workoutDates, expected);
}

struct RiseCase {
  std::int16_t level;
  TrainingPlan plan;
  std::array<std::string, 4> before;
  std::string today;
  std::int16_t expected;
};

TEST(RecordWorkout, RaisesTheLevelWhenTheWeeklyFrequencyWasKept) {
  const TrainingPlan threeAWeek{20, 14, 3}, fourAWeek{20, 16, 4}, zeroPlan{};
  const RiseCase cases[] = {
      // Three a week: today and the two before within 8 calendar days.
      {5, threeAWeek, {"08-05-1990", "08-01-1990", "", ""}, "08-08-1990", 6},
      {5, threeAWeek, {"08-05-1990", "07-31-1990", "", ""}, "08-08-1990", 5},
      {5, threeAWeek, {"01-02-2027", "12-29-2026", "", ""}, "01-05-2027", 6},
      {5, threeAWeek, {"01-02-2027", "12-28-2026", "", ""}, "01-05-2027", 5},
      // Four a week looks one date further back.
      {8, fourAWeek, {"08-07-1990", "08-05-1990", "08-01-1990", ""}, "08-08-1990", 9},
      {8, fourAWeek, {"08-07-1990", "08-05-1990", "07-31-1990", ""}, "08-08-1990", 8},
      {8, fourAWeek, {"08-07-1990", "08-05-1990", "08-01-1990", "08-04-1990"}, "08-08-1990", 9},
      {12, fourAWeek, {"08-08-1990", "08-08-1990", "08-08-1990", ""}, "08-08-1990", 12},
      // A workout date after today gives a negative difference.
      {5, threeAWeek, {"09-01-1990", "09-01-1990", "", ""}, "08-08-1990", 6},
      // A never-written slot compares with no date at all.
      {0, zeroPlan, {"", "", "", ""}, "01-08-1980", 0},
      {0, zeroPlan, {"", "", "", ""}, "01-07-1980", 1},
      {200, zeroPlan, {"", "", "", ""}, "01-07-1980", 200},
      {-3, zeroPlan, {"", "", "", ""}, "08-08-1990", -3},
      // Today no date: the difference is never positive.
      {4, threeAWeek, {"08-05-1990", "08-01-1990", "", ""}, "", 5},
      {0, zeroPlan, {"", "", "", ""}, "", 1},
  };
  for (const auto& c : cases) {
    UserProfile profile = riderAt(c.level, c.before);
    recordWorkout(profile, c.plan, c.today);
    EXPECT_EQ(profile.level, c.expected)
        << "level " << c.level << ", today " << c.today << ", before " << c.before[0] << " "
        << c.before[1] << " " << c.before[2];
  }
}
} // namespace
