#include "rules/level_table.h"
#include "screens/course_geometry.h"
#include "screens/workout_screen.h"
#include "tests/heart_rate/bike_bytes.h"
#include "tests/heart_rate/scripted_sensor.h"
#include "tests/screens/frame_fixtures.h"
#include "tests/support/headless_run.h"
#include "workout/workout_engine.h"
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using namespace rideo;

// Rides in virtual time with the scripted bike notifying in real time: each ride second the
// bike's script is played and its measurement waited for before the ride goes on, so what the
// ride sees is the same on every run. Row 24 of the panel and the quarter-steps' figures are
// read back. The level's pace is 20 mph.
namespace {
using namespace std::chrono_literals;
using namespace BikeBytes;
const std::string Faster = "\u25b2"; // code page 437's 0x1E

// What the bike sends in a second of the ride: a measurement, or nothing.
using Script = std::function<std::string(int second)>;

// Row 24 as the rider saw it in each second of the ride: at its first quarter-step and at its
// last (two a second).
struct Shown {
  std::map<int, std::string> first, last;
  std::map<int, std::vector<Cell>> cells; // the row's cells at the first
  std::map<int, int> background;
  std::map<int, RideStep> steps; // the first quarter-step of each second
};

// Reads the row as each quarter-step left it.
struct StepsSeen final : RideObserver {
  Shown& shown;
  HeadlessRun& run;
  StepsSeen(Shown& into, HeadlessRun& headless) : shown(into), run(headless) {}
  void rideStarted(const RideStart&) override {}
  void quarterStep(const RideStep& step) override {
    const int second = step.index / 2;
    const Screen& screen = run.screen();
    (step.index % 2 ? shown.last : shown.first)[second] = run.backend.row(24);
    if (step.index % 2 == 0) {
      shown.cells[second].assign(screen.cells.begin() + 23 * Screen::Columns,
                                 screen.cells.begin() + 24 * Screen::Columns);
      shown.background[second] = screen.background;
      shown.steps[second] = step;
    }
  }
  void rideEnded(const RideOutcome&) override {}
  void rideRecorded(int) override {}
};

Shown ride(const std::string& services, const Script& script, int seconds) {
  Shown shown;
  ScriptedSensor bike(Sensor::Bike, "bike B1:CE:00:00:00:01 connected " + services,
                      [&script](int second) -> SensorSecond {
                        const std::string value = script(second);
                        if (value.empty())
                          return {};
                        return {{"bike value " + value}, true};
                      });
  HeadlessRun run;
  LevelTable levels;
  levels.load();
  const TrainingPlan plan = levels.planFor(1);
  const RiderFrames frames = FrameFixtures::colouredFrames();
  drawWorkoutScreen(CourseStart, CourseFinish, plan.minutes, frames);
  run.backend.at(seconds);
  run.backend.press(Keys::Escape);
  StepsSeen steps(shown, run);
  RideObserver* observers[] = {&steps};
  const FiguresReading figures = [&bike](Nanos now) { return bike.figures(now); };
  EXPECT_EQ(runWorkout({}, plan, frames, observers, figures).end, RideEnd::Stopped);
  return shown;
}

// The text centred in 80 columns, as the panel centres it; a ▲ is one column.
std::string centredRow(const std::string& text) {
  const std::size_t columns = text.size() - (text.find(Faster) != std::string::npos ? 2 : 0);
  const std::size_t left = (80 - columns) / 2;
  return std::string(left, ' ') + text + std::string(80 - left - columns, ' ');
}
const std::string Empty(80, ' ');

// 30 km/h (18.6 mph, more than 1 mph under the pace) until 30 s, then 32.2 km/h (20.0 mph);
// from 40 s the machine sends no speed, from 50 s nothing.
std::string machine(int s) {
  if (s < 5 || s >= 50)
    return "";
  if (s >= 40)
    return "ftms 4500" + le(180, 2) + le(150, 2); // "more data": cadence and power alone
  return "ftms " + indoorBike(s < 30 ? 30.0 : 32.2, 90, 150);
}

TEST(BikeRide, TheMachinesFiguresStandOnRowTwentyFourWhileFreshWithThePaceToKeep) {
  const Shown shown = ride("ftms", machine, 60);
  EXPECT_EQ(shown.last.at(4), Empty);
  // At the first quarter-step that sees the first notification.
  EXPECT_EQ(shown.first.at(5), centredRow("90 rpm  18.6 mph  150 W"));
  EXPECT_EQ(shown.last.at(9), centredRow("90 rpm  18.6 mph  150 W"));
  // 5 s under the pace by more than 1 mph.
  EXPECT_EQ(shown.first.at(10), centredRow("90 rpm  18.6 mph " + Faster + "  150 W"));
  EXPECT_EQ(shown.last.at(29), centredRow("90 rpm  18.6 mph " + Faster + "  150 W"));
  // Back within 1 mph: at once.
  EXPECT_EQ(shown.first.at(30), centredRow("90 rpm  20.0 mph  150 W"));
  // Each figure goes 3 s after its last notification.
  EXPECT_EQ(shown.last.at(41), centredRow("90 rpm  20.0 mph  150 W"));
  EXPECT_EQ(shown.first.at(42), centredRow("90 rpm  150 W"));
  EXPECT_EQ(shown.last.at(51), centredRow("90 rpm  150 W"));
  EXPECT_EQ(shown.first.at(52), Empty);
  EXPECT_EQ(shown.last.at(59), Empty);
  // In the panel's colours: white on the warm-up's green.
  for (const Cell& cell : shown.cells.at(5))
    EXPECT_TRUE(cell.ch == ' ' || cell.fg == 15) << int{cell.fg};
  EXPECT_EQ(shown.background.at(5), 2);

  // The quarter-steps carry what was fresh, for whoever watches the ride.
  const RideStep& riding = shown.steps.at(20);
  EXPECT_EQ(riding.cadenceRpm, 90);
  EXPECT_EQ(riding.speedKmh, 30);
  EXPECT_EQ(riding.powerWatts, 150);
  EXPECT_EQ(riding.distanceMetres, std::nullopt);
  EXPECT_EQ(riding.bpm, 0);
  EXPECT_EQ(shown.steps.at(45).speedKmh, std::nullopt);
  EXPECT_EQ(shown.steps.at(45).powerWatts, 150);
  const RideStep& stopped = shown.steps.at(55);
  EXPECT_FALSE(stopped.cadenceRpm || stopped.speedKmh || stopped.powerWatts);
}

// A speed and cadence sensor from 3 s: its 32-bit wheel counter, 16-bit crank counter and both
// event clocks roll over within the first 10 s. 90 rpm (one turn in 683 ticks, then two in
// 1365) and 18.6 mph on 2105 mm (four wheel turns in 1035 ticks); from 20 s the crank stops
// while the wheel turns on.
std::string sensor(int s) {
  if (s < 3)
    return "";
  const auto k = static_cast<std::uint32_t>(std::min(s, 19) - 3);
  const std::uint32_t crankTurns = 65530 + k / 2 * 3 + k % 2;
  const std::uint32_t crankTime = 62000 + k / 2 * 2048 + k % 2 * 683;
  const auto n = static_cast<std::uint32_t>(s - 3);
  return "csc " + csc(0xfffffff0u + 4 * n, (60000 + 1035 * n) & 0xffff, crankTurns & 0xffff,
                      crankTime & 0xffff);
}

TEST(BikeRide, ASensorsCountsMakeCadenceAndSpeedAcrossEveryRollover) {
  const Shown shown = ride("csc", sensor, 30);
  // The first counts may be of any time before: the figures come with the third.
  EXPECT_EQ(shown.last.at(4), Empty);
  EXPECT_EQ(shown.first.at(5), centredRow("90 rpm  18.6 mph"));
  for (int s = 6; s < 10; ++s)
    EXPECT_EQ(shown.first.at(s), centredRow("90 rpm  18.6 mph")) << s;
  for (int s = 10; s < 22; ++s)
    EXPECT_EQ(shown.first.at(s), centredRow("90 rpm  18.6 mph " + Faster)) << s;
  // 3 s without a crank event while the counts go on: the pedals stopped.
  EXPECT_EQ(shown.first.at(22), centredRow("0 rpm  18.6 mph " + Faster));
  EXPECT_EQ(shown.last.at(29), centredRow("0 rpm  18.6 mph " + Faster));
}
} // namespace
