/*
 * Draws the title screen on a headless console and checks the text and colours of the cells, the
 * length of the pause and what a key does to it. Time and typing come from the backend, so each
 * test builds its HeadlessRun before it calls showOurTitle.
 */
#include "console/console.h"
#include "screens/title_screen.h"
#include "tests/support/headless_run.h"
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace rideo;

namespace {
// Columns count from 1, and the text must end by column 80: the padding length is unsigned and
// would wrap round for a longer row.
std::string rowAt(int column, const std::string& text) {
  std::string row = std::string(column - 1, ' ') + text;
  return row + std::string(80 - row.size(), ' ');
}

void showOurTitle() {
  showTitleScreen("RIDEOMETRICS", "VERSION 1.0 * AUGUST 1990");
}

// About 3.02 seconds.
constexpr double TitlePauseSeconds = 55 * 65536.0 / 1193180; // 55 clock ticks
} // namespace

TEST(TitleScreen, CentresTheBoxAndTheTextsOnBlue) {
  HeadlessRun run;
  showOurTitle();
  const std::map<int, std::string> expected = {
      {8, rowAt(30, "*********************")},      {9, rowAt(30, "*                   *")},
      {10, rowAt(30, "*  Quillex Systems  *")},     {11, rowAt(30, "*                   *")},
      {12, rowAt(30, "*********************")},     {17, rowAt(35, "RIDEOMETRICS")},
      {18, rowAt(28, "VERSION 1.0 * AUGUST 1990")},
  };
  for (int row = 1; row <= 25; ++row) {
    const auto it = expected.find(row);
    EXPECT_EQ(run.row(row), it == expected.end() ? std::string(80, ' ') : it->second)
        << "row " << row;
    for (int column = 1; column <= 80; ++column) {
      const Cell& cell = run.screen().cell(row, column);
      ASSERT_EQ(cell.fg, 7) << row << ", " << column;
      ASSERT_EQ(cell.bg, 1) << row << ", " << column;
    }
  }
}

TEST(TitleScreen, PausesThreeSecondsWithoutAKey) {
  HeadlessRun run;
  showOurTitle();
  EXPECT_NEAR(static_cast<double>(run.backend.now()) / NanosPerSecond, TitlePauseSeconds, 1e-6);
  EXPECT_EQ(Console::pollKey(), "");
}

TEST(TitleScreen, AKeyEndsThePauseAndStaysForTheNextReader) {
  HeadlessRun run;
  run.backend.at(1.25);
  run.backend.type("\r");
  showOurTitle();
  // The clock stands at the key's 1.25 seconds, not at 3.02, so the key ended the wait.
  EXPECT_EQ(run.backend.now(), 1'250'000'000);
  EXPECT_EQ(Console::pollKey(), "\r");
}
