#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace rideo {

// The current rider. Texts have any length in memory; the record fixes their widths.
struct UserProfile {
  std::int16_t slot = 1; // record number, 1 to 7
  std::string name;
  std::int16_t age = 0;
  std::string startDate;
  std::int16_t level = 0;                  // 1 to 12 once set up, 0 in a slot never written
  std::array<std::string, 4> workoutDates; // [0] is the most recent
};
} // namespace rideo
