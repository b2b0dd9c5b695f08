#include "fit_export/fit_export.h"
#include "ride_log/ride_log.h"
#include "ride_log/ride_log_reader.h"
#include "rules/level_table.h"
#include "screens/course_geometry.h"
#include "screens/workout_screen.h"
#include "tests/heart_rate/scripted_sensor.h"
#include "tests/screens/frame_fixtures.h"
#include "tests/support/fit_decoder.h"
#include "tests/support/headless_run.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/test_paths.h"
#include "workout/workout_engine.h"
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <thread>

using namespace rideo;

// A ride in virtual time with the scripted strap beating in real time: each ride second the
// strap's script is played and its beat waited for before the ride goes on, so what the ride
// sees is the same on every run. What the rider saw, the log's rows and the FIT records are
// read back.
namespace {
using namespace std::chrono_literals;
constexpr const char* Strap = "strap C0:FF:EE:00:00:01 connected";
const std::string Heart = "\u2665";
constexpr int StopAt = 370; // seconds: past the first pulse check, in the workout

// What the strap does in each second of the ride.
SensorSecond scriptAt(int s) {
  if (s < 60)
    return {{"value 0048"}, true}; // 72, 8 bits
  if (s < 65) { // a dropout of 5 s, in which the strap sends only rates no heart beats at
    const char* implausible[] = {"value 00ff", "value 012c01", "value 0001", "value 0018",
                                 "value 01fb00"}; // 255, 300 in 16 bits, 1, 24, 251 in 16 bits
    return {{implausible[s - 60]}};
  }
  if (s < 130)
    return {{s % 2 ? "value 0096" : "value 04ff"}, s % 2 == 1}; // 150, 8 bits; then no contact
  if (s == 130)
    return {{"down"}}; // the link lost, the GATT objects gone
  if (s < 140)
    return {};
  if (s == 140)
    return {{"await Connect 1", "up", "await StartNotify 2", "value 015a00"}, true}; // 90, 16 bits
  return {{"value 015a00"}, true};
}

TEST(StrapRide, ThePulseIsShownLoggedAndExportedOnlyWhileFresh) {
  const auto folder = TestPaths::freshFolder("strap-ride");
  const auto log = folder / "ridelog.db";
  std::map<int, std::string> row13, row22; // by the ride's second, as last shown in it
  {
    ScriptedSensor strap(Sensor::Strap, Strap, scriptAt);
    HeadlessRun run;
    LevelTable levels;
    levels.load();
    const TrainingPlan plan = levels.planFor(1);
    const RiderFrames frames = FrameFixtures::colouredFrames();
    drawWorkoutScreen(CourseStart, CourseFinish, plan.minutes, frames);
    run.backend.at(StopAt);
    run.backend.press(Keys::Escape);
    run.backend.onPresent = [&](const Screen&) {
      if (!strap.start)
        return;
      const auto second = static_cast<int>((run.backend.now() - *strap.start) / NanosPerSecond);
      row13[second] = run.backend.row(13);
      row22[second] = run.backend.row(22);
    };
    RideLog writer(log.string());
    RideObserver* observers[] = {&writer};
    const FiguresReading figures = [&strap](Nanos now) { return strap.figures(now); };
    const RideOutcome outcome = runWorkout({1, "Strap rider", 1}, plan, frames, observers, figures);
    EXPECT_EQ(outcome.end, RideEnd::Stopped);
    writer.rideRecorded(1);
    writer.flush(std::chrono::steady_clock::now() + std::chrono::seconds(RideLog::WaitSeconds));
  }

  // On the screen: the figure while fresh, nothing once 3 s passed without a beat.
  auto shows = [](const std::string& row, const std::string& figure) {
    return row.find(Heart + " " + figure) != std::string::npos; // a number as BASIC prints it
  };
  EXPECT_TRUE(shows(row22[30], "72")) << row22[30];
  EXPECT_TRUE(shows(row22[61], "72")) << row22[61];
  EXPECT_EQ(row22[64].find(Heart), std::string::npos) << row22[64]; // 4 s after the last beat
  EXPECT_TRUE(shows(row22[100], "150")) << row22[100];
  EXPECT_TRUE(shows(row22[131], "150")) << row22[131];
  EXPECT_EQ(row22[135].find(Heart), std::string::npos) << row22[135]; // the link is lost
  EXPECT_TRUE(shows(row22[200], "90")) << row22[200];
  const auto check = std::find_if(row13.begin(), row13.end(), [](const auto& shown) {
    return shown.second.find("PULSE CHECK") != std::string::npos;
  });
  ASSERT_NE(check, row13.end());
  EXPECT_NE(check->second.find("PULSE CHECK " + Heart + " 90"), std::string::npos) << check->second;

  // In the log, read with the sqlite3 library: one row a second measured, none while stale.
  auto value = [&](const std::string& sql) { return PlainSqlite::value(log.string(), sql); };
  EXPECT_EQ(value("SELECT bpm FROM heart_rate WHERE second BETWEEN 30 AND 30.9"), "72");
  EXPECT_EQ(value("SELECT count(*) FROM heart_rate WHERE second >= 63 AND second < 65"), "0");
  EXPECT_EQ(value("SELECT bpm FROM heart_rate WHERE second BETWEEN 100 AND 100.9"), "150");
  EXPECT_EQ(value("SELECT count(*) FROM heart_rate WHERE second >= 133 AND second < 140"), "0");
  EXPECT_EQ(value("SELECT bpm FROM heart_rate WHERE second BETWEEN 300 AND 300.9"), "90");
  EXPECT_EQ(value("SELECT count(*) FROM heart_rate WHERE bpm NOT IN (72, 150, 90)"), "0");
  EXPECT_EQ(value("SELECT max_heart_rate FROM rides"), "150");

  // In the FIT file, read with Garmin's own decoder.
  RIDEO_REQUIRE_FIT_DECODER();
  const std::vector<LoggedRide> rides = RideLogReader::readRides(log.string());
  ASSERT_EQ(rides.size(), 1u);
  std::string notes;
  const auto files = exportFit(
      rides, [&](std::int64_t id) { return RideLogReader::readHeartRate(log.string(), id); },
      folder / "fit", notes);
  ASSERT_EQ(files.size(), 1u) << notes;
  const int seconds = static_cast<int>(rides[0].seconds);
  const std::string expected = "{\"seconds\": " + std::to_string(seconds) + ", \"laps\": [240, " +
                               std::to_string(seconds - 240) +
                               "], \"year\": 2026, \"heartRate\": true, \"beats\": {\"30\": 72, "
                               "\"64\": null, \"100\": 150, \"136\": null, \"300\": 90}}";
  const FitDecoder::Result decoded = FitDecoder::decode(files[0], expected);
  EXPECT_EQ(decoded.status, 0) << decoded.output;
}
} // namespace
