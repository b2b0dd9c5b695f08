/*
 * Follows rides from the log's database to FIT files and back. Rides get into the log through the
 * program, through the log's writer or by plain SQL; the export then runs in that folder, and its
 * status, messages and files are compared. The first two tests also hand the files to the decoder
 * with a JSON text of the expected figures. The later ones provoke faults and check that no
 * partial file stays behind. The log has to be complete before the export starts.
 */
#include "app/export_fit_command.h"
#include "program/program.h"
#include "program/ride_watchers.h"
#include "ride_log/ride_log.h"
#include "tests/e2e/binary_run.h"
#include "tests/e2e/program_run.h"
#include "tests/ride_log/synthetic_ride.h"
#include "tests/support/file_faults.h"
#include "tests/support/fit_decoder.h"
#include "tests/support/folder_contents.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/test_paths.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

using namespace rideo;

// Two rides in virtual time, kept by the ride log, exported by the real program and read
// back by Garmin's official decoder.
namespace {
namespace fs = std::filesystem;
using FolderContents::bytesOf;
using FolderContents::namesIn;

// A pulse from second 100 to 309, over the end of the warm-up: 110 to 130, ten full rounds.
constexpr int FirstBeat = 100, LastBeat = 309;
// Second 100 gives 110 + 16 = 126 and second 309 gives 110 + 15 = 125. The 210 seconds thus take
// each of the 21 values ten times, and their mean is exactly 120.
int beatAt(int second) {
  return 110 + second % 21;
}

// What decode_fit.mjs is to find in one ride's file, from the log's row.
struct LoggedRow {
  // `started` is the text as logged, `utcStart` the same instant in UTC, and `name` the exported
  // file's name without its ending.
  std::string id, started, utcStart, name;
  double seconds = 0;
  int plannedMinutes = 0;
  std::string phase, outcome;
};

// Works out the laps from the ride's length: 240 s of warm-up, the planned workout, then the rest.
// A completed 6-minute ride of 840 s gives 240, 360, 240; one stopped at 400 s in the workout
// gives 240, 160. It holds only for rides that got past the warm-up.
std::string expectedJson(const LoggedRow& row, bool withPulse) {
  std::ostringstream json;
  // 17 digits are enough for a double to be read back as the same value.
  json.precision(17);
  const double workout = 60.0 * row.plannedMinutes;
  json << R"({"seconds": )" << row.seconds << R"(, "laps": [240, )";
  if (row.phase == "workout")
    json << row.seconds - 240;
  else
    json << workout << ", " << row.seconds - 240 - workout;
  // One record for each whole second, second 0 included: 840 s give 841 records.
  const auto records = static_cast<int>(row.seconds) + 1;
  json << R"(], "year": 2026, "records": )" << records << R"(, "start": ")" << row.utcStart
       << R"(", "heartRate": )" << (withPulse ? "true" : "false") << R"(, "beats": [)";
  for (int second = 0; second < records; ++second)
    json << (second ? ", " : "")
         << (withPulse && second >= FirstBeat && second <= LastBeat ? std::to_string(beatAt(second))
                                                                    : "null");
  json << "]";
  if (withPulse)
    json << R"(, "avgHeartRate": 120, "maxHeartRate": 130, "lapBeats": [true, true, false])";
  json << "}";
  return json.str();
}

TEST(FitExportDecoded, ACompletedAndAStoppedRideExportedAndDecodedByTheOfficialDecoder) {
  ProgramRun p("fit-export-run", true, {2026, 12, 23, 10, 0, 0, 0, 60});
  p.writeProfileBytes(
      riderRecord("Ann", 35, 1, "12-01-2026", {"12-22-2026", "12-21-2026", "12-20-2026"}));
  p.backend.type("\r1\rs\r");
  p.backend.at(1200); // the whole ride of 6 + 8 minutes and back at the menu
  p.backend.type("s\r");
  p.backend.at(1560); // into the second ride's workout
  p.backend.type("\x1b");
  p.backend.at(1650);
  p.backend.type("x\r");
  {
    // logRides gets a bare file name, and the test looks for the log in p.folder, so the program
    // has to run inside that folder.
    TestPaths::InFolder inside(p.folder);
    RideWatchers watchers;
    logRides(watchers, RideLog::FileName);
    ASSERT_EQ(runProgram(p.backend, std::move(watchers)), 0);
  }

  // The log as the sqlite3 library reads it, the instant of each start worked out by SQLite.
  const fs::path log = p.folder / "ridelog.db";
  std::vector<LoggedRow> rows;
  // SQLite turns a start with an offset into UTC, while the first 19 characters alone keep the
  // local time. So `2026-12-24T18:30:05+01:00` in slot 1 gives 17:30:05Z as the instant but
  // `2026-12-24-183005-slot1` as the name. The order by id puts the completed ride first, as the
  // code below assumes.
  for (const auto& r : PlainSqlite::query(
           log, "SELECT id, started, strftime('%Y-%m-%dT%H:%M:%SZ', started), "
                "strftime('%Y-%m-%d-%H%M%S', substr(started, 1, 19)) || '-slot' || slot, "
                "seconds, planned_minutes, phase, outcome FROM rides ORDER BY id"))
    rows.push_back({r[0], r[1], r[2], r[3], std::stod(r[4]), std::stoi(r[5]), r[6], r[7]});
  // Asserted, not just expected, because rows[0] and rows[1] are read next.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].outcome, "completed");
  EXPECT_EQ(rows[0].phase, "cool-down");
  EXPECT_EQ(rows[1].outcome, "stopped");
  // expectedJson chooses its laps by the phase, so a ride that ended elsewhere would make the
  // later comparison pointless.
  ASSERT_EQ(rows[1].phase, "workout");
  EXPECT_EQ(PlainSqlite::value(log, "PRAGMA user_version"), "5");

  // The completed ride measured by a strap, as the log keeps it.
  std::string beats = "INSERT INTO heart_rate (ride, second, bpm) VALUES ";
  // Builds one INSERT of 210 rows: the first is `(id, 100.0, 126)`, the others follow after a
  // comma.
  for (int second = FirstBeat; second <= LastBeat; ++second)
    beats.append(second > FirstBeat ? ",(" : "(")
        .append(rows[0].id)
        .append(", ")
        .append(std::to_string(second))
        .append(".0, ")
        .append(std::to_string(beatAt(second)))
        .append(")");
  // Average and maximum are columns of the ride's own row, so they are set by hand to agree with
  // the beats.
  PlainSqlite::run(log, beats +
                            "; UPDATE rides SET avg_heart_rate = 120, max_heart_rate = 130 "
                            "WHERE id = " +
                            rows[0].id);

  const BinaryRun first = runBinary({"--export-fit", "fit"}, p.folder);
  EXPECT_EQ(first.status, 0) << first.error;
  EXPECT_EQ(first.error, "");
  EXPECT_EQ(first.output, "fit/" + rows[0].name + ".fit\nfit/" + rows[1].name + ".fit\n");
  std::vector<std::string> bytes;
  for (const LoggedRow& row : rows)
    bytes.push_back(bytesOf(p.folder / "fit" / (row.name + ".fit")));

  // Exports again over the files just written: the names must stay the same, with no second set
  // beside them, and so must the bytes.
  const BinaryRun second = runBinary({"--export-fit", "fit"}, p.folder);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.output, first.output);
  EXPECT_EQ(namesIn(p.folder / "fit"),
            (std::vector<std::string>{rows[0].name + ".fit", rows[1].name + ".fit"}));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].outcome);
    EXPECT_GT(bytes[i].size(), 14u);
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(bytesOf(p.folder / "fit" / (rows[i].name + ".fit")) == bytes[i])
        << "the second export differs";
  }

  // Stands after the checks that need no decoder, so that they run in any case.
  RIDEO_REQUIRE_FIT_DECODER();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].outcome + " ride, started " + rows[i].started);
    const FitDecoder::Result decoded = FitDecoder::decode(
        p.folder / "fit" / (rows[i].name + ".fit"), expectedJson(rows[i], i == 0));
    EXPECT_EQ(decoded.status, 0) << decoded.output;
  }
}

// A bike measuring from second 100 to 199 of a ride stopped 60 s into its workout: 90 rpm,
// 30 km/h (8.333 m/s), 150 W and from second 150 250 W. Kept by the writer, read back with
// sqlite3, exported by the real program and decoded.
TEST(FitExportDecoded, TheBikesFiguresAreLoggedAndExportedWhereMeasured) {
  const fs::path folder = TestPaths::freshFolder("fit-export-bike");
  const fs::path log = folder / "ridelog.db";
  {
    // The inner block ends the writer's life before the log is queried and exported.
    RideLog writer(log);
    SyntheticRide ride{writer};
    ride.rider = {1, "Ann", 3};
    ride.bike = [](RideStep& step) {
      // A half-open range: steps come every half second, so 100.0 to 199.5 are measured, 200 in
      // all.
      if (step.elapsedSeconds < 100 || step.elapsedSeconds >= 200)
        return;
      step.cadenceRpm = 90.2;
      step.speedKmh = 30.0;
      // 100 steps at 150 W and 100 at 250 W make the average of 200 W expected below.
      step.powerWatts = static_cast<std::int16_t>(step.elapsedSeconds < 150 ? 150 : 250);
    };
    ride.start();
    ride.rideTo(300);
    ride.end(RideEnd::Stopped);
    ride.recorded(3);
    // Asks for the failure only after the recorded rows have had time, up to a deadline, to be
    // written.
    writer.flush(std::chrono::steady_clock::now() + std::chrono::seconds(RideLog::WaitSeconds));
    ASSERT_EQ(writer.failure(), "");
  }
  // The cadence of 90.2 is kept as the whole number 90; the speed keeps its decimal.
  EXPECT_EQ(PlainSqlite::query(log, "SELECT count(*), min(second), max(second), min(cadence), "
                                    "max(cadence), min(speed), max(speed) FROM bike"),
            (PlainSqlite::Rows{{"200", "100.0", "199.5", "90", "90", "30.0", "30.0"}}));
  EXPECT_EQ(PlainSqlite::query(log, "SELECT count(*) FROM bike WHERE power = 150"),
            (PlainSqlite::Rows{{"100"}}));
  // 200 half-second steps at 30 km/h.
  EXPECT_EQ(PlainSqlite::query(log, "SELECT distance_measured, avg_cadence, avg_power, phase "
                                    "FROM rides"),
            (PlainSqlite::Rows{{"833.33", "90", "200", "workout"}}));

  const BinaryRun exported = runBinary({"--export-fit", "fit"}, folder);
  ASSERT_EQ(exported.status, 0) << exported.error;
  const std::vector<std::string> files = namesIn(folder / "fit");
  ASSERT_EQ(files.size(), 1u);

  RIDEO_REQUIRE_FIT_DECODER();
  // Used for the first lap and the session alike. The bike measured only within the 240 s of
  // warm-up, so the workout lap has no figures of its own and is null.
  const std::string figures = R"("avgCadence": 90, "maxCadence": 90, "avgPower": 200, )"
                              R"("maxPower": 250, "avgSpeed": 8.333, "maxSpeed": 8.333, )"
                              R"("totalDistance": 833.33)";
  // A record's distance includes both half-second steps of its second: 8.33 m at second 100, 51 ×
  // 8.333 = 425 m at second 150 and 833.33 m at second 199. Seconds 99 and 200 lie just outside
  // the measured range.
  const FitDecoder::Result decoded = FitDecoder::decode(
      folder / "fit" / files[0],
      std::string(R"({"seconds": 300, "laps": [240, 60], "year": 2026, "records": 301, )"
                  R"("heartRate": false, "bike": {"records": {"99": null, "100": )"
                  R"({"cadence": 90, "power": 150, "speed": 8.333, "distance": 8.33}, )"
                  R"("150": {"cadence": 90, "power": 250, "speed": 8.333, "distance": 425}, )"
                  R"("199": {"distance": 833.33}, "200": null}, "laps": [{)") +
          figures + R"(}, null], "session": {)" + figures + "}}}");
  EXPECT_EQ(decoded.status, 0) << decoded.output;
}

// A log by plain SQL: a ride that can be dated and, after it, one that cannot.
void writeLog(const fs::path& folder) {
  // Ride 2's start, `24.12.2026 19:00`, is not in ISO 8601 form. Ride 3 stands behind it to show
  // that the export goes on after leaving one out.
  PlainSqlite::run(folder / "ridelog.db",
                   std::string(PlainSqlite::VersionOneSchema) +
                       "PRAGMA user_version = 1; INSERT INTO rides VALUES "
                       "(1, 1, 'Ann', '2026-12-24T18:30:05+01:00', 1, 6, 840.0, 4000.0, "
                       "'cool-down', 'completed', 2), "
                       "(2, 2, 'Bob', '24.12.2026 19:00', 1, 6, 300.0, 900.0, 'workout', "
                       "'stopped', 1), "
                       "(3, 1, 'Ann', '2026-12-25T08:00:00+01:00', 2, 8, 123.75, 500.0, "
                       "'warm-up', 'interrupted', NULL)");
}

// The command's faults: each with what it prints and what it leaves in the folder.
TEST(FitExportDecoded, WhatCannotBeReadOrWrittenIsSaidAndLeavesNoPartialFile) {
  const std::string undated = "rideometrics: ride 2 left out: its start time is no ISO 8601 date "
                              "and time with a UTC offset\n";
  // `make` returns a shared_ptr<void> so that a fault can be nothing more than files, or an object
  // of whatever type that undoes itself when released.
  const struct {
    const char* name;
    // Makes the fault in the run's folder; what it gives lives for the run.
    std::function<std::shared_ptr<void>(const fs::path& folder)> make;
    const char* into; // the folder asked for
    int status;
    std::string output, error;
    std::vector<std::string> left; // in the export folder; none: not even the folder
    bool inProcess = false;        // the superuser's powers are dropped in this process only
  } cases[] = {
      {"no log", [](const fs::path&) { return nullptr; }, "fit", 0, "", "", {}},
      {"a log and an undated ride",
       [](const fs::path& folder) {
         writeLog(folder);
         return nullptr;
       },
       "fit",
       0,
       "fit/2026-12-24-183005-slot1.fit\nfit/2026-12-25-080000-slot1.fit\n",
       undated,
       {"2026-12-24-183005-slot1.fit", "2026-12-25-080000-slot1.fit"}},
      {"not a database",
       [](const fs::path& folder) {
         std::ofstream(folder / "ridelog.db") << "slot,rider\n" << std::string(3000, 'x');
         return nullptr;
       },
       "fit",
       1,
       "",
       "rideometrics: cannot read the ride log 'ridelog.db': it is not an SQLite database\n",
       {}},
      {"a file in the folder's path",
       [](const fs::path& folder) {
         writeLog(folder);
         std::ofstream(folder / "plain") << "a file";
         return nullptr;
       },
       "plain/fit",
       1,
       "",
       "rideometrics: plain/fit: Not a directory\n",
       {}},
      {"a read-only folder",
       [](const fs::path& folder) {
         writeLog(folder);
         fs::create_directory(folder / "fit");
         // Read and search without write: the folder can be opened, but no file can be made in it.
         fs::permissions(folder / "fit", fs::perms::owner_read | fs::perms::owner_exec);
         // Permission bits do not hold back the superuser, so the case would not fail for one
         // without this.
         return std::shared_ptr<void>(std::make_shared<FileFaults::AsOrdinaryUser>());
       },
       "fit",
       1,
       "",

       "rideometrics: fit/2026-12-24-183005-slot1.fit: Permission denied\n",
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = TestPaths::freshFolder("fit-export-fault");
    std::shared_ptr<void> made = c.make(folder);
    BinaryRun run;
    if (c.inProcess) {
      // The log and the export folder are given by relative names, so the call in this process
      // needs the same working folder that runBinary is given.
      TestPaths::InFolder inside(folder);
      const ExportOutcome outcome = exportRidesAsFit("ridelog.db", std::nullopt, c.into);
      // Puts the parts into the form the program prints, notes first and then the error with its
      // prefix and line end, so both roads are held to the same expected text.
      run = {outcome.status, outcome.output,
             outcome.notes +
                 (outcome.error.empty() ? "" : "rideometrics: " + outcome.error + "\n")};
    } else {
      run = runBinary({"--export-fit", c.into}, folder);
    }
    // Ends the fault before the folder is examined, since the permissions are changed and the
    // names read below.
    made.reset();
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.error, c.error);
    const fs::path into = folder / c.into;
    // No folder at all satisfies an empty list. If the folder exists, as the read-only one does,
    // it must be listed and found empty.
    if (c.left.empty() && !fs::is_directory(into))
      continue;
    fs::permissions(into, fs::perms::owner_all);
    EXPECT_EQ(namesIn(into), c.left);
  }
}

// A full disk: the reason, and the files before it are whole and listed.
TEST(FitExportDecoded, AFullDiskIsTheReasonAndLeavesNoPartialFile) {
  const fs::path folder = TestPaths::freshFolder("fit-export-full");
  writeLog(folder);
  fs::create_directory(folder / "fit");
  // The folder has to exist before a disk can be mounted on it, and the disk must be filled before
  // the export runs.
  FileFaults::SmallDisk disk(folder / "fit");
  if (!disk.mounted)
    GTEST_SKIP() << "only the superuser mounts a small disk";
  FileFaults::fill(folder / "fit");
  const BinaryRun run = runBinary({"--export-fit", "fit"}, folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.error.find("rideometrics: fit/2026-12-24-183005-slot1.fit: No space left "
                           "on device\n"),
            std::string::npos)
      << run.error;
  // Only the filler is left, so the failed file was neither kept under its own name nor under a
  // temporary one.
  EXPECT_EQ(namesIn(folder / "fit"), std::vector<std::string>{"filler"});
}
} // namespace
