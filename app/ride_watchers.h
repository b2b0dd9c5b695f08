#pragma once
#include "workout/observer_thread.h"
#include "workout/ride_events.h"
#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Whatever watches the rides of one run of the program, and the pulse the panel shows.
struct RideWatchers {
  // Declared before their threads, so each thread stops before what it hands on to goes.
  std::vector<std::unique_ptr<RideObserver>> watched;
  std::vector<std::unique_ptr<ObserverThread>> threads;
  std::vector<RideObserver*> observers; // what the ride tells
  PulseReading pulse;                   // none: no figure on the panel
};

// Adds an observer that is told of every ride on a thread of its own.
void watchRides(RideWatchers& watchers, std::unique_ptr<RideObserver> observer);
// Waits, at most until `deadline`, until every watcher has handled the ride just ridden;
// gives whether they all have.
bool drainRideWatchers(RideWatchers& watchers, std::chrono::steady_clock::time_point deadline);
// A line for each watcher that failed, to be shown once the display is restored.
std::vector<std::string> rideWatcherFailures(const RideWatchers& watchers);
