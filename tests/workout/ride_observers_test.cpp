/*
 * Runs whole and stopped workouts on a headless backend and checks what the engine reports to its
 * observers. Each test builds an ObservedRide, which draws the workout screen and holds two
 * recorders, schedules an Esc if it needs one, and calls runWorkout, which returns once the ride
 * is over. The recordings are then compared with the returned outcome and with the backend clock.
 * Where that clock is read, the reading comes after the screen is drawn and before the ride,
 * because the first step must carry exactly that time.
 */
#include "screens/course_geometry.h"
#include "screens/workout_screen.h"
#include "tests/screens/frame_fixtures.h"
#include "tests/support/headless_run.h"
#include "workout/workout_engine.h"
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace rideo;

namespace {
constexpr Nanos Millis = 1'000'000;

// Everything it is told, in order.
struct RecordingObserver final : RideObserver {
  std::vector<RideStart> starts;
  std::vector<RideStep> steps;
  std::vector<RideOutcome> ends;
  // Callbacks are numbered from 0, and the two positions keep their number or stay -1 if never
  // called. A ride of 1680 steps gives start 0, steps 1 to 1680 and end 1681.
  int calls = 0, startedAt = -1, endedAt = -1;
  void rideStarted(const RideStart& start) override {
    startedAt = calls++;
    starts.push_back(start);
  }
  void quarterStep(const RideStep& step) override {
    ++calls;
    steps.push_back(step);
  }
  void rideEnded(const RideOutcome& outcome) override {
    endedAt = calls++;
    ends.push_back(outcome);
  }
  // The program tells it once the ride is recorded, never the engine.
  void rideRecorded(int) override { ++calls; }
};

struct ObservedRide {
  HeadlessRun run{{2026, 12, 24, 18, 30, 5, 0, 60}};
  RiderFrames frames = FrameFixtures::colouredFrames();
  RecordingObserver first, second;
  // These point into this very object, so a copy of an ObservedRide would still report to the
  // original's recorders.
  std::vector<RideObserver*> observers{&first, &second};
  explicit ObservedRide(std::int16_t minutes) {
    drawWorkoutScreen(CourseStart, CourseFinish, minutes, frames);
  }
};

// The trailing spaces belong to the stored name: expectStart compares it whole, so a trimmed name
// would fail.
const RideRider Rider{4, "Ann                 ", 7};

void expectStart(const RideStart& start, Nanos monotonic, const TrainingPlan& plan) {
  EXPECT_EQ(start.rider.slot, Rider.slot);
  EXPECT_EQ(start.rider.storedName, Rider.storedName);
  EXPECT_EQ(start.rider.level, Rider.level);
  EXPECT_EQ(start.local.year, 2026);
  EXPECT_EQ(start.local.hour, 18);
  EXPECT_EQ(start.local.minute, 30);
  EXPECT_EQ(start.local.second, 5);
  EXPECT_EQ(start.local.utcOffsetMinutes, 60);
  EXPECT_EQ(start.monotonic, monotonic);
  EXPECT_EQ(start.plan.speed, plan.speed);
  EXPECT_EQ(start.plan.minutes, plan.minutes);
}
} // namespace

TEST(RideObservers, SeeTheStartEveryQuarterStepAndTheEndOfAWholeRide) {
  ObservedRide ride(6);
  const Nanos began = ride.run.backend.now();
  const TrainingPlan plan{20, 6, 3};
  const RideOutcome outcome = runWorkout(Rider, plan, ride.frames, ride.observers);

  EXPECT_EQ(outcome.end, RideEnd::Completed);
  EXPECT_EQ(outcome.phaseReached, RidePhase::CoolDown);
  EXPECT_EQ(outcome.elapsedSeconds, 840.0f);
  // Speed 20 covers 80/9 meters a second, so 840 seconds give 7466.67, which the cast cuts to
  // 7466.
  EXPECT_EQ(static_cast<int>(outcome.meters), 7466);
  expectStart(outcome.start, began, plan);

  for (const RecordingObserver* seen : {&ride.first, &ride.second}) {
    ASSERT_EQ(seen->starts.size(), 1u);
    expectStart(seen->starts[0], began, plan);
    ASSERT_EQ(seen->steps.size(), 1680u);
    for (std::size_t i = 0; i < seen->steps.size(); ++i)
      ASSERT_EQ(seen->steps[i].index, static_cast<std::int32_t>(i));
    ASSERT_EQ(seen->ends.size(), 1u);
    EXPECT_EQ(seen->startedAt, 0);
    EXPECT_EQ(seen->endedAt, 1681);
    EXPECT_EQ(seen->ends[0].end, RideEnd::Completed);
    EXPECT_EQ(seen->ends[0].elapsedSeconds, outcome.elapsedSeconds);
  }
  const RideStep& last = ride.first.steps.back();
  EXPECT_EQ(last.phase, RidePhase::CoolDown);
  EXPECT_FALSE(last.pulseCheck);
  // A step's elapsed time includes the step itself, so the last of 1680 half-seconds already reads
  // 840.
  EXPECT_EQ(last.elapsedSeconds, 840.0f);
  EXPECT_EQ(last.meters, outcome.meters);
  EXPECT_EQ(last.bpm, 0);
  // Each step's time is when it began: half a second apart, the pulse checks' tones aside.
  EXPECT_EQ(ride.first.steps[0].monotonic, began);
  EXPECT_EQ(ride.first.steps[1].monotonic, began + 500 * Millis);
  // Steps 0 to 479 fill the 240 seconds of warm-up, so index 480 opens the workout phase, with a
  // pulse check.
  EXPECT_EQ(ride.first.steps[480].monotonic, began + 240'000 * Millis);
  EXPECT_TRUE(ride.first.steps[480].pulseCheck);
  EXPECT_EQ(ride.first.steps[480].phase, RidePhase::Workout);
}

TEST(RideObservers, SeeTheEndOfARideStoppedByEsc) {
  ObservedRide ride(6);
  const Nanos began = ride.run.backend.now();
  // The key time is in seconds on the backend's clock, so the ride's start is added. 240.7 falls
  // within step index 481, which counts as second 241: 482 steps are seen, and the end is call
  // 483.
  ride.run.backend.at(static_cast<double>(began) / NanosPerSecond + 240.7);
  ride.run.backend.type("\x1b");
  const RideOutcome outcome = runWorkout(Rider, {20, 6, 3}, ride.frames, ride.observers);

  EXPECT_EQ(outcome.end, RideEnd::Stopped);
  EXPECT_EQ(outcome.phaseReached, RidePhase::Workout);
  EXPECT_EQ(outcome.elapsedSeconds, 241.0f);
  EXPECT_FLOAT_EQ(outcome.meters, 241.0f * 80 / 9);
  ASSERT_EQ(ride.first.steps.size(), 482u);
  EXPECT_TRUE(ride.first.steps.back().pulseCheck);
  EXPECT_EQ(ride.first.steps.back().elapsedSeconds, 241.0f);
  ASSERT_EQ(ride.first.ends.size(), 1u);
  EXPECT_EQ(ride.first.ends[0].end, RideEnd::Stopped);
  EXPECT_EQ(ride.first.ends[0].phaseReached, RidePhase::Workout);
  EXPECT_EQ(ride.first.endedAt, 483);
}

TEST(RideObservers, SeeARideStoppedAtItsFirstQuarterStep) {
  ObservedRide ride(0);
  // The Esc is waiting before the ride begins, yet the first quarter-step is still carried out and
  // counted.
  ride.run.backend.type("\x1b");
  const RideOutcome outcome = runWorkout(Rider, {0, 0, 0}, ride.frames, ride.observers);
  EXPECT_EQ(outcome.end, RideEnd::Stopped);
  EXPECT_EQ(outcome.phaseReached, RidePhase::WarmUp);
  EXPECT_EQ(outcome.elapsedSeconds, 0.5f);
  EXPECT_EQ(outcome.meters, 0.0f);
  ASSERT_EQ(ride.second.steps.size(), 1u);
  EXPECT_EQ(ride.second.ends.size(), 1u);
}
