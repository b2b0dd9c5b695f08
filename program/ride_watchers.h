#pragma once
#include "profile/user_profile.h"
#include "ride/ride_events.h"
#include "ride_log/ride_log.h"
#include "workout/workout_engine.h"
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace rideo {

// Whatever watches the rides of one run of the program, and the sensors the panel shows.
struct RideWatchers {
  std::vector<std::unique_ptr<RideObserver>> watched;
  std::vector<RideObserver*> observers; // what the ride tells
  FiguresReading figures;               // none: no figure on the panel
  RideLog* log = nullptr;               // the ride log, one of `watched`; none: no log
};

// Keeps every ride in the ride log at `path`. The log has a thread of its own.
void logRides(RideWatchers& watchers, const std::string& path);
// Who rides the next ride, as the summary showed them.
RideRider rideRider(const UserProfile& profile);
// The ride just ridden is recorded in `profile`: tells the watchers, and waits, at most until
// `deadline`, for what they must write before the profile is saved.
void rideRecorded(RideWatchers& watchers, const UserProfile& profile,
                  std::chrono::steady_clock::time_point deadline);
// Waits, at most until `deadline`, until every watcher has handled the ride just ridden;
// gives whether they all have.
bool drainRideWatchers(RideWatchers& watchers, std::chrono::steady_clock::time_point deadline);
// A line for each watcher that failed, to be shown once the display is restored.
std::vector<std::string> rideWatcherFailures(const RideWatchers& watchers);
} // namespace rideo
