// The real program in a pseudo-terminal: where the page stands, what the pictures show,
// and the terminal's replies that must never be typed.
#include "tests/e2e/program_run.h"
#include "tests/e2e/pty_session.h"
#include "tests/support/run_today.h"
#include <cstdio>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/ioctl.h>

namespace {
constexpr std::string_view Banner = ">>>>>>>>>>>>>>>>>>>>>> Quillex Systems * RIDEOMETRICS  V1.0";

// A folder with the pictures and, in slot 1, a rider at `level`.
PtyLaunch launchIn(const std::string& name, int level = 1,
                   std::vector<std::string> environment = {}) {
  PtyLaunch launch{TestPaths::freshFolder("pty-screen-" + name), std::move(environment)};
  launch.environment.insert(launch.environment.end(), {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
  std::filesystem::copy_file(RIDEO_PICTURE_FILE, launch.folder / "spinloge.pic");
  const std::vector<unsigned char> record =
      riderRecord("Tess", 35, level, "03-01-2025", {RunToday::text(), "", "", ""});
  std::ofstream(launch.folder / "spinlog.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(record.data()),
             static_cast<std::streamsize>(record.size()));
  return launch;
}

struct Cleanup {
  std::filesystem::path folder;
  ~Cleanup() { std::filesystem::remove_all(folder); }
};

// Reads until the text stands at (row, column); false at the timeout.
bool waitForTextAt(PtySession& s, std::string_view text, int row, int column) {
  for (int i = 0; i < 100; ++i) {
    if (TerminalGrids::find(s.grid, text) == std::pair{row, column})
      return true;
    s.pump(Millis(100));
  }
  return false;
}

TEST(TerminalScreen, ALargerTerminalShowsThePageInItsMiddleOnBlackAndFollowsAResize) {
  PtyLaunch launch = launchIn("centred");
  Cleanup cleanup{launch.folder};
  launch.rows = 40;
  launch.columns = 120;
  PtySession s(launch);
  ASSERT_TRUE(titleToMenu(s));
  // 15 rows and 40 columns to spare: 7 rows above, 20 columns to the left.
  ASSERT_TRUE(waitForTextAt(s, Banner, 8, 21)) << TerminalGrids::rowText(s.grid, 8);
  EXPECT_EQ(TerminalGrids::find(s.grid, "SELECTION:").second, 25);
  constexpr std::uint8_t Black = 0, Blue = 4; // ANSI's numbers
  for (auto [row, column] : {std::pair{1, 1}, {7, 60}, {8, 20}, {8, 101}, {33, 120}, {40, 1}})
    EXPECT_EQ(s.grid.backgrounds[row - 1][column - 1], Black) << row << "," << column;
  for (auto [row, column] : {std::pair{8, 21}, {8, 100}, {32, 21}, {32, 100}})
    EXPECT_EQ(s.grid.backgrounds[row - 1][column - 1], Blue) << row << "," << column;
  // The course's pictures move with the page: the start post's symbols stand in column 6
  // of the page.
  for (int row = 10; row <= 14; ++row)
    EXPECT_NE(s.grid.cells[row - 1][20 + 5], 0u) << row;

  winsize smaller{30, 100, 0, 0};
  ASSERT_EQ(::ioctl(s.master, TIOCSWINSZ, &smaller), 0);
  s.grid.rows = 30;
  s.grid.columns = 100;
  EXPECT_TRUE(waitForTextAt(s, Banner, 3, 11)) << TerminalGrids::rowText(s.grid, 3);
  EXPECT_EQ(s.grid.backgrounds[0][0], Black);
  EXPECT_EQ(s.grid.backgrounds[2][10], Blue);
  s.type("X\r");
  const std::optional<PtyExit> end = s.waitEnd();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->code, 0);
}

struct TickCase {
  int level;
  int minutes;
  std::vector<int> ticks; // page x of every minute tick, solid and dotted
};

class SymbolTicks : public ::testing::TestWithParam<TickCase> {};

// In a terminal without images (best-fit symbols), every tick of the plan shows in its own
// text column on every row of the course, and nothing else stands between the posts.
TEST_P(SymbolTicks, EveryMinuteTickShowsInItsColumn) {
  const TickCase& c = GetParam();
  PtyLaunch launch = launchIn("ticks-" + std::to_string(c.minutes), c.level);
  Cleanup cleanup{launch.folder};
  PtySession s(launch);
  ASSERT_TRUE(titleToMenu(s));
  ASSERT_TRUE(s.waitForText("Time   :  " + std::to_string(c.minutes)));
  s.pump(Millis(300));
  std::vector<bool> tickColumn(81, false);
  for (int x : c.ticks)
    tickColumn[x / 8 + 1] = true;
  for (int row = 3; row <= 7; ++row)
    for (int column = 8; column <= 75; ++column) {
      const char32_t shown = s.grid.cells[row - 1][column - 1];
      const bool blank = shown == 0 || shown == U' ';
      EXPECT_EQ(blank, !tickColumn[column])
          << "row " << row << ", column " << column << ": " << TerminalGrids::rowText(s.grid, row);
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, SymbolTicks,
                         ::testing::Values(TickCase{1, 6, {204, 285, 367, 448}},
                                           TickCase{12,
                                                    25,
                                                    {111, 145, 180, 214, 249, 283, 317, 352, 386,
                                                     421, 455, 490, 524, 541}}));

TEST(TerminalScreen, KittysRepliesWholeLateOrCutShortAreNeverTyped) {
  PtyLaunch launch = launchIn("kitty-reply", 1, {"TERM=xterm-kitty"});
  Cleanup cleanup{launch.folder};
  PtySession s(launch);
  for (int i = 0; i < 100 && s.output.find("\x1b_Gi=31,") == std::string::npos; ++i)
    s.pump(Millis(50));
  ASSERT_NE(s.output.find("\x1b_Gi=31,"), std::string::npos) << "kitty is asked";
  s.type("\x1b_Gi=31;O"); // and nothing more: no terminator, no device attributes
  ASSERT_TRUE(s.waitForText("Press ENTER To Continue"));
  s.type("\x1b_Gi=31;OK\x1b\\"); // whole but late
  s.pump(Millis(300));
  s.type("\x1b_Gi=31;O"); // cut short by the Enter that follows
  s.pump(Millis(300));
  const auto [row, column] = TerminalGrids::find(s.grid, "Press ENTER To Continue");
  ASSERT_NE(row, 0);
  EXPECT_EQ(TerminalGrids::rowText(s.grid, row).find("Gi"), std::string::npos)
      << TerminalGrids::rowText(s.grid, row);
  s.type("\r");
  EXPECT_TRUE(s.waitForText(" Select User - "));
}
} // namespace
