#pragma once
#include "ride_log/logged_ride.h"
#include <vector>

using namespace rideo;

// Rides as the log holds them, for the export's tests.
namespace RideFixtures {
// A 6-minute plan ridden to its end: warm-up 240 s, workout 360 s, cool-down 240 s.
inline LoggedRide completed() {
  LoggedRide ride;
  ride.id = 1;
  ride.slot = 1;
  ride.rider = "ANNA";
  ride.started = "2026-12-24T18:30:05+01:00";
  ride.level = 3;
  ride.plannedMinutes = 6;
  ride.seconds = 840;
  ride.meters = 4200;
  ride.phase = RidePhase::CoolDown;
  ride.outcome = LoggedOutcome::Completed;
  ride.levelAfter = 4;
  return ride;
}

// The same plan stopped with Esc 60.5 seconds into the workout.
inline LoggedRide stoppedInWorkout() {
  LoggedRide ride = completed();
  ride.id = 2;
  ride.slot = 3;
  ride.started = "2026-12-25T07:05:00-05:00";
  ride.seconds = 300.5;
  ride.phase = RidePhase::Workout;
  ride.outcome = LoggedOutcome::Stopped;
  return ride;
}

// The smallest ride with a pulse: 1.5 seconds, one sample in its second second.
inline LoggedRide tiny() {
  LoggedRide ride = completed();
  ride.id = 7;
  ride.slot = 2;
  ride.plannedMinutes = 1;
  ride.seconds = 1.5;
  ride.phase = RidePhase::WarmUp;
  ride.outcome = LoggedOutcome::Stopped;
  return ride;
}
inline std::vector<HeartRateSample> tinyHeartRate() {
  return {{1.2, 90}};
}

// A pulse every second from `from` to `to` seconds, rising and falling.
inline std::vector<HeartRateSample> pulse(int from, int to) {
  std::vector<HeartRateSample> samples;
  for (int second = from; second < to; ++second)
    samples.push_back({second + 0.25, 100 + (second % 40)});
  return samples;
}
} // namespace RideFixtures
