/*
 * Fills the gaps in what a rider has set of their heart, then judges the result. settings() takes
 * any number as it comes and marks which values it estimated; the limits are held by problem()
 * alone, so it must pass the result before a load is worked out.
 */
#include "load/heart_settings.h"

namespace rideo {

namespace Heart {
std::optional<HeartSettings> settings(const SetHeart& set, std::optional<int> age) {
  if (!set.maximum && !age)
    return std::nullopt;
  HeartSettings heart;
  // The 0 only stands in for the age where a maximum is set and the estimate is thrown away.
  heart.maximum = set.maximum.value_or(220 - age.value_or(0));
  heart.maximumEstimated = !set.maximum;
  heart.resting = set.resting.value_or(DefaultResting);
  heart.restingEstimated = !set.resting;
  // In whole numbers: a maximum of 185 gives 1670 / 10 = 167, for 166.5.
  heart.threshold = set.threshold.value_or((9 * heart.maximum + 5) / 10);
  heart.thresholdEstimated = !set.threshold;
  heart.female = set.female.value_or(false);
  heart.sexEstimated = !set.female;
  return heart;
}

std::string problem(const HeartSettings& heart) {
  const auto bpm = [](int value) { return std::to_string(value) + " bpm"; };
  if (heart.maximum < LowestMaximum || heart.maximum > HighestMaximum)
    return "the maximum heart rate must be " + std::to_string(LowestMaximum) + " to " +
           std::to_string(HighestMaximum) + " bpm, not " + bpm(heart.maximum);
  if (heart.resting < LowestResting || heart.resting > HighestResting)
    return "the resting heart rate must be " + std::to_string(LowestResting) + " to " +
           std::to_string(HighestResting) + " bpm, not " + bpm(heart.resting);
  // An estimated threshold can fail here too: a maximum of 100 gives 90, under a set resting rate
  // of 95.
  if (heart.threshold <= heart.resting)
    return "the threshold heart rate (" + bpm(heart.threshold) +
           ") must be above the resting one (" + bpm(heart.resting) + ")";
  if (heart.threshold >= heart.maximum)
    return "the threshold heart rate (" + bpm(heart.threshold) + ") must be below the maximum (" +
           bpm(heart.maximum) + ")";
  return {};
}
} // namespace Heart
} // namespace rideo
