/*
 * Hooks the ride log up as an observer, passes the level on once a ride is recorded, then waits
 * for the log and gathers its failure as text.
 */
#include "program/ride_watchers.h"

namespace rideo {

void logRides(RideWatchers& watchers, const std::string& path) {
  auto log = std::make_unique<RideLog>(path);
  // The raw pointers are taken before the move below empties `log`; they stay good because
  // `watched` then owns the same object.
  watchers.log = log.get();
  watchers.observers.push_back(log.get());
  watchers.watched.push_back(std::move(log));
}

RideRider rideRider(const UserProfile& profile) {
  return {profile.slot, profile.name, profile.level};
}

void rideRecorded(RideWatchers& watchers, const UserProfile& profile,
                  std::chrono::steady_clock::time_point deadline) {
  for (RideObserver* observer : watchers.observers)
    observer->rideRecorded(profile.level);
  drainRideWatchers(watchers, deadline);
}

bool drainRideWatchers(RideWatchers& watchers, std::chrono::steady_clock::time_point deadline) {
  // With no log there is nothing to wait for, and that counts as done.
  return !watchers.log || watchers.log->flush(deadline);
}

std::vector<std::string> rideWatcherFailures(const RideWatchers& watchers) {
  std::vector<std::string> lines;
  if (watchers.log)
    if (std::string failure = watchers.log->failure(); !failure.empty())
      lines.push_back(std::move(failure));
  return lines;
}
} // namespace rideo
