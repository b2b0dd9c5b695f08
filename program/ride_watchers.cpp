#include "program/ride_watchers.h"
#include <exception>
#include <new>

void watchRides(RideWatchers& watchers, std::unique_ptr<RideObserver> observer) {
  auto thread = std::make_unique<ObserverThread>(*observer);
  watchers.observers.push_back(thread.get());
  watchers.watched.push_back(std::move(observer));
  watchers.threads.push_back(std::move(thread));
}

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
  bool drained = !watchers.log || watchers.log->flush(deadline);
  for (const auto& thread : watchers.threads)
    drained = thread->drain(deadline) && drained;
  return drained;
}

std::vector<std::string> rideWatcherFailures(const RideWatchers& watchers) {
  std::vector<std::string> lines;
  for (const auto& thread : watchers.threads) {
    const std::exception_ptr failure = thread->failure();
    if (!failure)
      continue;
    try {
      std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
      lines.emplace_back("Out of memory");
    } catch (const std::exception& error) {
      lines.emplace_back(error.what());
    } catch (...) {
      lines.emplace_back("Internal error");
    }
  }
  if (watchers.log)
    if (std::string failure = watchers.log->failure(); !failure.empty())
      lines.push_back(std::move(failure));
  return lines;
}
