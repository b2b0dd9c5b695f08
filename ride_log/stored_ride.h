#pragma once
#include "ride_log/logged_ride.h"
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace rideo {

// A value of the log as SQLite holds it: NULL, a 64-bit integer, a real or a text (a blob's
// bytes count as a text). Another tool may put any of them in any column.
using StoredValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// One row of `rides` as it is stored, column by column; the columns of schema 2 are NULL in a
// log of schema 1.
struct StoredRide {
  StoredValue id, slot, rider, started, level, plannedMinutes, seconds, meters, phase, outcome,
      levelAfter, avgHeartRate, maxHeartRate, distanceMeasured, avgCadence, avgPower;
};

// The whole number a value holds: an integer, or a real without a fraction that an integer
// holds; none for anything else.
std::optional<std::int64_t> storedInteger(const StoredValue& value);

// The row as one of the program's rides, for the readers that count rides and check each value
// against the range it may have. A whole number is saturated into its field, so one past the
// field stays past every range a reader takes; one that is not a whole number is the lowest
// value of its field (a missing level after and pulse: none), a missing or textual number of
// seconds or metres is NaN, a number in a text column an empty text, and an id that is no
// whole number 0 (no ride of ours).
LoggedRide loggedRide(const StoredRide& row);
} // namespace rideo
