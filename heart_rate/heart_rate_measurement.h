#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rideo {

// One Heart Rate Measurement (characteristic 0x2A37) as a strap sends it.
struct HeartRateMeasurement {
  std::uint16_t bpm = 0;
  std::optional<std::uint16_t> energyKilojoules; // expended since the strap's last reset
  std::vector<std::uint16_t> rrIntervals;        // beat to beat, in 1/1024 s
};

// The rates a person's heart beats at; anything else a strap sends is a fault of its own.
inline constexpr std::uint16_t LowestPulse = 25, HighestPulse = 250;

// Nothing when the bytes are no measurement: too short for their flags, a rate outside
// LowestPulse to HighestPulse (0 among them), or the strap saying its sensor has no contact
// with the skin.
std::optional<HeartRateMeasurement> decodeHeartRateMeasurement(std::span<const std::uint8_t> bytes);
} // namespace rideo
