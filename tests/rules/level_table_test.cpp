/*
 * Checks that LevelTable gives levels 1 to 12 their speed, minutes and weekly rides, that other
 * levels get a plan of zeros, and that stored fractions are rounded when a plan is asked for.
 */
#include "rules/level_table.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
struct PlanCase {
  std::int16_t level, speed, minutes, perWeek;
};

TEST(LevelTable, GivesEachLevelItsPlan) {
  const PlanCase cases[] = {
      {1, 20, 6, 3},  {2, 20, 8, 3},   {3, 20, 10, 3},  {4, 20, 12, 3},
      {5, 20, 14, 3}, {6, 20, 15, 3},  {7, 20, 16, 3},  {8, 20, 16, 4},
      {9, 20, 18, 4}, {10, 20, 20, 4}, {11, 20, 22, 4}, {12, 20, 25, 4},
  };
  LevelTable table;
  // The built-in rows are loaded before planFor is asked for them.
  table.load();
  for (const auto& c : cases) {
    const TrainingPlan plan = table.planFor(c.level);
    EXPECT_EQ(plan.speed, c.speed) << "level " << c.level;
    EXPECT_EQ(plan.minutes, c.minutes) << "level " << c.level;
    EXPECT_EQ(plan.perWeek, c.perWeek) << "level " << c.level;
  }
}

TEST(LevelTable, LevelsWithoutARowGetTheZeroPlan) {
  LevelTable table;
  table.load();
  // The list includes both neighbours of the valid range, 0 and 13, and both ends of the 16-bit
  // range.
  for (std::int16_t level : {0, -1, -3, 13, 200, -32768, 32767}) {
    const TrainingPlan plan = table.planFor(level);
    EXPECT_EQ(plan.speed, 0) << "level " << level;
    EXPECT_EQ(plan.minutes, 0) << "level " << level;
    EXPECT_EQ(plan.perWeek, 0) << "level " << level;
  }
}

TEST(LevelTable, RoundsStoredValuesToTheNearest) {
  LevelTable table;
  // Rows are indexed by the level itself, so row 3 answers for level 3 without a load.
  table.rows[3] = {19.6f, 9.4f, 2.5f};
  const TrainingPlan plan = table.planFor(3);
  EXPECT_EQ(plan.speed, 20);
  EXPECT_EQ(plan.minutes, 9);
  EXPECT_EQ(plan.perWeek, 2); // halves go to the even neighbour
}
} // namespace
