/*
 * Decodes a strap's notification by moving a cursor over the bytes: the first byte's flags decide
 * which fields follow and how wide the rate is, so each field present must be passed in order to
 * find the next.
 */
#include "heart_rate/heart_rate_measurement.h"

namespace rideo {

namespace {
constexpr std::uint8_t Wide = 0x01;             // the rate in 16 bits
constexpr std::uint8_t ContactSupported = 0x04; // with 0x02 telling whether it is detected
constexpr std::uint8_t ContactDetected = 0x02;
constexpr std::uint8_t EnergyPresent = 0x08;
constexpr std::uint8_t RrPresent = 0x10;

// Low byte first: 2C 01 gives 300. The caller must have checked that both bytes are there.
std::uint16_t little(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
} // namespace

std::optional<HeartRateMeasurement>
decodeHeartRateMeasurement(std::span<const std::uint8_t> bytes) {
  if (bytes.empty())
    return std::nullopt;
  const std::uint8_t flags = bytes[0];
  // Flags of 0x04 alone are refused and 0x06 pass; without 0x04 the contact bit is ignored.
  if ((flags & ContactSupported) && !(flags & ContactDetected))
    return std::nullopt;
  HeartRateMeasurement measurement;
  std::size_t at = 1;
  if (flags & Wide) {
    if (bytes.size() < at + 2)
      return std::nullopt;
    measurement.bpm = little(bytes, at);
    at += 2;
  } else {
    if (bytes.size() < at + 1)
      return std::nullopt;
    measurement.bpm = bytes[at];
    at += 1;
  }
  if (measurement.bpm < LowestPulse || measurement.bpm > HighestPulse)
    return std::nullopt;
  // Moves the cursor on as well, or the energy would be read as an interval.
  if (flags & EnergyPresent) {
    if (bytes.size() < at + 2)
      return std::nullopt;
    measurement.energyKilojoules = little(bytes, at);
    at += 2;
  }
  // A last odd byte is half an interval, left out.
  if (flags & RrPresent)
    for (; at + 2 <= bytes.size(); at += 2)
      measurement.rrIntervals.push_back(little(bytes, at));
  return measurement;
}
} // namespace rideo
