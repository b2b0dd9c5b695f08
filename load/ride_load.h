#pragma once
#include "load/heart_settings.h"
#include "load/measured_beat.h"
#include <array>
#include <optional>
#include <span>

namespace rideo {

// What a ride's measured beats add up to.
struct RideLoad {
  static constexpr int Zones = 5;
  double trimp = 0; // Banister's training impulse
  double load = 0;  // 100 for an hour at the threshold
  // Seconds at 50-60, 60-70, 70-80, 80-90 and 90 % of the maximum and more.
  std::array<int, Zones> zoneSeconds{};
  int measuredSeconds = 0;
};

namespace Load {
// Banister's TRIMP of one minute at `bpm`: the heart-rate reserve it uses (0 to 1) times 0.64
// e^(factor x reserve).
double trimpPerMinute(int bpm, const HeartSettings& heart);
// The zone, 0 to 4, of a pulse; none below 50 % of the maximum.
std::optional<int> zone(int bpm, const HeartSettings& heart);
// A second of the ride counts when a beat was measured in it, with that beat (the last one of
// the second); a second without one counts for nothing, nothing being held over a gap. Beats
// at no second (below 0, not a number) or of no pulse (0 or below) are none. None without a
// measured second; `heart` must have no problem.
std::optional<RideLoad> rideLoad(std::span<const MeasuredBeat> beats, const HeartSettings& heart);
} // namespace Load
} // namespace rideo
