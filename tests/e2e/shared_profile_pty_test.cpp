#include "tests/e2e/program_run.h"
#include "tests/e2e/pty_session.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/run_today.h"
#include "tests/support/test_paths.h"
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <sys/file.h>
#include <unistd.h>

// Two copies of the real program in one folder, each in a pseudo-terminal, and a lock of
// the profile file held by this test: what a ride writes to spinlog.dat.
namespace {
namespace fs = std::filesystem;
using PlainSqlite::Rows;

// Ann at level 1 with three rides in the last three days: one more today raises her to 2,
// and a second one today to 3.
std::string annIn(const fs::path& folder) {
  const std::vector<unsigned char> record =
      riderRecord("Ann", 35, 1, RunToday::plus(-30),
                  {RunToday::plus(-1), RunToday::plus(-2), RunToday::plus(-3)});
  const std::string bytes(record.begin(), record.end());
  std::ofstream(folder / "spinlog.dat", std::ios::binary) << bytes;
  return bytes;
}

std::string profileOf(const fs::path& folder) {
  std::ifstream in(folder / "spinlog.dat", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PtyLaunch launchIn(const fs::path& folder) {
  PtyLaunch launch{folder, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "RIDEOMETRICS_GRAPHICS=blocks"}};
  launch.errorToPipe = true;
  return launch;
}

// Waits for a text on both screens, reading from both meanwhile.
bool bothShow(PtySession& a, PtySession& b, std::string_view text, Millis timeout = RoadWait) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  bool inA = false, inB = false;
  while (!(inA && inB) && std::chrono::steady_clock::now() < end) {
    inA = inA || a.waitForText(text, Millis(50));
    inB = inB || b.waitForText(text, Millis(50));
  }
  return inA && inB;
}

// Each prompt on both screens, then its keys to both.
bool bothAnswer(PtySession& a, PtySession& b, std::string_view prompt, std::string_view keys) {
  if (!bothShow(a, b, prompt))
    return false;
  a.type(keys);
  b.type(keys);
  return true;
}

// Both copies from the title to slot 1's menu, side by side.
bool bothToMenu(PtySession& a, PtySession& b) {
  return bothAnswer(a, b, "VERSION 1.0 * AUGUST 1990", "\r") &&
         bothAnswer(a, b, " Select User - ", "1\r") && bothShow(a, b, "SELECTION:");
}

bool toMenu(PtySession& s) {
  return answer(s, "VERSION 1.0 * AUGUST 1990", "\r") && answer(s, " Select User - ", "1\r") &&
         s.waitForText("SELECTION:");
}

// The menu's X, then the end; the exit status.
int leave(PtySession& s) {
  if (!answer(s, "SELECTION:", "X\r"))
    return -1;
  const auto end = s.waitEnd();
  return end && end->exited ? end->code : -1;
}

// Ann as two rides today leave her, as one after the other gives it.
std::string annAfterTwoRides() {
  const std::vector<unsigned char> record =
      riderRecord("Ann", 35, 3, RunToday::plus(-30),
                  {RunToday::text(), RunToday::text(), RunToday::plus(-1), RunToday::plus(-2)});
  return {record.begin(), record.end()};
}

// Another program's hold on the profile file: a description of its own, locked whole.
struct HeldLock {
  explicit HeldLock(const fs::path& file) : descriptor(::open(file.c_str(), O_RDWR | O_CLOEXEC)) {
    EXPECT_EQ(::flock(descriptor, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldLock() { ::close(descriptor); }
  void letGo() const { ::flock(descriptor, LOCK_UN); }
  int descriptor;
};

TEST(SharedProfilePty, TwoCopiesRidingOneSlotAtOnceEndAsTheirRidesOneAfterTheOther) {
  const fs::path folder = TestPaths::folderWithPictures("shared-overlap");
  annIn(folder);
  PtySession a(launchIn(folder)), b(launchIn(folder));
  ASSERT_TRUE(bothToMenu(a, b)); // both have read Ann at level 1
  ASSERT_TRUE(bothAnswer(a, b, "SELECTION:", "S\r"));
  ASSERT_TRUE(bothShow(a, b, "WARM-UP", Millis(60000)));
  a.type("\x1b");
  ASSERT_TRUE(a.waitForText("SELECTION:"));
  b.type("\x1b");
  ASSERT_TRUE(b.waitForText("SELECTION:"));
  EXPECT_EQ(leave(a), 0);
  EXPECT_EQ(leave(b), 0);
  EXPECT_EQ(a.standardError + b.standardError, "");
  EXPECT_EQ(profileOf(folder), annAfterTwoRides());
  // Both rides logged, each with the level it left.
  EXPECT_EQ(
      PlainSqlite::query(folder / "ridelog.db",
                         "SELECT level, outcome, level_after FROM rides ORDER BY level_after"),
      (Rows{{"1", "stopped", "2"}, {"1", "stopped", "3"}}));
}

TEST(SharedProfilePty, ARideOfARiderResetMeanwhileStaysOutOfTheNewRidersRecord) {
  const fs::path folder = TestPaths::folderWithPictures("shared-reset");
  annIn(folder);
  PtySession a(launchIn(folder)), b(launchIn(folder));
  ASSERT_TRUE(bothToMenu(a, b));
  a.type("S\r");
  // Meanwhile the other copy puts Bea in slot 1.
  ASSERT_TRUE(answer(b, "SELECTION:", "E\r") && answer(b, "Edit Selection - ", "R\r") &&
              answer(b, "Proceed ", "Y\r") && answer(b, "NAME: ", "Bea\r") &&
              answer(b, "AGE: ", "40\r"));
  ASSERT_TRUE(b.waitForText("SELECTION:"));
  const std::string bea = profileOf(folder);
  ASSERT_EQ(bea.substr(0, 20), "Bea" + std::string(17, ' '));
  ASSERT_TRUE(a.waitForText("WARM-UP", Millis(60000)));
  a.type("\x1b");
  ASSERT_TRUE(a.waitForText("SELECTION:"));
  EXPECT_EQ(leave(a), 0);
  EXPECT_EQ(leave(b), 0);
  EXPECT_EQ(profileOf(folder), bea);
  // Ann's ride is kept in the log, with no level after it.
  EXPECT_EQ(
      PlainSqlite::query(folder / "ridelog.db", "SELECT rider, outcome, level_after FROM rides"),
      (Rows{{"Ann", "stopped", "NULL"}}));
}

TEST(SharedProfilePty, ALockLetGoWithinTheWaitIsWaitedFor) {
  const fs::path folder = TestPaths::folderWithPictures("shared-lock-let-go");
  const std::string before = annIn(folder);
  const HeldLock other(folder / "spinlog.dat");
  PtySession s(launchIn(folder));
  ASSERT_TRUE(toMenu(s));
  s.type("S\r");
  ASSERT_TRUE(s.waitForText("WARM-UP", Millis(60000)));
  s.type("\x1b");
  s.pump(Millis(3000));
  EXPECT_FALSE(TerminalGrids::shows(s.grid, "SELECTION:"));
  EXPECT_EQ(profileOf(folder), before);
  other.letGo();
  ASSERT_TRUE(s.waitForText("SELECTION:"));
  EXPECT_EQ(leave(s), 0);
  EXPECT_EQ(s.standardError, "");
  const std::string after = profileOf(folder);
  ASSERT_EQ(after.size(), 74u);
  EXPECT_EQ(after[32], 2);
}

TEST(SharedProfilePty, ALockHeldPastTheWaitIsAReportAndTheFileStaysAsItWas) {
  const fs::path folder = TestPaths::folderWithPictures("shared-lock-held");
  const std::string before = annIn(folder);
  const HeldLock other(folder / "spinlog.dat");
  PtySession s(launchIn(folder));
  ASSERT_TRUE(toMenu(s));
  s.type("S\r");
  ASSERT_TRUE(s.waitForText("WARM-UP", Millis(60000)));
  s.type("\x1b");
  ASSERT_TRUE(s.waitForText("Hit any key to return to system"));
  const std::regex line("Permission denied in module SPINLOGE at address [0-9A-F]{4}:[0-9A-F]{4}");
  bool shown = false;
  for (int row = 1; row <= 25; ++row)
    shown = shown || std::regex_search(TerminalGrids::rowText(s.grid, row), line);
  EXPECT_TRUE(shown);
  s.pump(Millis(600)); // keys before the report's pause are let go
  s.type("x");
  const auto end = s.waitEnd();
  ASSERT_TRUE(end && end->exited);
  EXPECT_EQ(end->code, 1);
  EXPECT_TRUE(std::regex_search(s.standardError, line)) << s.standardError;
  EXPECT_EQ(profileOf(folder), before);
  EXPECT_EQ(PlainSqlite::query(folder / "ridelog.db", "SELECT outcome, level_after FROM rides"),
            (Rows{{"stopped", "NULL"}}));
}
} // namespace
