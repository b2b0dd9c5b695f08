/*
 * Copies a fixed stream of 36 numbers into rows 1 to 12 and hands out a row as a rounded
 * TrainingPlan. The rows start as zeros, so load has to run before planFor gives a useful plan.
 */
#include "rules/level_table.h"
#include <cmath>

namespace rideo {

namespace {
// Level 1 to 12, each as speed, minutes, rides per week.
constexpr float levelStream[36] = {
    20, 6,  3, 20, 8,  3, 20, 10, 3, 20, 12, 3, 20, 14, 3, 20, 15, 3,
    20, 16, 3, 20, 16, 4, 20, 18, 4, 20, 20, 4, 20, 22, 4, 20, 25, 4,
};

std::int16_t nearest(float value) {
  return static_cast<std::int16_t>(std::nearbyint(value));
}
} // namespace

void LevelTable::load() {
  const float* next = levelStream;
  for (int level = 1; level <= 12; ++level)
    for (float& value : rows[level])
      value = *next++;
}

TrainingPlan LevelTable::planFor(std::int16_t level) const {
  const auto& row = level >= 0 && level <= 12 ? rows[level] : rows[0];
  return TrainingPlan{nearest(row[0]), nearest(row[1]), nearest(row[2])};
}
} // namespace rideo
