/*
 * Builds logged rides in memory, so tests of the progress figures need no log file. One function
 * fills a single ride from plain arguments, and the other calls it twelve times for a fixed
 * history in date order. Expected tables are worked out from these seconds and levels, so changing
 * one ride changes them too.
 */
#pragma once
#include "ride_log/logged_ride.h"
#include "ride_log/logged_values.h"
#include <optional>
#include <string>
#include <vector>

using namespace rideo;

inline LoggedRide loggedRide(std::int64_t id, int slot, const std::string& started, int level,
                             double seconds, const std::string& outcome,
                             std::optional<int> levelAfter) {
  LoggedRide r;
  r.id = id;
  r.slot = slot;
  r.rider = "Anna Lind";
  r.started = started;
  r.level = level;
  r.seconds = seconds;
  // A word that is no outcome gives an empty value here, not an error, so a misspelt one goes
  // unnoticed until a test's figures differ.
  r.outcome = LoggedValues::outcomeOf(outcome);
  r.levelAfter = levelAfter;
  return r;
}

// Twelve rides of slot 2 over the six weeks before Wednesday 12-23-2026: level 1 (18 minutes
// a week) rising to 2 (24), to 3 (30) and back to 2 after a gap; one stopped and one
// interrupted ride.
inline std::vector<LoggedRide> sixWeeksOfRides() {
  // Ride 9 has no level after it, and ride 10 starts at level 2 though ride 8 ended at 3. The drop
  // shows only in the level ridden, not in any level after.
  return {
      loggedRide(1, 2, "2026-11-16T18:00:00+01:00", 1, 840, "completed", 1),
      loggedRide(2, 2, "2026-11-18T18:00:00+01:00", 1, 840, "completed", 1),
      loggedRide(3, 2, "2026-11-20T18:00:00+01:00", 1, 840, "completed", 2),
      loggedRide(4, 2, "2026-11-24T18:00:00+01:00", 2, 960, "completed", 2),
      loggedRide(5, 2, "2026-11-26T18:00:00+01:00", 2, 300, "stopped", 2),
      loggedRide(6, 2, "2026-12-01T18:00:00+01:00", 2, 960, "completed", 2),
      loggedRide(7, 2, "2026-12-03T18:00:00+01:00", 2, 960, "completed", 2),
      loggedRide(8, 2, "2026-12-05T18:00:00+01:00", 2, 960, "completed", 3),
      loggedRide(9, 2, "2026-12-09T18:00:00+01:00", 3, 500, "interrupted", std::nullopt),
      loggedRide(10, 2, "2026-12-15T18:00:00+01:00", 2, 1080, "completed", 2),
      loggedRide(11, 2, "2026-12-17T18:00:00+01:00", 2, 1080, "completed", 2),
      loggedRide(12, 2, "2026-12-21T18:00:00+01:00", 2, 1080, "completed", 2),
  };
}
