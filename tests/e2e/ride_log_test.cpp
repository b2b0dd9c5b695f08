#include "program/program.h"
#include "program/ride_watchers.h"
#include "tests/e2e/program_run.h"
#include "tests/support/file_faults.h"
#include "tests/support/folder_contents.h"
#include "tests/support/locking_shell.h"
#include "tests/support/log_faults.h"
#include "tests/support/plain_sqlite.h"
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace rideo;

// The whole program in virtual time with its ride log, read back with the sqlite3 library.
namespace {
namespace fs = std::filesystem;
using FolderContents::bytesOf;
using PlainSqlite::Rows;

// The last field is the offset from UTC in minutes: 60 is what appears as +01:00 in the row's
// start time.
constexpr LocalDateTime Morning{2026, 12, 23, 10, 0, 0, 0, 60};

// Ann at level 1, her last rides close enough together that this one raises her level.
void ann(ProgramRun& p) {
  p.writeProfileBytes(
      riderRecord("Ann", 35, 1, "12-01-2026", {"12-22-2026", "12-21-2026", "12-20-2026"}));
}

// What a run leaves behind apart from its log, so that two runs can be compared field by field.
struct Outcome {
  int status = -1;
  std::string error; // standard error
  std::vector<unsigned char> profile;
  std::size_t tones = 0;
  std::string screen;
};

// What a test does with the log at each picture the program shows, with the virtual time.
using WithLog = std::function<void(Nanos now, RideLog& log)>;

constexpr Nanos seconds(int n) {
  return Nanos{n} * 1'000'000'000;
}

RideLog::Deadline after(int seconds) {
  return std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
}

// Runs the script, with the ride log when `logged`, as the program's entry runs it.
Outcome runOnce(ProgramRun& p, bool logged, std::int16_t pulse = 0, WithLog withLog = {}) {
  testing::internal::CaptureStderr();
  Outcome o;
  {
    TestPaths::InFolder inside(p.folder);
    RideWatchers watchers;
    if (logged)
      logRides(watchers, RideLog::FileName);
    if (logged && withLog)
      p.backend.onPresent = [&p, &withLog, log = watchers.log](const Screen&) {
        withLog(p.backend.now(), *log);
      };
    if (pulse != 0)
      watchers.figures = [pulse](Nanos now) {
        FreshFigures figures;
        figures.pulseBpm = FreshFigure{static_cast<double>(pulse), now};
        return figures;
      };
    o.status = runProgram(p.backend, std::move(watchers));
    p.backend.onPresent = nullptr;
  }
  o.error = testing::internal::GetCapturedStderr();
  o.profile = p.profileBytes();
  o.tones = p.backend.tones().size();
  o.screen = p.backend.textDump();
  return o;
}

std::string levelIn(const std::vector<unsigned char>& profile) {
  // A rider's record is 74 bytes with the level in byte 32. A shorter profile gives an empty
  // string, which equals no level, instead of a read past the end.
  return profile.size() >= 74 ? std::to_string(profile[32]) : "";
}

constexpr const char* Row = "SELECT slot, rider, started, level, planned_minutes, seconds, "
                            "phase, outcome, level_after, avg_heart_rate, max_heart_rate "
                            "FROM rides";

TEST(RideLogRun, ACompletedRideIsItsRowWithTheLevelAfter) {
  ProgramRun p("log-completed", true, Morning);
  ann(p);
  p.backend.type("\r1\rs\r");
  p.backend.at(1200); // the whole ride of 6 + 8 minutes, the count-down and the title
  p.backend.type("x\r");
  const Outcome o = runOnce(p, true, 128);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(levelIn(o.profile), "2");
  const fs::path log = p.folder / "ridelog.db";
  const Rows rows = PlainSqlite::query(log, Row);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "Ann", rows[0][2], "1", "6", "840.0",
                                               "cool-down", "completed", "2", "128", "128"}));
  EXPECT_TRUE(rows[0][2].starts_with("2026-12-23T10:0")) << rows[0][2];
  EXPECT_TRUE(rows[0][2].ends_with("+01:00")) << rows[0][2];
  EXPECT_EQ(PlainSqlite::value(log, "SELECT count(*) FROM heart_rate"), "840");
  EXPECT_EQ(PlainSqlite::value(log, "SELECT meters > 0 FROM rides"), "1");
  EXPECT_EQ(PlainSqlite::value(log, "PRAGMA user_version"), "5");
}

TEST(RideLogRun, AStoppedRideAndARideCutShortByABreak) {
  const struct {
    const char* name;
    std::function<void(HeadlessBackend&)> end; // from the ride's 40th second or so
    int status;
    const char* outcome;
    // Whether the ride reaches spinlog.dat; if not, the profile keeps its bytes and level_after is
    // NULL.
    bool recorded;
  } cases[] = {
      {"stopped", [](HeadlessBackend& b) { b.type("\x1b"); }, 0, "stopped", true},
      {"break", [](HeadlessBackend& b) { b.pressBreak(); }, 130, "interrupted", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun p("log-cut-short", true, Morning);
    ann(p);
    const std::vector<unsigned char> before = p.profileBytes();
    p.backend.type("\r1\rs\r");
    p.backend.at(60);
    c.end(p.backend);
    p.backend.at(120);
    // After the stopped ride this chooses the exit from the menu; after the break the x is the key
    // its report waits for.
    p.backend.type("x\r");
    const Outcome o = runOnce(p, true);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.error, "");
    const Rows rows = PlainSqlite::query(p.folder / "ridelog.db",
                                         "SELECT seconds, phase, outcome, level_after FROM rides");
    ASSERT_EQ(rows.size(), 1u);
    const double seconds = std::stod(rows[0][0]);
    EXPECT_GT(seconds, 10);
    // The 60 seconds count from the program's start and the title and count-down use some of them,
    // so the ride itself must be shorter.
    EXPECT_LT(seconds, 60);
    EXPECT_EQ(rows[0][1], "warm-up");
    EXPECT_EQ(rows[0][2], c.outcome);
    EXPECT_EQ(rows[0][3], c.recorded ? levelIn(o.profile) : "NULL");
    if (!c.recorded) {
      EXPECT_EQ(o.profile, before);
    }
  }
}

// The log's faults, each against the same run without a log in the same conditions.
struct RunFault {
  const char* name;
  // Makes the fault in a folder holding the rider's profile; what it gives lives for the run.
  std::function<std::shared_ptr<void>(const fs::path& folder)> make;
  const char* reason;
  bool fileKept; // the log file's bytes are as they were
  // Makes the fault once the first ride's row is in; what it gives lives for the run.
  std::function<std::shared_ptr<void>(const fs::path& folder)> midRide = nullptr;
};

std::vector<RunFault> runFaults() {
  std::vector<RunFault> table = {
      {"locked past the timeout",
       [](const fs::path& folder) {
         PlainSqlite::run(folder / "ridelog.db", "PRAGMA journal_mode = WAL;" +
                                                     std::string(PlainSqlite::VersionOneSchema));
         return std::shared_ptr<void>(
             std::make_shared<PlainSqlite::WriteLock>(folder / "ridelog.db"));
       },
       "another program kept it locked too long", false},
      {"locked from mid-ride", [](const fs::path&) { return nullptr; },
       "another program kept it locked too long", false,
       [](const fs::path& folder) {
         return std::shared_ptr<void>(std::make_shared<LockingShell>(folder / "ridelog.db"));
       }},
      {"another program's database",
       [](const fs::path& folder) {
         PlainSqlite::run(folder / "ridelog.db",
                          "CREATE TABLE tracks (id INTEGER PRIMARY KEY, name TEXT);"
                          "INSERT INTO tracks (name) VALUES ('river loop');");
         return nullptr;
       },
       "it belongs to another program: it has tables but none named 'rides'", true},
  };
  for (const LogFaults::UnusableLog& log : LogFaults::unusableLogs())
    table.push_back({log.name, log.make, log.reason, true});
  if (FileFaults::SmallDisk probe(TestPaths::freshFolder("log-run-probe")); probe.mounted)
    table.push_back({"disk full",
                     [](const fs::path& folder) {
                       // The small disk hides the folder's files: they are put on it.
                       const std::string profile = bytesOf(folder / "spinlog.dat");
                       auto disk = std::make_shared<FileFaults::SmallDisk>(folder);
                       fs::copy_file(RIDEO_PICTURE_FILE, folder / "spinloge.pic");
                       std::ofstream(folder / "spinlog.dat", std::ios::binary) << profile;
                       FileFaults::fill(folder);
                       return std::shared_ptr<void>(disk);
                     },
                     "the disk is full", false});
  return table;
}

TEST(RideLogRun, AnUnusableLogLeavesTheRunAsWithoutALogAndIsToldOnce) {
  // Two rides, one stopped, one cut short by a break: a status of 0 and one of 130.
  const std::vector<std::function<void(HeadlessBackend&)>> scripts = {
      [](HeadlessBackend& b) {
        b.type("\r1\rs\r");
        b.at(60);
        b.type("\x1b");
        b.at(120);
        b.type("s\r");
        b.at(200);
        b.type("\x1b");
        b.at(260);
        b.type("x\r");
      },
      [](HeadlessBackend& b) {
        b.type("\r1\rs\r");
        b.at(60);
        b.pressBreak();
        b.at(120);
        b.type("x"); // the key the report waits for
      },
  };
  for (const RunFault& fault : runFaults()) {
    for (std::size_t s = 0; s < scripts.size(); ++s) {
      SCOPED_TRACE(std::string(fault.name) + ", script " + std::to_string(s));
      Outcome outcomes[2];
      std::string logBefore, logAfter, kept;
      fs::path log;
      for (const bool logged : {false, true}) {
        ProgramRun p("log-run-fault", true, Morning);
        ann(p); // the rider's record is there before the fault, as it would be
        std::shared_ptr<void> made = fault.make(p.folder), midRide;
        log = p.folder / "ridelog.db";
        logBefore = bytesOf(log);
        scripts[s](p.backend);
        WithLog withLog;
        if (fault.midRide)
          withLog = [&](Nanos now, RideLog& writer) {
            if (!midRide && now >= seconds(40)) {
              writer.flush(after(RideLog::WaitSeconds));
              midRide = fault.midRide(p.folder);
            }
          };
        outcomes[logged] = runOnce(p, logged, 0, withLog);
        logAfter = bytesOf(log);
        // What of the first ride the log holds, as the line after the end must say it.
        kept = "was not kept in the ride log " + log.string();
        if (logged && fault.midRide)
          kept = "was kept in the ride log " + log.string() + " only in part, as interrupted " +
                 "after " +
                 PlainSqlite::value(log, "SELECT CAST(seconds AS INTEGER) || ' seconds' "
                                         "FROM rides ORDER BY id LIMIT 1");
        midRide.reset();
        made.reset();
        fs::permissions(p.folder, fs::perms::owner_all);
      }
      const Outcome &without = outcomes[0], &with = outcomes[1];
      EXPECT_EQ(with.status, without.status);
      EXPECT_EQ(with.profile, without.profile);
      EXPECT_EQ(with.tones, without.tones);
      EXPECT_EQ(with.screen, without.screen);
      EXPECT_EQ(without.error, "");
      EXPECT_EQ(with.error, "rideometrics: the ride " + kept + ": " + fault.reason + "\n");
      if (fault.fileKept) {
        EXPECT_TRUE(logAfter == logBefore) << "the log file changed";
      }
    }
  }
}

// Another program holds the log past the wait from before the ride and lets go mid-ride: the
// ride is whole in the log, and the run is as without a log.
TEST(RideLogRun, ALockLetGoMidRideCostsTheLogNoPartOfTheRide) {
  Outcome outcomes[2];
  for (const bool logged : {false, true}) {
    SCOPED_TRACE(logged);
    ProgramRun p("log-let-go", true, Morning);
    ann(p);
    const fs::path log = p.folder / "ridelog.db";
    PlainSqlite::run(log,
                     "PRAGMA journal_mode = WAL;" + std::string(PlainSqlite::VersionOneSchema));
    std::optional<LockingShell> other(std::in_place, log.string());
    p.backend.type("\r1\rs\r");
    p.backend.at(1200);
    p.backend.type("x\r");
    bool refused = false;
    outcomes[logged] = runOnce(p, logged, 128, [&](Nanos now, RideLog& writer) {
      // Let go at the ride's fifth minute, once the log has refused what the ride wrote.
      if (other && now >= seconds(300)) {
        writer.waitForUpdates(after(6 * RideLog::WaitSeconds));
        refused = !writer.failure().empty();
        other.reset();
      }
    });
    if (!logged)
      continue;
    EXPECT_TRUE(refused);
    EXPECT_EQ(PlainSqlite::query(log, "SELECT slot, seconds, outcome, level_after, "
                                      "avg_heart_rate, max_heart_rate FROM rides"),
              (Rows{{"1", "840.0", "completed", "2", "128", "128"}}));
    EXPECT_EQ(PlainSqlite::value(log, "SELECT count(*) FROM heart_rate"), "840");
  }
  const Outcome &without = outcomes[0], &with = outcomes[1];
  EXPECT_EQ(with.status, without.status);
  EXPECT_EQ(with.profile, without.profile);
  EXPECT_EQ(levelIn(with.profile), "2");
  EXPECT_EQ(with.tones, without.tones);
  EXPECT_EQ(with.screen, without.screen);
  EXPECT_EQ(with.error, "");
  EXPECT_EQ(without.error, "");
}
} // namespace
