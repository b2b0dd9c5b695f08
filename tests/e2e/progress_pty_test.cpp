#include "tests/e2e/pty_session.h"
#include "tests/support/test_paths.h"
#include <array>
#include <gtest/gtest.h>
#include <string>

// F2 in the real program in a terminal: the page over the selection screen, and back.
namespace {
std::array<std::string, 25> rows(const PtySession& s) {
  std::array<std::string, 25> out;
  for (int row = 1; row <= 25; ++row)
    out[row - 1] = TerminalGrids::rowText(s.grid, row);
  return out;
}

TEST(ProgressPty, F2ShowsThePageAndAnyKeyBringsTheScreenBack) {
  const auto folder = TestPaths::freshFolder("progress_pty");
  std::filesystem::copy_file(RIDEO_PICTURE_FILE, folder / "spinloge.pic");
  PtySession s(PtyLaunch{folder, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}});
  ASSERT_TRUE(answer(s, "VERSION 1.0 * AUGUST 1990", "\r"));
  ASSERT_TRUE(answer(s, " Select User - ", "3"));
  s.pump(Millis(300));
  const auto before = rows(s);
  ASSERT_NE(before[20].find("Select User - ? 3"), std::string::npos) << before[20];
  s.type("\x1bOQ");                       // F2 as xterm sends it
  ASSERT_TRUE(s.waitForText("PROGRESS")); // no ride logged: no rider named
  EXPECT_TRUE(s.waitForText("No rides in the log yet."));
  EXPECT_TRUE(s.waitForText("Press any key to return"));
  s.type("q");
  s.pump(Millis(500));
  EXPECT_EQ(rows(s), before);
  // The entry went on with its 3 alone: slot 3's summary.
  s.type("\r");
  ASSERT_TRUE(s.waitForText("SELECTION:"));
  s.type("x\r");
  const auto end = s.waitEnd();
  ASSERT_TRUE(end && end->exited);
  EXPECT_EQ(end->code, 0);
}
TEST(ProgressPty, TheCommandPrintsThePageAndEnds) {
  const auto folder = TestPaths::freshFolder("progress_print");
  PtyLaunch launch{folder, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "RIDEOMETRICS_GRAPHICS=symbols"}};
  launch.arguments = {"--progress", "--rider", "6"};
  PtySession s(launch);
  const auto end = s.waitEnd();
  ASSERT_TRUE(end && end->exited);
  EXPECT_EQ(end->code, 0);
  EXPECT_TRUE(TerminalGrids::shows(s.grid, "PROGRESS OF RIDER 6"));
  EXPECT_TRUE(TerminalGrids::shows(s.grid, "No rides in the log yet."));
  EXPECT_TRUE(TerminalGrids::shows(s.grid, "RIDES: 0   HOURS: 0.0"));
  // Nothing waits for a key, and the terminal is left as it was found.
  EXPECT_FALSE(TerminalGrids::shows(s.grid, "Press any key"));
  EXPECT_EQ(s.output.find("\x1b[?1049h"), std::string::npos);
  EXPECT_EQ(s.modes().c_lflag, s.original.c_lflag);
}
// The shell's prompt comes where the page left the cursor: below the page, with the page's
// title still on the screen, in a terminal of exactly its rows too.
TEST(ProgressPty, ThePromptComesBackBelowThePageWithItsTitleOnTheScreen) {
  struct Case {
    unsigned short rows;
    int promptRow;
  };
  for (const Case c : {Case{25, 25}, Case{30, 26}}) {
    const auto folder = TestPaths::freshFolder("progress_prompt");
    PtyLaunch launch{folder, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "RIDEOMETRICS_GRAPHICS=symbols"}};
    launch.arguments = {"--progress", "--rider", "6"};
    launch.rows = c.rows;
    PtySession s(launch);
    const auto end = s.waitEnd();
    ASSERT_TRUE(end && end->exited);
    EXPECT_EQ(end->code, 0);
    TerminalGrids::feed(s.grid, "$ ");
    EXPECT_EQ(TerminalGrids::find(s.grid, "PROGRESS OF RIDER 6").first, 1) << c.rows;
    EXPECT_EQ(TerminalGrids::find(s.grid, "RIDES: 0   HOURS: 0.0").first, 24) << c.rows;
    EXPECT_EQ(TerminalGrids::rowText(s.grid, c.promptRow).substr(0, 3), "$  ") << c.rows;
  }
}

// A terminal that takes no escape sequences gets the weeks as plain text.
TEST(ProgressPty, ADumbTerminalGetsAPlainTable) {
  for (const char* term : {"TERM=dumb", "TERM"}) {
    const auto folder = TestPaths::freshFolder("progress_dumb");
    PtyLaunch launch{folder, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", term}};
    launch.arguments = {"--progress", "--rider", "6"};
    PtySession s(launch);
    const auto end = s.waitEnd();
    ASSERT_TRUE(end && end->exited);
    EXPECT_EQ(end->code, 0);
    EXPECT_EQ(s.output.find('\x1b'), std::string::npos) << term;
    EXPECT_EQ(
        s.output.rfind("PROGRESS OF RIDER 6\r\nWeek        Minutes  Target  Met  Level\r\n", 0), 0u)
        << term;
    EXPECT_TRUE(s.output.ends_with("\r\n--png FILE makes the picture of this page.\r\n")) << term;
  }
}
} // namespace
