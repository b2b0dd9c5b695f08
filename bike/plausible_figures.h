#pragma once
#include <cstdint>
#include <optional>

namespace rideo {

// Above these a figure is a garbled value or a counter reset, never a rider on a bike.
constexpr double MaximumCadenceRpm = 250;
constexpr double MaximumSpeedKmh = 120;
constexpr std::int16_t MaximumPowerWatts = 4000;

// A meter reports negative power while the rider pedals backwards: no power into the bike.
inline std::optional<std::int16_t> plausiblePower(std::int16_t watts) {
  if (watts > MaximumPowerWatts)
    return std::nullopt;
  return watts < 0 ? std::int16_t{0} : watts;
}
} // namespace rideo
