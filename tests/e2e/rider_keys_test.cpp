#include "tests/e2e/pty_session.h"
#include "tests/support/test_paths.h"
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

// What a rider types into the real program in a terminal: a held key, Ctrl+J, Alt with a
// letter, and a folder that goes away under the program.
namespace {
using Clock = std::chrono::steady_clock;

PtyLaunch launchIn(const std::filesystem::path& folder) {
  return PtyLaunch{folder, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}};
}

bool toMenu(PtySession& s) {
  return answer(s, "VERSION 1.0 * AUGUST 1990", "\r") && answer(s, " Select User - ", "1\r") &&
         s.waitForText("SELECTION:");
}

// The whole seconds the workout panel shows, or -1 while it shows none.
int panelSeconds(const PtySession& s) {
  const std::string row = TerminalGrids::rowText(s.grid, 17);
  const auto dash = row.find("# - ");
  if (dash == std::string::npos)
    return -1;
  return std::stoi(row.substr(dash + 4));
}

// Key repeat: the key sent 25 times a second for `duration`.
void holdKey(PtySession& s, char key, Millis duration) {
  const auto end = Clock::now() + duration;
  for (auto next = Clock::now(); next < end; next += Millis(40)) {
    s.type(std::string(1, key));
    s.pump(std::chrono::duration_cast<Millis>(next + Millis(40) - Clock::now()));
  }
}

std::string storedName(const std::filesystem::path& folder) {
  std::ifstream in(folder / "spinlog.dat", std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return bytes.substr(0, 20);
}

TEST(RiderKeys, AHeldKeyStopsHurryingTheRideSoonAfterItIsLetGo) {
  const std::filesystem::path folder = TestPaths::folderWithPictures("keys-held");
  PtySession s(launchIn(folder));
  ASSERT_TRUE(toMenu(s));
  s.type("S\r");
  ASSERT_TRUE(s.waitForText("WARM-UP", Millis(60000)));
  holdKey(s, 'a', Millis(6000));
  const int atRelease = panelSeconds(s);
  EXPECT_GT(atRelease, 20); // the held key hurried the ride: far past six seconds

  // Within a second of the release the ride is back to its pace of a second a second.
  s.pump(Millis(1000));
  const int paceFrom = panelSeconds(s);
  s.pump(Millis(1000));
  const int paceTo = panelSeconds(s);
  EXPECT_LE(paceTo - paceFrom, 2) << "from " << paceFrom << " to " << paceTo;

  // And an Esc ends it within one quarter-step.
  const auto escape = Clock::now();
  s.type("\x1b");
  ASSERT_TRUE(s.waitForText("SELECTION:", Millis(5000)));
  EXPECT_LT(Clock::now() - escape, Millis(1500));
  s.type("X\r");
  EXPECT_TRUE(s.waitEnd());
}

TEST(RiderKeys, CtrlJAndAltLetterLeaveAnEntryAsItIs) {
  const std::filesystem::path folder = TestPaths::folderWithPictures("keys-entry");
  PtySession s(launchIn(folder));
  ASSERT_TRUE(toMenu(s));
  s.type("E\r");
  ASSERT_TRUE(answer(s, "  Edit Selection - ", "E\r"));
  ASSERT_TRUE(s.waitForText("NEW NAME: "));
  // A lone Esc still erases what was typed.
  s.type("zz");
  s.pump(Millis(200));
  s.type("\x1b");
  s.pump(Millis(200));
  // Ctrl+J does nothing; Esc together with x is Alt+X, which only beeps.
  s.type("ab\nc\x1bxd\r");
  ASSERT_TRUE(answer(s, "NEW AGE: ", "30\r"));
  ASSERT_TRUE(answer(s, "NEW LEVEL: ", "2\r"));
  ASSERT_TRUE(answer(s, "SELECTION:", "X\r"));
  EXPECT_TRUE(s.waitEnd());
  EXPECT_EQ(storedName(folder), "abcd" + std::string(16, ' '));
}

TEST(RiderKeys, ChangingRiderAfterTheFolderWasRemovedIsPathNotFound) {
  const std::filesystem::path folder = TestPaths::folderWithPictures("keys-removed");
  PtySession s(launchIn(folder));
  ASSERT_TRUE(toMenu(s));
  std::filesystem::remove_all(folder);
  s.type("C\r");
  ASSERT_TRUE(s.waitForText("Path not found in module SPINLOGE at address "));
  ASSERT_TRUE(s.waitForText("Hit any key to return to system"));
  s.pump(Millis(300));
  s.type(" ");
  const std::optional<PtyExit> exit = s.waitEnd();
  ASSERT_TRUE(exit);
  EXPECT_TRUE(exit->exited);
  EXPECT_EQ(exit->code, 1); // as after every fatal report
}
} // namespace
