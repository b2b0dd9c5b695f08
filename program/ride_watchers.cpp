#include "program/ride_watchers.h"

namespace rideo {

void logRides(RideWatchers& watchers, const std::string& path) {
  auto log = std::make_unique<RideLog>(path);
  watchers.log = log.get();
  watchers.observers.push_back(log.get());
  watchers.watched.push_back(std::move(log));
}

void rideStarting(RideWatchers& watchers, const UserProfile& profile) {
  if (watchers.log)
    watchers.log->nextRider({profile.slot, profile.name, profile.level});
}

void rideRecorded(RideWatchers& watchers, const UserProfile& profile) {
  if (watchers.log)
    watchers.log->finish(profile.level);
}

bool drainRideWatchers(RideWatchers& watchers, std::chrono::steady_clock::time_point deadline) {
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
