#pragma once
#include "ride/ride_events.h"
#include <cmath>
#include <functional>

using namespace rideo;

// A ride's events as the ride model gives them, without a console: quarter-steps of half a
// second through a warm-up of four minutes, the plan's minutes and the cool-down.
struct SyntheticRide {
  RideObserver& observer;
  TrainingPlan plan{10, 20, 3};
  RideRider rider{3, "Ann", 5};
  LocalDateTime local{2026, 12, 24, 18, 30, 5, 0};
  std::function<std::int16_t(float seconds)> pulse = [](float) -> std::int16_t { return 0; };
  // The bike's figures of a step, none unless set.
  std::function<void(RideStep& step)> bike = [](RideStep&) {};
  std::int32_t steps = 0;

  float elapsed() const { return 0.5f * static_cast<float>(steps); }
  RidePhase phaseAt(float seconds) const {
    return seconds <= 240                          ? RidePhase::WarmUp
           : seconds <= 240 + 60.0f * plan.minutes ? RidePhase::Workout
                                                   : RidePhase::CoolDown;
  }
  float metersAt(float seconds) const {
    return seconds * static_cast<float>(plan.speed) * 0.44704f;
  }

  void start() { observer.rideStarted({local, 0, plan, rider}); }
  // Rides on until the panel shows `seconds`.
  void rideTo(float seconds) {
    while (elapsed() < seconds) {
      RideStep step;
      step.index = steps++;
      step.elapsedSeconds = elapsed();
      step.phase = phaseAt(step.elapsedSeconds);
      step.meters = metersAt(step.elapsedSeconds);
      step.bpm = pulse(step.elapsedSeconds);
      bike(step);
      observer.quarterStep(step);
    }
  }
  void end(RideEnd how) {
    RideOutcome outcome;
    outcome.end = how;
    outcome.elapsedSeconds = elapsed();
    outcome.meters = metersAt(elapsed());
    outcome.phaseReached = phaseAt(elapsed());
    outcome.start = {local, 0, plan, rider};
    observer.rideEnded(outcome);
  }
  void recorded(int levelAfter) { observer.rideRecorded(levelAfter); }
};
