/*
 * Floors the distance of the plan's minutes plus both fixed phases: 6 minutes at speed 20 is 840
 * seconds and 7466 metres.
 */
#include "rules/ride_length.h"
#include "rules/distance.h"
#include <cmath>

namespace rideo {

float wholeRideMeters(const TrainingPlan& plan) {
  const float seconds = static_cast<float>(plan.minutes * 60 + WarmUpSeconds + CoolDownSeconds);
  return std::floor(distanceMeters(plan.speed, seconds));
}
} // namespace rideo
