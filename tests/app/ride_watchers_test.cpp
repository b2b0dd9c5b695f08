/*
 * Runs the whole program on a scripted ride with an observer attached and checks what the observer
 * was told, what reached stderr and what the profile file holds afterwards. The observer reads the
 * profile while it handles the end of the ride, which shows whether saving waits for it. A second
 * run makes the observer throw partway, and the ride must still be saved.
 */
#include "app/program.h"
#include "app/ride_watchers.h"
#include "tests/e2e/program_run.h"
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {
struct Seen {
  int starts = 0, steps = 0, ends = 0;
  RideOutcome outcome;
  std::int16_t lastBpm = 0;
  std::string lastDateWhenEnded; // the profile's latest ride date as the file held it then
};

// Records into `seen`, which outlives the program run; slow at the end of a ride.
struct SlowObserver final : RideObserver {
  Seen& seen;
  std::filesystem::path profile;
  int failAtStep = -1;
  SlowObserver(Seen& seen, std::filesystem::path profile) : seen(seen), profile(profile) {}
  void rideStarted(const RideStart&) override { ++seen.starts; }
  void quarterStep(const RideStep& step) override {
    // Thrown before the step is counted, so failing at index 10 leaves ten counted steps, 0 to 9.
    // The default of -1 is meant to match no step.
    if (step.index == failAtStep)
      throw std::runtime_error("cannot write the ride log: Disk full\x1b[2J");
    ++seen.steps;
    seen.lastBpm = step.bpm;
  }
  void rideEnded(const RideOutcome& outcome) override {
    // The delay gives a save that did not wait time to change the file first, so a wrong order
    // shows up in the date read below.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ++seen.ends;
    seen.outcome = outcome;
    std::ifstream in(profile, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The latest ride date is the ten bytes from offset 34. The size check covers a short or
    // unreadable file, for which substr could throw.
    seen.lastDateWhenEnded = bytes.size() >= 44 ? bytes.substr(34, 10) : "";
  }
};

// One rider who rides and stops with Esc a few seconds in, then leaves.
void rideAndLeave(ProgramRun& p) {
  p.writeProfileBytes(riderRecord("Ann", 35, 1, "12-01-2026", {"12-20-2026"}));
  p.backend.type("\r1\rs\r");
  p.backend.at(40);
  p.backend.type("\x1b");
  p.backend.at(100);
  p.backend.type("x\r");
}

int runWith(ProgramRun& p, RideWatchers watchers) {
  // The guard lives until runProgram has returned, because the result is computed before locals
  // are destroyed.
  TestPaths::InFolder inside(p.folder);
  return runProgram(p.backend, std::move(watchers));
}
} // namespace

TEST(RideWatchers, HandleTheWholeRideBeforeTheProfileIsSaved) {
  ProgramRun p("watched_ride");
  rideAndLeave(p);
  Seen seen;
  RideWatchers watchers;
  watchRides(watchers, std::make_unique<SlowObserver>(seen, p.folder / "spinlog.dat"));
  // The pulse is stamped with the time of the call, so it is fresh at each look and the last step
  // must carry 128.
  watchers.figures = [](Nanos now) {
    FreshFigures figures;
    figures.pulseBpm = FreshFigure{128, now};
    return figures;
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(runWith(p, std::move(watchers)), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  EXPECT_EQ(seen.starts, 1);
  EXPECT_EQ(seen.ends, 1);
  EXPECT_GT(seen.steps, 10);
  EXPECT_EQ(seen.lastBpm, 128);
  EXPECT_EQ(seen.outcome.end, RideEnd::Stopped);
  EXPECT_EQ(seen.outcome.phaseReached, RidePhase::WarmUp);
  // Each step stands for half a second: 12 steps give 6.0 seconds.
  EXPECT_EQ(seen.outcome.elapsedSeconds, 0.5f * static_cast<float>(seen.steps));
  // The end was handled while the file still held the old ride date; then it was saved.
  EXPECT_EQ(seen.lastDateWhenEnded, "12-20-2026");
  const auto bytes = p.profileBytes();
  ASSERT_EQ(bytes.size(), 74u);
  EXPECT_EQ(std::string(bytes.begin() + 34, bytes.begin() + 44), "12-23-2026");
}

TEST(RideWatchers, AFailingWatcherNeitherStopsTheRideNorTheProgramAndIsToldAtTheEnd) {
  ProgramRun p("failing_watcher");
  rideAndLeave(p);
  Seen seen;
  auto observer = std::make_unique<SlowObserver>(seen, p.folder / "spinlog.dat");
  observer->failAtStep = 10;
  RideWatchers watchers;
  watchRides(watchers, std::move(observer));
  testing::internal::CaptureStderr();
  EXPECT_EQ(runWith(p, std::move(watchers)), 0);
  // The escape byte in the exception text must arrive as the visible characters \x1B, and the
  // message must appear once although the ride went on after the failure.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "rideometrics: cannot write the ride log: Disk full\\x1B[2J\n");
  EXPECT_EQ(seen.steps, 10);
  // After it has thrown, the observer is not called again, not even for the end of the ride.
  EXPECT_EQ(seen.ends, 0);
  // The ride went on and was recorded.
  const auto bytes = p.profileBytes();
  ASSERT_EQ(bytes.size(), 74u);
  EXPECT_EQ(std::string(bytes.begin() + 34, bytes.begin() + 44), "12-23-2026");
  EXPECT_TRUE(p.backend.tones().size() > 31u + 40u);
}
