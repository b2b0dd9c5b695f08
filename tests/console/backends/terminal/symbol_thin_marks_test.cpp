#include "console/backends/terminal/terminal_output.h"
#include "console/graphics_screen.h"
#include "progress/progress_layout.h"
#include "progress/progress_page.h"
#include "tests/progress/ride_fixtures.h"
#include "tests/support/headless_run.h"
#include <gtest/gtest.h>

using namespace rideo;

// The progress page's lines are one or two pixels high: in best-fit symbols each still
// shows in its cell row, the dashed target line as dashes of whole cells.
namespace {
constexpr int Yellow = 14, Magenta = 13;

struct SymbolPage {
  HeadlessRun run;
  ProgressFigures figures;
  TerminalView view;

  explicit SymbolPage(GraphicsMode mode) {
    view.graphics.mode = mode;
    LevelTable levels;
    levels.load();
    figures = progressFigures(sixWeeksOfRides(), "12-23-2026", levels);
    GraphicsScreen::enter();
    drawProgressPage({"Anna Lind", figures, "", "Press any key to return"});
    TerminalOutput::frame(view, run.screen());
  }
  const ShownCell& cell(int row, int column) const {
    return view.cells[(row - 1) * Screen::Columns + (column - 1)];
  }
  // A picture cell that shows the colour, as the whole cell or as its character.
  bool shows(int row, int column, int colour) const {
    const ShownCell& c = cell(row, column);
    return c.symbol != 0 && (c.bg == colour || (c.fg == colour && c.symbol != U' '));
  }
};

// The symbols of an ordinary font, and the half blocks of the Linux console's.
class SymbolThinMarks : public ::testing::TestWithParam<GraphicsMode> {};

TEST_P(SymbolThinMarks, TheTargetLineShowsInItsRowAcrossEveryWeekWithATarget) {
  const SymbolPage page(GetParam());
  const int top = ProgressLayout::minutesTop(page.figures);
  ASSERT_EQ(top, 60);
  int weeksWithATarget = 0;
  for (int w = 0; w < ProgressFigures::Weeks; ++w) {
    const int target = page.figures.weeks[w].targetMinutes;
    const int first = ProgressLayout::weekLeft(w) / 8 + 1; // the week's six columns
    if (target <= 0) {
      for (int row = 4; row <= 20; ++row)
        for (int column = first; column < first + 6; ++column)
          EXPECT_FALSE(page.shows(row, column, Yellow)) << "week " << w << " row " << row;
      continue;
    }
    ++weeksWithATarget;
    const int row = ProgressLayout::minutesY(target, top) / 8 + 1;
    // Dashes of a cell, a cell apart, from the week's first column.
    for (int column = first; column < first + 6; ++column)
      EXPECT_EQ(page.shows(row, column, Yellow), (column - first) % 2 == 0)
          << "week " << w << " row " << row << " column " << column;
  }
  EXPECT_EQ(weeksWithATarget, 6);
}

struct LevelSegment {
  int fromX, toX; // the rides' days, past one
  int level;
};

TEST_P(SymbolThinMarks, TheLevelStepShowsInTheRowOfEachLevel) {
  const SymbolPage page(GetParam());
  // Level 1 from the ride of Monday 11-16, 2 from Friday 11-20, 3 from 12-05, and 2 again
  // from the ride of 12-15 that began at it, to the last ride on 12-21.
  const auto x = [](int day) { return ProgressLayout::dayX(day); };
  for (const LevelSegment s :
       {LevelSegment{x(42), x(46), 1}, {x(46), x(61), 2}, {x(61), x(71), 3}, {x(71), x(77), 2}}) {
    const int row = (ProgressLayout::levelY(s.level) - 1) / 8 + 1;
    // Every cell wholly on the segment shows it, and no other row of the chart does.
    for (int column = s.fromX / 8 + 2; column * 8 <= s.toX; ++column) {
      EXPECT_TRUE(page.shows(row, column, Magenta)) << "level " << s.level << " column " << column;
      for (int other = 4; other <= 20; ++other)
        EXPECT_TRUE(other == row || !page.shows(other, column, Magenta))
            << "level " << s.level << " column " << column << " row " << other;
    }
  }
}

TEST_P(SymbolThinMarks, TheKeyShowsEachLineBesideItsWords) {
  const SymbolPage page(GetParam());
  // The dashed key at x 192 to 215 and the solid one at x 392 to 415, in row 3.
  EXPECT_TRUE(page.shows(3, 25, Yellow));
  EXPECT_FALSE(page.shows(3, 26, Yellow));
  EXPECT_TRUE(page.shows(3, 27, Yellow));
  for (int column = 50; column <= 52; ++column)
    EXPECT_TRUE(page.shows(3, column, Magenta)) << column;
}

INSTANTIATE_TEST_SUITE_P(Modes, SymbolThinMarks,
                         ::testing::Values(GraphicsMode::Symbols, GraphicsMode::Blocks),
                         [](const auto& info) {
                           return std::string(GraphicsModes::name(info.param));
                         });
} // namespace
