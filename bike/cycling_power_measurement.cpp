/*
 * Decodes a Cycling Power value in one walk over its fields, where each take depends on the offset
 * left by the one before.
 */
#include "bike/cycling_power_measurement.h"
#include "bike/field_walk.h"
#include "bike/plausible_figures.h"

namespace rideo {

namespace {
// The flags of the fields up to the crank's, in the order the fields are sent.
constexpr std::uint16_t PedalBalance = 0x0001;
constexpr std::uint16_t AccumulatedTorque = 0x0004;
constexpr std::uint16_t Wheel = 0x0010;
constexpr std::uint16_t Crank = 0x0020;
} // namespace

std::optional<CyclingPowerMeasurement>
decodeCyclingPowerMeasurement(std::span<const std::uint8_t> bytes) {
  std::optional<FieldWalk> fields = walkFlaggedFields(bytes);
  if (!fields)
    return std::nullopt;
  FieldWalk& walk = *fields;
  CyclingPowerMeasurement measurement;
  // Power has no flag of its own, so a value shorter than 4 bytes is cut here.
  if (const auto at = takeField(walk, true, 2))
    measurement.powerWatts = plausiblePower(readSint16(bytes, *at));
  // These two are taken only to move the offset: with both present the wheel starts at 7 instead
  // of 4.
  takeFlagged(walk, PedalBalance, 1);
  takeFlagged(walk, AccumulatedTorque, 2);
  if (const auto at = takeFlagged(walk, Wheel, 6))
    measurement.wheel = RevolutionData{readUint32(bytes, *at), readUint16(bytes, *at + 4)};
  if (const auto at = takeFlagged(walk, Crank, 4))
    measurement.crank = RevolutionData{readUint16(bytes, *at), readUint16(bytes, *at + 2)};
  // Once cut, the walk yields no further field, so a single check at the end is enough.
  if (walk.cut)
    return std::nullopt;
  return measurement;
}
} // namespace rideo
