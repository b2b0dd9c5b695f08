/*
 * Turns a loosely typed row of the log into a LoggedRide with fixed field types. Each column goes
 * through a converter for its kind, and a value of the wrong type becomes a marker instead of an
 * error, so one odd column does not lose the row. Whole-number columns pass through storedInteger,
 * and all but the id are then clamped to int.
 */
#include "ride_log/stored_ride.h"
#include "ride_log/logged_values.h"
#include <cmath>
#include <limits>

namespace rideo {

namespace {
// Clamping keeps a huge value huge. A plain narrowing of 4294967301 would typically wrap to 5 and
// look like an ordinary value.
int saturated(std::int64_t value) {
  constexpr std::int64_t Low = std::numeric_limits<int>::min();
  constexpr std::int64_t High = std::numeric_limits<int>::max();
  return static_cast<int>(value < Low ? Low : value > High ? High : value);
}

int wholeField(const StoredValue& value) {
  const std::optional<std::int64_t> whole = storedInteger(value);
  return whole ? saturated(*whole) : std::numeric_limits<int>::min();
}

std::optional<int> maybeWholeField(const StoredValue& value) {
  const std::optional<std::int64_t> whole = storedInteger(value);
  return whole ? std::optional<int>(saturated(*whole)) : std::nullopt;
}

double realField(const StoredValue& value) {
  if (const auto* real = std::get_if<double>(&value))
    return *real;
  if (const auto* whole = std::get_if<std::int64_t>(&value))
    return static_cast<double>(*whole);
  return std::numeric_limits<double>::quiet_NaN();
}

std::string textField(const StoredValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  return text ? *text : std::string();
}
} // namespace

std::optional<std::int64_t> storedInteger(const StoredValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value))
    return *whole;
  // 2^63 is the first real past the integers; every real below it in size is one of them.
  constexpr double Past = 9223372036854775808.0;
  // The range is tested before the cast because converting a real outside the 64-bit range is
  // undefined. NaN fails the comparison with its own truncation and the infinities fail the
  // bounds; 3.0 gives 3 and 3.5 gives nothing.
  if (const auto* real = std::get_if<double>(&value);
      real && std::trunc(*real) == *real && *real >= -Past && *real < Past)
    return static_cast<std::int64_t>(*real);
  return std::nullopt;
}

LoggedRide loggedRide(const StoredRide& row) {
  LoggedRide ride;
  ride.id = storedInteger(row.id).value_or(0);
  ride.slot = wholeField(row.slot);
  ride.rider = textField(row.rider);
  ride.started = textField(row.started);
  ride.level = wholeField(row.level);
  ride.plannedMinutes = wholeField(row.plannedMinutes);
  ride.seconds = realField(row.seconds);
  ride.meters = realField(row.meters);
  ride.phase = LoggedValues::phaseOf(textField(row.phase));
  ride.outcome = LoggedValues::outcomeOf(textField(row.outcome));
  ride.levelAfter = maybeWholeField(row.levelAfter);
  ride.avgHeartRate = maybeWholeField(row.avgHeartRate);
  ride.maxHeartRate = maybeWholeField(row.maxHeartRate);
  // The type is tested first so that NULL or a text leaves the field as LoggedRide initialises it,
  // where realField would put NaN in it.
  if (std::holds_alternative<double>(row.distanceMeasured) ||
      std::holds_alternative<std::int64_t>(row.distanceMeasured))
    ride.distanceMeasured = realField(row.distanceMeasured);
  ride.avgCadence = maybeWholeField(row.avgCadence);
  ride.avgPower = maybeWholeField(row.avgPower);
  return ride;
}
} // namespace rideo
