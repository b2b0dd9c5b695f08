#pragma once
#include <optional>
#include <string>

namespace rideo {

// What a rider has set of their heart; each value left unset is estimated.
struct SetHeart {
  std::optional<int> maximum, resting, threshold; // beats a minute
  std::optional<bool> female;
};

// The heart a ride's load is worked out with, each value as set or estimated.
struct HeartSettings {
  int maximum = 0, resting = 0, threshold = 0;
  bool female = false;
  bool maximumEstimated = true, restingEstimated = true, thresholdEstimated = true,
       sexEstimated = true;
  // Banister's weighting of the heart-rate reserve: 1.92 for men, 1.67 for women.
  double factor() const { return female ? 1.67 : 1.92; }
};

namespace Heart {
constexpr int LowestMaximum = 100, HighestMaximum = 230;
constexpr int LowestResting = 30, HighestResting = 120;
constexpr int DefaultResting = 60;

// The set values, the others estimated: the maximum 220 - age, resting 60, the threshold 90 %
// of the maximum to a whole beat (halves up), the factor of a man. Without an age and a set
// maximum there is nothing to estimate from.
std::optional<HeartSettings> settings(const SetHeart& set, std::optional<int> age);
// Why the settings cannot be used: the maximum outside 100 to 230, resting outside 30 to 120
// (both ends allowed), or not resting < threshold < maximum; empty when they can.
std::string problem(const HeartSettings& heart);
} // namespace Heart
} // namespace rideo
