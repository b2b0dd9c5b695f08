#pragma once
#include "bike/revolution_data.h"
#include <cstdint>
#include <optional>
#include <span>

namespace rideo {

// One CSC Measurement (characteristic 0x2A5B of the Cycling Speed and Cadence service): the
// revolution counts the sensor sends, for speed and cadence.
struct CscMeasurement {
  std::optional<RevolutionData> wheel{}; // CscWheelFormat
  std::optional<RevolutionData> crank{}; // CscCrankFormat
  friend bool operator==(const CscMeasurement&, const CscMeasurement&) = default;
};

// Nothing when the bytes are too short for the fields their flags announce.
std::optional<CscMeasurement> decodeCscMeasurement(std::span<const std::uint8_t> bytes);
} // namespace rideo
