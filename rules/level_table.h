#pragma once
#include <array>
#include <cstdint>

namespace rideo {

// What a level asks of the rider.
struct TrainingPlan {
  std::int16_t speed = 0, minutes = 0, perWeek = 0;
};

// Rows 1 to 12 are the levels (speed, minutes, rides per week); row 0 stays zero.
struct LevelTable {
  std::array<std::array<float, 3>, 13> rows{};
  void load();
  // A level without a row (only a damaged file holds one) gets the plan of level 0.
  TrainingPlan planFor(std::int16_t level) const;
};
} // namespace rideo
