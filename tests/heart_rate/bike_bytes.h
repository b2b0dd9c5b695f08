#pragma once
#include <cstdint>
#include <string>

// The bike's measurements as the fake BlueZ takes them: hexadecimal, little-endian.
namespace BikeBytes {
inline std::string le(std::uint32_t value, int bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (int i = 0; i < bytes; ++i, value >>= 8) {
    hex += digits[value >> 4 & 0xf];
    hex += digits[value & 0xf];
  }
  return hex;
}

// Indoor Bike Data with the instantaneous speed (km/h), cadence (rpm) and power (W) and, where
// given (not 0), the heart rate.
inline std::string indoorBike(double kmh, double rpm, int watts, int bpm = 0) {
  const std::uint32_t flags = 0x0044 | (bpm ? 0x0200 : 0);
  return le(flags, 2) + le(static_cast<std::uint32_t>(kmh * 100 + 0.5), 2) +
         le(static_cast<std::uint32_t>(rpm * 2 + 0.5), 2) +
         le(static_cast<std::uint32_t>(watts), 2) +
         (bpm ? le(static_cast<std::uint32_t>(bpm), 1) : "");
}

// A Cycling Power Measurement with crank revolution data.
inline std::string cyclingPower(int watts, std::uint32_t crankTurns, std::uint32_t crankTime) {
  return le(0x0020, 2) + le(static_cast<std::uint32_t>(watts), 2) + le(crankTurns, 2) +
         le(crankTime, 2);
}

// A CSC Measurement with wheel and crank revolution data.
inline std::string csc(std::uint32_t wheelTurns, std::uint32_t wheelTime, std::uint32_t crankTurns,
                       std::uint32_t crankTime) {
  return le(0x03, 1) + le(wheelTurns, 4) + le(wheelTime, 2) + le(crankTurns, 2) + le(crankTime, 2);
}
} // namespace BikeBytes
