#pragma once
#include "bike/revolution_data.h"
#include <cstdint>
#include <optional>
#include <span>

namespace rideo {

// One Cycling Power Measurement (characteristic 0x2A63 of the Cycling Power service): the
// power, and the revolution counts for cadence and speed where the meter sends them.
struct CyclingPowerMeasurement {
  std::optional<std::int16_t> powerWatts{}; // absent when not plausible
  std::optional<RevolutionData> wheel{};    // PowerWheelFormat
  std::optional<RevolutionData> crank{};    // PowerCrankFormat
  friend bool operator==(const CyclingPowerMeasurement&, const CyclingPowerMeasurement&) = default;
};

// Nothing when the bytes are too short for the power and the fields up to the crank's that
// their flags announce; the fields after those are not read.
std::optional<CyclingPowerMeasurement>
decodeCyclingPowerMeasurement(std::span<const std::uint8_t> bytes);
} // namespace rideo
