/*
 * Decodes a CSC value by walking its bytes: each field taken moves the offset for the next, so
 * wheel must be taken before crank.
 */
#include "bike/csc_measurement.h"
#include "bike/field_walk.h"

namespace rideo {

namespace {
constexpr std::uint8_t Wheel = 0x01;
constexpr std::uint8_t Crank = 0x02;
} // namespace

std::optional<CscMeasurement> decodeCscMeasurement(std::span<const std::uint8_t> bytes) {
  if (bytes.empty())
    return std::nullopt;
  const std::uint8_t flags = bytes[0];
  FieldWalk walk{bytes, 1};
  CscMeasurement measurement;
  // With both flags set the fields start at 1 and 7, and the value needs 11 bytes.
  if (const auto at = takeField(walk, flags & Wheel, 6))
    measurement.wheel = RevolutionData{readUint32(bytes, *at), readUint16(bytes, *at + 4)};
  if (const auto at = takeField(walk, flags & Crank, 4))
    measurement.crank = RevolutionData{readUint16(bytes, *at), readUint16(bytes, *at + 2)};
  if (walk.cut)
    return std::nullopt;
  return measurement;
}
} // namespace rideo
