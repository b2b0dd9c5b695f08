#pragma once
#include "load/measured_beat.h"
#include "ride/ride_events.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rideo {

// How a logged ride ended; interrupted while the program has not yet told its end.
enum class LoggedOutcome : std::uint8_t { Completed, Stopped, Interrupted };

// One row of the ride log's `rides` table, as the log's documented schema holds it.
struct LoggedRide {
  std::int64_t id = 0;
  int slot = 0;
  std::string rider;
  std::string started; // local start, ISO 8601 with its UTC offset: 2026-12-24T18:30:05+01:00
  int level = 0;       // at the start
  int plannedMinutes = 0;
  double seconds = 0; // elapsed, as the panel last showed them
  double meters = 0;
  // Nothing where another tool wrote a word the log does not use.
  std::optional<RidePhase> phase;
  std::optional<LoggedOutcome> outcome;
  std::optional<int> levelAfter;
  std::optional<int> avgHeartRate, maxHeartRate; // schema 2; none without measurements
  // Schema 5, none without the bike's measurements: metres it counted, and the averages.
  std::optional<double> distanceMeasured;
  std::optional<int> avgCadence, avgPower;
};

// Whether a slot is one of the program's seven riders'; another tool may log any number.
constexpr bool isRiderSlot(std::int64_t slot) {
  return slot >= 1 && slot <= 7;
}

// One row of the `heart_rate` table (schema 2): the ride's elapsed seconds and the beats.
using HeartRateSample = MeasuredBeat;

// One row of the `bike` table (schema 5): a quarter-step with a fresh figure of the bike's.
struct BikeSample {
  double second = 0;           // elapsed, as the panel showed them
  std::optional<int> cadence;  // rpm
  std::optional<double> speed; // km/h
  std::optional<int> power;    // W
  bool operator==(const BikeSample&) const = default;
};
} // namespace rideo
