/*
 * Drives RideLog with the events of a SyntheticRide and checks what reaches the database. A test
 * starts a ride, moves it on with rideTo, ends it and then hands over the level with recorded. The
 * writer saves at its own pace, so a test waits with flush or waitForUpdates, or lets the writer
 * be destroyed, before it queries the file. An empty failure() stands for a run without errors.
 * The last test leaves the writer aside and checks only the text form of a start time.
 */
#include "ride_log/ride_log.h"
#include "ride_log/ride_log_schema.h"
#include "ride_log/start_time.h"
#include "tests/ride_log/synthetic_ride.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/test_paths.h"
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace rideo;

// The writer driven by a ride's events, read back with the sqlite3 library.
namespace {
namespace fs = std::filesystem;
using PlainSqlite::Rows;

// Expected rows list their values in this order. The id and the three figures taken from the bike
// are left out; other tests look at those.
constexpr const char* Row =
    "SELECT slot, rider, started, level, planned_minutes, seconds, meters, phase, outcome, "
    "level_after, avg_heart_rate, max_heart_rate FROM rides";

// A deadline is a point in time, not a span, so it is worked out anew for each wait and gives each
// the full WaitSeconds. The steady clock keeps a change of the system time from shortening it.
RideLog::Deadline soon() {
  return std::chrono::steady_clock::now() + std::chrono::seconds(RideLog::WaitSeconds);
}

// Slot 3, level 5, and a name padded with 17 spaces to 20 characters. The rows expect plain "Ann",
// so the padding has to be gone by the time the name is stored.
const RideRider Ann{3, std::string("Ann") + std::string(17, ' '), 5};

TEST(RideLogWriter, TheRowGoesInAtTheStartAsInterrupted) {
  const fs::path log = TestPaths::freshFolder("writer-start") / "ridelog.db";
  RideLog writer(log);
  SyntheticRide ride{writer};
  ride.rider = Ann;
  ride.local.utcOffsetMinutes = 60;
  ride.start();
  writer.flush(soon());
  // Only start has been called, yet the row is complete: a program that dies later leaves a ride
  // that already reads as interrupted. The offset of 60 minutes shows as +01:00.
  EXPECT_EQ(PlainSqlite::query(log, Row),
            (Rows{{"3", "Ann", "2026-12-24T18:30:05+01:00", "5", "20", "0.0", "0.0", "warm-up",
                   "interrupted", "NULL", "NULL", "NULL"}}));
  EXPECT_EQ(writer.failure(), "");
}

TEST(RideLogWriter, ProgressIsWrittenEveryFiveSecondsOfRideTimeAndAtEachNewPhase) {
  const fs::path log = TestPaths::freshFolder("writer-progress") / "ridelog.db";
  RideLog writer(log);
  SyntheticRide ride{writer};
  ride.rider = Ann;
  // No pulse, given as 0, before 20 s and then a sawtooth: 120 at 20 s, up to 139 at 39 s, back to
  // 100 at 40 s. A 0 must not be stored as a sample.
  ride.pulse = [](float seconds) -> std::int16_t {
    return seconds < 20 ? 0 : static_cast<std::int16_t>(100 + static_cast<int>(seconds) % 40);
  };
  ride.start();
  // The writer may be further along than its last update asked (it writes the ride as it
  // stands when it gets to it), never behind it.
  const struct {
    float rideTo;
    double atLeast;
  } checkpoints[] = {{3, 0},     {4.5, 0},       {5, 5},       {9.5, 5},         {37, 35},
                     {240, 240}, {240.5, 240.5}, {244, 240.5}, {1440.5, 1440.5}, {1500, 1500}};
  // Between phases the mark is the last multiple of five: at 9.5 s at least 5, at 37 s at least
  // 35. A new phase adds a mark of its own, so 240.5 is due at once, and at 244 it is still the
  // latest because 245 has not come.
  for (const auto& c : checkpoints) {
    ride.rideTo(c.rideTo);
    writer.waitForUpdates(soon());
    SCOPED_TRACE(c.rideTo);
    const Rows row = PlainSqlite::query(log, "SELECT seconds, phase, outcome FROM rides");
    ASSERT_EQ(row.size(), 1u);
    const double written = std::stod(row[0][0]);
    EXPECT_GE(written, c.atLeast);
    EXPECT_LE(written, c.rideTo);
    const char* phases[] = {"warm-up", "workout", "cool-down"};
    // The phase is looked up for the seconds found in the row, not for the checkpoint, since the
    // writer may have saved either bound or a moment between them. The names are in the order of
    // the phase's numeric values.
    EXPECT_EQ(row[0][1], phases[static_cast<int>(ride.phaseAt(static_cast<float>(written)))]);
    EXPECT_EQ(row[0][2], "interrupted");
    // One measurement a second from the 20th, none before.
    const int measured = written < 20 ? 0 : static_cast<int>(written) - 19;
    // With 37 s written there are 37 - 19 = 18 samples, for seconds 20 to 37.
    EXPECT_EQ(PlainSqlite::value(log, "SELECT count(*) FROM heart_rate"), std::to_string(measured));
    // The ride moves in half-second steps, so a count of distinct whole seconds equal to the count
    // of rows shows that no second was stored twice.
    EXPECT_EQ(PlainSqlite::value(log, "SELECT count(DISTINCT CAST(second AS INTEGER)) "
                                      "FROM heart_rate"),
              std::to_string(measured));
    if (measured > 0) {
      // The row's figures must agree with the samples stored at the same moment, which shows that
      // both are saved together. SQL does the comparing, with the average rounded to a whole
      // number, and gives 1 when both hold.
      EXPECT_EQ(PlainSqlite::value(log, "SELECT avg_heart_rate = "
                                        "(SELECT CAST(round(avg(bpm)) AS INTEGER) FROM heart_rate) "
                                        "AND max_heart_rate = (SELECT max(bpm) FROM heart_rate) "
                                        "FROM rides"),
                "1");
    }
  }
  EXPECT_EQ(PlainSqlite::value(log, "SELECT max_heart_rate FROM rides"), "139");
  // An equal smallest and largest ride id means that all samples carry the same one, and it must
  // be that of the single row in rides.
  EXPECT_EQ(PlainSqlite::value(log, "SELECT min(ride) = max(ride) AND min(ride) = "
                                    "(SELECT id FROM rides) FROM heart_rate"),
            "1");
}

// 1680 s is the full ride: 240 of warm-up, 20 minutes of workout and 240 of cool-down. The stopped
// rides end off the five-second marks, at 301.5 and 0.5, so the end itself must save the last
// moment.
TEST(RideLogWriter, TheEndGivesTheOutcomeAndTheLevelAfter) {
  const struct {
    RideEnd end;
    float rideTo;
    int levelAfter;
    Rows row;
  } cases[] = {
      {RideEnd::Completed, 1680, 6, {{"1680.0", "cool-down", "completed", "6"}}},
      {RideEnd::Stopped, 301.5, 5, {{"301.5", "workout", "stopped", "5"}}},
      {RideEnd::Stopped, 0.5, 4, {{"0.5", "warm-up", "stopped", "4"}}},
  };
  for (const auto& c : cases) {
    const fs::path log = TestPaths::freshFolder("writer-end") / "ridelog.db";
    {
      RideLog writer(log);
      SyntheticRide ride{writer};
      ride.rider = Ann;
      ride.start();
      ride.rideTo(c.rideTo);
      ride.end(c.end);
      // The outcome comes from end and the level from this later call, so both are needed for a
      // finished row. Level 4 after starting at 5 shows that the level is stored as given.
      ride.recorded(c.levelAfter);
      writer.flush(soon());
      EXPECT_EQ(writer.failure(), "");
      // Written once finish returns, while the writer still stands.
      EXPECT_EQ(PlainSqlite::query(log, "SELECT seconds, phase, outcome, level_after FROM rides"),
                c.row);
    }
    // Asked again after the writer is destroyed: closing down must not put the row back to
    // interrupted or change its seconds.
    EXPECT_EQ(PlainSqlite::query(log, "SELECT seconds, phase, outcome, level_after FROM rides"),
              c.row);
    EXPECT_EQ(PlainSqlite::value(log, "PRAGMA integrity_check"), "ok");
  }
}

// One log for the rides of a run, each its own row as its rider began it.
TEST(RideLogWriter, EachRideOfARunIsItsOwnRow) {
  const fs::path log = TestPaths::freshFolder("writer-run") / "ridelog.db";
  RideLog writer(log);
  const struct {
    RideRider rider;
    float rideTo;
    RideEnd end;
  } rides[] = {{Ann, 30, RideEnd::Stopped},
               {{6, "Bo", 2}, 1440, RideEnd::Completed},
               {Ann, 0.5, RideEnd::Stopped}};
  for (const auto& r : rides) {
    SyntheticRide ride{writer};
    ride.rider = r.rider;
    // With a pulse from the first step on, the samples are one for each second begun: 30 for 30 s,
    // 1440 for 1440 s and 1 for a ride of 0.5 s.
    ride.pulse = [](float) -> std::int16_t { return 99; };
    ride.start();
    ride.rideTo(r.rideTo);
    ride.end(r.end);
    ride.recorded(r.rider.level + 1);
    writer.flush(soon());
  }
  // Samples are counted by ride id, so one that strayed from a ride into the next would upset two
  // counts. Ann rides twice and gets two rows, as a row belongs to a ride and not to a rider.
  EXPECT_EQ(PlainSqlite::query(log, "SELECT id, slot, rider, seconds, outcome, level_after, "
                                    "(SELECT count(*) FROM heart_rate WHERE ride = rides.id) "
                                    "FROM rides ORDER BY id"),
            (Rows{{"1", "3", "Ann", "30.0", "stopped", "6", "30"},
                  {"2", "6", "Bo", "1440.0", "completed", "3", "1440"},
                  {"3", "3", "Ann", "0.5", "stopped", "6", "1"}}));
  EXPECT_EQ(writer.failure(), "");
}

// A ride cut short by a failure or a break: the writer goes as the program unwinds.
TEST(RideLogWriter, ARideThatNeverEndsStaysInterruptedWithItsLastSeconds) {
  const fs::path log = TestPaths::freshFolder("writer-unwound") / "ridelog.db";
  {
    RideLog writer(log);
    SyntheticRide ride{writer};
    ride.rider = Ann;
    ride.start();
    ride.rideTo(123.5);
  }
  // Neither end nor flush was called. The last five-second mark was 120, so 123.5 shows that the
  // writer's destruction saves the ride as it then stood.
  EXPECT_EQ(PlainSqlite::query(log, "SELECT seconds, outcome, level_after FROM rides"),
            (Rows{{"123.5", "interrupted", "NULL"}}));
}

// Neither making a writer nor a level that arrives without a ride creates the file; that waits for
// a ride to start.
TEST(RideLogWriter, NoRideMakesNoFile) {
  const fs::path folder = TestPaths::freshFolder("writer-no-ride");
  {
    RideLog writer(folder / "ridelog.db");
    writer.rideRecorded(5);
    writer.flush(soon());
  }
  EXPECT_TRUE(fs::is_empty(folder));
}

// Two copies of the program on one folder both keep their rides.
TEST(RideLogWriter, TwoWritersOnOneLogBothKeepTheirRides) {
  const fs::path log = TestPaths::freshFolder("writer-two") / "ridelog.db";
  {
    RideLog first(log), second(log);
    SyntheticRide a{first}, b{second};
    a.rider = Ann;
    b.rider = {6, "Bo", 2};
    a.start();
    b.start();
    // The rides take turns in steps of five seconds, so both writers have something to save in
    // each of the 120 rounds and keep meeting on the same file.
    for (float t = 5; t <= 600; t += 5) {
      a.rideTo(t);
      b.rideTo(t);
    }
    a.end(RideEnd::Stopped);
    b.end(RideEnd::Stopped);
    a.recorded(5);
    b.recorded(2);
    first.flush(soon());
    second.flush(soon());
    EXPECT_EQ(first.failure() + second.failure(), "");
  }
  // Sorted by slot because the ids depend on which writer got its row in first.
  EXPECT_EQ(PlainSqlite::query(log, "SELECT slot, seconds, outcome FROM rides ORDER BY slot"),
            (Rows{{"3", "600.0", "stopped"}, {"6", "600.0", "stopped"}}));
}

// Quarter-steps of half a second; the bike measures from 10 s to 20 s of the ride.
TEST(RideLogWriter, TheBikesFiguresAreItsRowsAndTheRidesDistanceAndAverages) {
  // Open at 10 and closed at 20: in half-second steps that is 10.5 to 20, twenty steps.
  const auto measuring = [](float s) { return s > 10 && s <= 20; };
  const struct {
    const char* name;
    std::function<void(RideStep&)> bike;
    Rows rows; // of the table bike: count, cadences, speeds, powers
    Rows ride; // distance_measured, avg_cadence, avg_power
  } cases[] = {
      {"a machine counting its own distance, from before the ride",
       [&](RideStep& step) {
         // The count reads 5084 at 10.5 s and 5160 at 20 s, so the ride's distance is 76 and the
         // 5000 from before is left out. Cadence is rounded for the rows, 79.6 to 80 and 100.2 to
         // 100, and averages 90. Power is there for half the steps and is averaged over those
         // alone, giving 150.
         if (measuring(step.elapsedSeconds)) {
           step.cadenceRpm = step.elapsedSeconds <= 15 ? 79.6 : 100.2;
           step.speedKmh = 30.0;
           if (step.elapsedSeconds <= 15)
             step.powerWatts = 150;
           step.distanceMetres = 5000 + static_cast<std::uint32_t>(step.elapsedSeconds * 8);
         } else if (step.elapsedSeconds > 20 && step.elapsedSeconds <= 30) {
           // Twenty more rows, hence 40. At 10 m/s for 10 s this speed would add 100 m, but the
           // distance must stay 76.0: where the machine has counted, its count is used and not the
           // speed.
           step.speedKmh = 36.0; // the machine's count goes on without this
         }
       },
       {{"40", "80 100", "30.0 36.0", "150"}},
       {{"76.0", "90", "150"}}},
      {"speed alone, integrated over the time it was fresh",
       [&](RideStep& step) {
         // Twenty steps of 0.5 s at 10 m/s make 100 m. Time without a speed adds nothing, though
         // the ride goes on to 40 s.
         if (measuring(step.elapsedSeconds))
           step.speedKmh = 36.0; // 10 m/s
       },
       {{"20", "NULL", "36.0", "NULL"}},
       {{"100.0", "NULL", "NULL"}}},
      {"no bike", [](RideStep&) {}, {{"0", "NULL", "NULL", "NULL"}}, {{"NULL", "NULL", "NULL"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path log = TestPaths::freshFolder("writer-bike") / "ridelog.db";
    {
      RideLog writer(log);
      SyntheticRide ride{writer};
      ride.rider = Ann;
      ride.bike = c.bike;
      ride.start();
      ride.rideTo(40);
      ride.end(RideEnd::Stopped);
      ride.recorded(5);
      writer.flush(soon());
      EXPECT_EQ(writer.failure(), "");
    }
    // Gives the row count and, for each measure, its distinct values in rising order. group_concat
    // over no rows is NULL, so a measure that was never taken reads as NULL and not as an empty
    // text.
    EXPECT_EQ(PlainSqlite::query(
                  log, "SELECT count(*), (SELECT group_concat(c, ' ') FROM (SELECT DISTINCT "
                       "cadence AS c FROM bike WHERE cadence IS NOT NULL ORDER BY c)), "
                       "(SELECT group_concat(v, ' ') FROM (SELECT DISTINCT speed AS v FROM bike "
                       "WHERE speed IS NOT NULL ORDER BY v)), "
                       "(SELECT group_concat(p, ' ') FROM (SELECT DISTINCT power AS p FROM bike "
                       "WHERE power IS NOT NULL ORDER BY p)) FROM bike"),
              c.rows);
    EXPECT_EQ(
        PlainSqlite::query(log, "SELECT distance_measured, avg_cadence, avg_power FROM rides"),
        c.ride);
    // Each row is a quarter-step's, with its ride.
    EXPECT_EQ(PlainSqlite::value(log, "SELECT count(*) FROM bike WHERE ride <> (SELECT id FROM "
                                      "rides) OR second * 2 <> CAST(second * 2 AS INTEGER)"),
              "0");
  }
}

TEST(StartTime, IsIso8601WithTheOffset) {
  const struct {
    LocalDateTime local;
    int offset;
    const char* text;
  } cases[] = {
      {{2026, 12, 24, 18, 30, 5, 0}, 0, "2026-12-24T18:30:05+00:00"},
      {{2026, 12, 24, 18, 30, 5, 99}, 60, "2026-12-24T18:30:05+01:00"},
      {{2026, 7, 1, 9, 0, 0, 0}, 120, "2026-07-01T09:00:00+02:00"},
      {{2026, 1, 2, 3, 4, 5, 0}, -300, "2026-01-02T03:04:05-05:00"},
      {{2026, 12, 1, 23, 59, 59, 0}, -210, "2026-12-01T23:59:59-03:30"},
      {{1990, 8, 10, 0, 0, 0, 0}, 345, "1990-08-10T00:00:00+05:45"},
      {{2026, 1, 1, 0, 0, 0, 0}, -720, "2026-01-01T00:00:00-12:00"},
      {{2026, 1, 1, 0, 0, 0, 0}, 840, "2026-01-01T00:00:00+14:00"},
  };
  // The offset is in minutes and its sign applies to the whole: -210 is 3 hours 30 behind, written
  // -03:30, and 345 gives +05:45. An offset of zero is written +00:00, not Z, and the last field
  // of the local time, 99 in one case, does not show.
  for (const auto& c : cases)
    EXPECT_EQ(StartTime::isoText(c.local, c.offset), c.text);
}
} // namespace
