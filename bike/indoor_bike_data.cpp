/*
 * Decodes one notification by walking its fields in the order they are sent, where each field's
 * place depends on which earlier ones were present. Fields that are not kept are therefore still
 * taken, for their width alone. An implausible value only leaves its own figure absent, while a
 * walk cut short discards the whole result, figures already stored included.
 */
#include "bike/indoor_bike_data.h"
#include "bike/field_walk.h"
#include "bike/plausible_figures.h"

namespace rideo {

namespace {
// The fields' flags, in the order the fields are sent.
constexpr std::uint16_t MoreData = 0x0001; // set: no instantaneous speed in this one
constexpr std::uint16_t AverageSpeed = 0x0002;
constexpr std::uint16_t Cadence = 0x0004;
constexpr std::uint16_t AverageCadence = 0x0008;
constexpr std::uint16_t TotalDistance = 0x0010;
constexpr std::uint16_t Resistance = 0x0020;
constexpr std::uint16_t Power = 0x0040;
constexpr std::uint16_t AveragePower = 0x0080;
constexpr std::uint16_t ExpendedEnergy = 0x0100; // total, per hour, per minute
constexpr std::uint16_t HeartRate = 0x0200;
constexpr std::uint16_t MetabolicEquivalent = 0x0400;
constexpr std::uint16_t ElapsedTime = 0x0800;
constexpr std::uint16_t RemainingTime = 0x1000;
} // namespace

std::optional<IndoorBikeData> decodeIndoorBikeData(std::span<const std::uint8_t> bytes) {
  std::optional<FieldWalk> fields = walkFlaggedFields(bytes);
  if (!fields)
    return std::nullopt;
  FieldWalk& walk = *fields;
  IndoorBikeData data;
  // This flag works the other way round: the speed is present when the bit is clear. It counts
  // hundredths, so 2550 gives 25.5 km/h, and 12001 is over the maximum and dropped.
  if (const auto at = takeField(walk, !(walk.flags & MoreData), 2)) {
    const double kmh = readUint16(bytes, *at) / 100.0;
    if (kmh <= MaximumSpeedKmh)
      data.speedKmh = kmh;
  }
  takeFlagged(walk, AverageSpeed, 2);
  if (const auto at = takeFlagged(walk, Cadence, 2)) {
    // Sent in half revolutions per minute: 181 gives 90.5.
    const double rpm = readUint16(bytes, *at) / 2.0;
    if (rpm <= MaximumCadenceRpm)
      data.cadenceRpm = rpm;
  }
  takeFlagged(walk, AverageCadence, 2);
  if (const auto at = takeFlagged(walk, TotalDistance, 3))
    data.distanceMetres = readUint24(bytes, *at);
  if (const auto at = takeFlagged(walk, Resistance, 2))
    data.resistance = readSint16(bytes, *at);
  if (const auto at = takeFlagged(walk, Power, 2))
    data.powerWatts = plausiblePower(readSint16(bytes, *at));
  takeFlagged(walk, AveragePower, 2);
  takeFlagged(walk, ExpendedEnergy, 5);
  // A zero heart rate stays absent, though its byte is taken.
  if (const auto at = takeFlagged(walk, HeartRate, 1); at && bytes[*at] != 0)
    data.heartRateBpm = bytes[*at];
  takeFlagged(walk, MetabolicEquivalent, 1);
  takeFlagged(walk, ElapsedTime, 2);
  takeFlagged(walk, RemainingTime, 2);
  if (walk.cut)
    return std::nullopt;
  return data;
}
} // namespace rideo
