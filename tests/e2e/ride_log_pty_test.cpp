#include "tests/e2e/program_run.h"
#include "tests/e2e/pty_session.h"
#include "tests/support/locking_shell.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/run_today.h"
#include "tests/support/test_paths.h"
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>

// The real program in a pseudo-terminal keeps its rides in ridelog.db: read back with the
// sqlite3 library after a ride stopped with Esc, after the program was killed mid-ride and
// after the sqlite3 shell held the log at the ride's start.
// (A ride ridden to its end is the program's in virtual time: ride_log_test.cpp.)
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using PlainSqlite::Rows;

struct Rider {
  fs::path folder;
  std::string profile; // the bytes of spinlog.dat before the run
};

Rider annIn(const std::string& name) {
  Rider r{TestPaths::folderWithPictures(name), ""};
  const std::vector<unsigned char> record =
      riderRecord("Ann", 35, 1, RunToday::plus(-30),
                  {RunToday::plus(-1), RunToday::plus(-2), RunToday::plus(-3)});
  r.profile.assign(record.begin(), record.end());
  std::ofstream(r.folder / "spinlog.dat", std::ios::binary) << r.profile;
  return r;
}

std::string profileOf(const fs::path& folder) {
  std::ifstream in(folder / "spinlog.dat", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool toRide(PtySession& s) {
  // The && chain stops at the first prompt that fails to come, so no later answer is typed at the
  // wrong screen.
  return answer(s, "VERSION 1.0 * AUGUST 1990", "\r") && answer(s, " Select User - ", "1\r") &&
         answer(s, "SELECTION:", "S\r") && s.waitForText("WARM-UP", Millis(60000));
}

// The whole seconds the panel shows, or -1 while it shows none.
int panelSeconds(const PtySession& s) {
  const std::string row = TerminalGrids::rowText(s.grid, 17);
  const auto dash = row.find("# - ");
  // The mark is four characters long, so "# - 12" is read from the 1 on and gives 12; stoi ignores
  // whatever follows the digits.
  return dash == std::string::npos ? -1 : std::stoi(row.substr(dash + 4));
}

// A key sent every `every`: each hurries a half-second step.
void hurry(PtySession& s, Millis duration, Millis every = Millis(40)) {
  const auto end = Clock::now() + duration;
  // The send times step from the start rather than from the last send, so a slow pump does not
  // shift the later keys: 3000 ms at 40 ms makes 75 keys.
  for (auto next = Clock::now(); next < end; next += every) {
    s.type("a");
    s.pump(std::chrono::duration_cast<Millis>(next + every - Clock::now()));
  }
}

// Stops the ride with Esc and leaves with X; gives the seconds the panel last showed, or -1
// when the program did not end cleanly and quietly.
int stopAndLeave(PtySession& s) {
  s.pump(Millis(1500));
  const int shown = panelSeconds(s);
  s.type("\x1b");
  if (!answer(s, "SELECTION:", "X\r"))
    return -1;
  const auto end = s.waitEnd();
  const bool clean = end && end->exited && end->code == 0;
  EXPECT_TRUE(clean) << s.output;
  EXPECT_EQ(s.output.find("rideometrics:"), std::string::npos);
  return clean ? shown : -1;
}

PtyLaunch launchIn(const fs::path& folder) {
  return PtyLaunch{folder, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "RIDEOMETRICS_GRAPHICS=blocks"}};
}

constexpr const char* Row =
    "SELECT slot, rider, level, planned_minutes, seconds, phase, outcome, level_after FROM rides";

TEST(RideLogPty, AStoppedRideIsLoggedWithTheLevelAfterTheRide) {
  const Rider ann = annIn("log-pty-stopped");
  PtySession s(launchIn(ann.folder));
  ASSERT_TRUE(toRide(s));
  hurry(s, Millis(3000));
  const int shown = stopAndLeave(s);
  ASSERT_GE(shown, 0);
  const Rows rows = PlainSqlite::query(ann.folder / "ridelog.db", Row);
  ASSERT_EQ(rows.size(), 1u);
  const std::string levelAfter =
      std::to_string(static_cast<unsigned char>(profileOf(ann.folder)[32]));
  EXPECT_EQ(levelAfter, "2");
  EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "Ann", "1", "6", rows[0][4], "warm-up",
                                               "stopped", levelAfter}));
  const double seconds = std::stod(rows[0][4]);
  EXPECT_GE(seconds, shown);
  EXPECT_LE(seconds, shown + 1.5);
}

TEST(RideLogPty, AProgramKilledMidRideLeavesAnInterruptedRowAtMostTenSecondsBehind) {
  const Rider ann = annIn("log-pty-killed");
  PtySession s(launchIn(ann.folder));
  ASSERT_TRUE(toRide(s));
  hurry(s, Millis(4000));
  s.pump(Millis(2500));
  const int shown = panelSeconds(s);
  ASSERT_GT(shown, 10);
  s.signal(SIGKILL);
  const auto end = s.waitEnd();
  ASSERT_TRUE(end && !end->exited);
  const Rows rows = PlainSqlite::query(ann.folder / "ridelog.db",
                                       "SELECT seconds, phase, outcome, level_after FROM rides");
  ASSERT_EQ(rows.size(), 1u);
  const double seconds = std::stod(rows[0][0]);
  EXPECT_GE(seconds, shown - 10);
  EXPECT_LE(seconds, shown + 1);
  EXPECT_EQ(rows[0][1], "warm-up");
  EXPECT_EQ(rows[0][2], "interrupted");
  EXPECT_EQ(rows[0][3], "NULL");
  EXPECT_EQ(profileOf(ann.folder), ann.profile); // the ride was never recorded
  EXPECT_EQ(PlainSqlite::value(ann.folder / "ridelog.db", "PRAGMA integrity_check"), "ok");
}

// The sqlite3 shell holds the log from before the ride to past the program's wait for it,
// then lets go while the ride goes on: the ride is in the log whole and nothing is said of it.
TEST(RideLogPty, ARideWhoseStartMetALockIsLoggedOnceTheLockIsLetGo) {
  const Rider ann = annIn("log-pty-locked");
  const fs::path log = ann.folder / "ridelog.db";
  PlainSqlite::run(log, "PRAGMA journal_mode = WAL;" + std::string(PlainSqlite::VersionOneSchema));
  std::optional<LockingShell> other(std::in_place, log.string(), "BEGIN EXCLUSIVE");
  PtySession s(launchIn(ann.folder));
  ASSERT_TRUE(toRide(s));
  hurry(s, Millis(3500)); // the log waits 2 s for a lock
  other.reset();
  hurry(s, Millis(3000));
  const int shown = stopAndLeave(s);
  ASSERT_GE(shown, 0);
  const Rows rows = PlainSqlite::query(log, Row);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "Ann", "1", "6", rows[0][4], "warm-up",
                                               "stopped", "2"}));
  const double seconds = std::stod(rows[0][4]);
  EXPECT_GE(seconds, shown);
  EXPECT_LE(seconds, shown + 1.5);
}
} // namespace
