#include "load/ride_load.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace rideo {

namespace Load {
double trimpPerMinute(int bpm, const HeartSettings& heart) {
  const double reserve = std::clamp(static_cast<double>(bpm - heart.resting) /
                                        static_cast<double>(heart.maximum - heart.resting),
                                    0.0, 1.0);
  return reserve * 0.64 * std::exp(heart.factor() * reserve);
}

std::optional<int> zone(int bpm, const HeartSettings& heart) {
  // In whole numbers, so that a pulse on an edge is in the zone above it.
  const std::int64_t tenths = std::int64_t{10} * bpm / heart.maximum;
  if (tenths < 5)
    return std::nullopt;
  return static_cast<int>(std::min<std::int64_t>(tenths, 9) - 5);
}

std::optional<RideLoad> rideLoad(std::span<const MeasuredBeat> beats, const HeartSettings& heart) {
  // Each beat in the whole second it falls in; of several in one second, the last.
  std::vector<std::pair<double, int>> seconds;
  seconds.reserve(beats.size());
  for (const MeasuredBeat& beat : beats)
    if (beat.second >= 0 && beat.bpm > 0)
      seconds.emplace_back(std::floor(beat.second), beat.bpm);
  std::stable_sort(seconds.begin(), seconds.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (seconds.empty())
    return std::nullopt;
  RideLoad ride;
  for (std::size_t at = 0; at < seconds.size(); ++at) {
    if (at + 1 < seconds.size() && seconds[at + 1].first == seconds[at].first)
      continue;
    const int bpm = seconds[at].second;
    ++ride.measuredSeconds;
    ride.trimp += trimpPerMinute(bpm, heart) / 60;
    if (const std::optional<int> in = zone(bpm, heart))
      ++ride.zoneSeconds[static_cast<std::size_t>(*in)];
  }
  ride.load = 100 * ride.trimp / (60 * trimpPerMinute(heart.threshold, heart));
  return ride;
}
} // namespace Load
} // namespace rideo
