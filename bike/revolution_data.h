#pragma once
#include <cstdint>

namespace rideo {

// A sensor's cumulative revolutions and the time of the latest, as it sends them.
struct RevolutionData {
  std::uint32_t revolutions = 0;
  std::uint16_t eventTime = 0; // in ticks of the sensor's event clock, rolling over
  friend bool operator==(const RevolutionData&, const RevolutionData&) = default;
};

// How a sensor counts: the width of its revolution counter, the ticks of its event clock.
struct RevolutionFormat {
  int counterBits = 32;
  int ticksPerSecond = 1024;
};
constexpr RevolutionFormat CscWheelFormat{32, 1024};
constexpr RevolutionFormat CscCrankFormat{16, 1024};
constexpr RevolutionFormat PowerWheelFormat{32, 2048};
constexpr RevolutionFormat PowerCrankFormat{16, 1024};
} // namespace rideo
