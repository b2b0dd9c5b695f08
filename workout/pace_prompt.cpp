/*
 * Decides when to urge the rider on, from the speed at each step and a start time kept in
 * PacePrompt between calls.
 */
#include "workout/pace_prompt.h"
#include <cmath>

namespace rideo {

namespace {
constexpr double KmPerMile = 1.609344;
constexpr int Slack = 10; // tenths: within 1 mph of the pace is on pace
} // namespace

int tenthsOfMph(double kmh) {
  return static_cast<int>(std::lround(kmh / KmPerMile * 10));
}

bool stepPacePrompt(PacePrompt& prompt, std::optional<double> speedKmh, std::int16_t paceMph,
                    Nanos now) {
  // At a pace of 15 the limit is 140 tenths, so 14.0 passes and 13.9 starts the count.
  if (!speedKmh || tenthsOfMph(*speedKmh) >= paceMph * 10 - Slack) {
    prompt = {};
    return false;
  }
  if (!prompt.underSince)
    prompt.underSince = now;
  if (now - *prompt.underSince >= PaceLagFor)
    prompt.faster = true;
  return prompt.faster;
}
} // namespace rideo
