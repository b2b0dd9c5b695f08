/*
 * Plays a workout by walking the timeline one quarter-step at a time. Each step takes one clock
 * reading, asks for the fresh figures at that moment, draws the rider, panel and figures, sounds
 * the tone, tells the observers, then waits up to half a second for a key. Ride carries the
 * rider's x and the pace prompt from step to step. The seconds and metres come from the step's
 * index in the timeline, not from the clock.
 */
#include "workout/workout_engine.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/graphics_screen.h"
#include "console/speaker.h"
#include "ride/ride_timeline.h"
#include "screens/course_geometry.h"
#include "workout/bike_cells.h"
#include "workout/heart_rate_cells.h"
#include "workout/pace_prompt.h"
#include "workout/pacing.h"
#include "workout/phase_panel.h"

namespace rideo {

namespace {
// Holds references, so the timeline and frames must outlive it.
struct Ride {
  const RideTimeline& timeline;
  const RiderFrames& frames;
  double courseX = 0.0; // a running sum, as the frames have always been placed by it
  PacePrompt pace{};
};

// What one quarter-step shows of the sensors.
struct Measured {
  // Zero stands for no fresh pulse, and show then draws no heart.
  std::int16_t bpm = 0;
  BikeShown bike;
};

std::optional<double> valueOf(const std::optional<FreshFigure>& figure) {
  return figure ? std::optional<double>(figure->value) : std::nullopt;
}

Measured measured(Ride& ride, const FreshFigures& fresh, Nanos now) {
  Measured m;
  if (fresh.pulseBpm)
    m.bpm = static_cast<std::int16_t>(fresh.pulseBpm->value);
  m.bike = {valueOf(fresh.cadenceRpm), valueOf(fresh.speedKmh), valueOf(fresh.powerWatts)};
  // Called even without a speed, since that is what clears a running prompt.
  m.bike.faster = stepPacePrompt(ride.pace, m.bike.speedKmh, ride.timeline.plan.speed, now);
  return m;
}

// Quarter q (1 to 4) erases frame q - 1 (the fourth for q = 1) and draws frame q.
void show(Ride& ride, const QuarterStep& step, const Measured& m) {
  // Quarter 1 gives (1 + 2) % 4 = 3, the last frame, and quarter 2 gives 0.
  const RiderFrame& erased = ride.frames[static_cast<std::size_t>((step.quarter + 2) % 4)];
  const RiderFrame& drawn = ride.frames[static_cast<std::size_t>(step.quarter - 1)];
  // A second Xor at the same x removes the frame, so this must come before courseX moves.
  GraphicsScreen::putImage(static_cast<float>(ride.courseX), CourseY, imageOf(erased),
                           PutMode::Xor);
  ride.courseX += CourseLength / static_cast<double>(ride.timeline.courseSteps);
  GraphicsScreen::putImage(static_cast<float>(ride.courseX), CourseY, imageOf(drawn), PutMode::Xor);
  // Clears the text first, so the heart and bike figures have to follow it.
  showPhasePanel(step.panel.foreground, step.panel.background, step.panel.label,
                 ride.timeline.plan.speed, step.elapsedSeconds, step.meters);
  if (m.bpm != 0)
    showHeartRate(m.bpm, step.pulseCheck, step.panel.label);
  showBikeFigures(m.bike);
  Speaker::tone(step.tone.frequencyHz, step.tone.ticks);
}

RideStep seen(const QuarterStep& step, Nanos monotonic, const FreshFigures& fresh,
              std::int16_t bpm) {
  RideStep shown{step.index, step.phase, step.pulseCheck, step.elapsedSeconds, step.meters,
                 monotonic,  bpm};
  shown.cadenceRpm = valueOf(fresh.cadenceRpm);
  shown.speedKmh = valueOf(fresh.speedKmh);
  if (fresh.powerWatts)
    shown.powerWatts = static_cast<std::int16_t>(fresh.powerWatts->value);
  if (fresh.distanceMetres)
    shown.distanceMetres = static_cast<std::uint32_t>(fresh.distanceMetres->value);
  return shown;
}
} // namespace

RideOutcome runWorkout(const RideRider& rider, const TrainingPlan& plan, const RiderFrames& frames,
                       std::span<RideObserver* const> observers, const FiguresReading& reading) {
  const RideTimeline timeline = rideTimeline(plan);
  Ride ride{timeline, frames};
  RideOutcome outcome;
  outcome.start = {Clock::now(), Clock::monotonicNow(), plan, rider};
  for (RideObserver* observer : observers)
    observer->rideStarted(outcome.start);

  const std::int32_t count = quarterStepCount(timeline);
  for (std::int32_t index = 0; index < count; ++index) {
    // The first step shares the ride's start time, so its offset from the start is exactly zero.
    const Nanos began = index == 0 ? outcome.start.monotonic : Clock::monotonicNow();
    const QuarterStep step = quarterStepAt(timeline, index);
    const FreshFigures fresh = reading ? reading(began) : FreshFigures{};
    const Measured m = measured(ride, fresh, began);
    show(ride, step, m);
    // Noted before the wait, so a step cut off by Esc still counts in the outcome.
    outcome.phaseReached = step.phase;
    outcome.elapsedSeconds = step.elapsedSeconds;
    outcome.meters = step.meters;
    const RideStep shown = seen(step, began, fresh, m.bpm);
    for (RideObserver* observer : observers)
      observer->quarterStep(shown);
    // Esc skips the rest of its phase and every later one.
    if (paceWait(0.5f) == Keys::Escape) {
      // Any other key only ends this step's wait early.
      outcome.end = RideEnd::Stopped;
      break;
    }
  }
  Console::setColors(7, 0);
  for (RideObserver* observer : observers)
    observer->rideEnded(outcome);
  return outcome;
}
} // namespace rideo
