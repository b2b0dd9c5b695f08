/*
 * Draws the workout screen, puts one phase panel over another and compares rows 10 to 25 with a
 * table. Each case gets a fresh run, so nothing carries over between them.
 */
#include "screens/course_geometry.h"
#include "screens/workout_screen.h"
#include "tests/screens/frame_fixtures.h"
#include "tests/support/headless_run.h"
#include "workout/phase_panel.h"
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace rideo;

namespace {
std::string rowAt(int column, const std::string& text) {
  std::string row = std::string(column - 1, ' ') + text;
  return row + std::string(80 - row.size(), ' ');
}

// One call's arguments and the rows it must leave.
struct PanelCase {
  const char* label;
  int background;
  std::int16_t speed;
  float seconds, meters;
  std::map<int, std::string> rows; // every other row of 10 to 25 is empty
};

// A text of n characters starts in column (80 - n) / 2 + 1, rounded down: "SPEED -  20" has 11 and
// starts in 35. Zero values lose their row, but 0.99 is not zero and shows as 0, since fractions
// are cut off. Seconds too large for seven digits switch to an exponent.
const std::vector<PanelCase> PanelCases = {
    {"WARM-UP",
     2,
     20,
     0.5f,
     4.44f,
     {{13, rowAt(37, "WARM-UP")},
      {16, rowAt(35, "SPEED -  20")},
      {17, rowAt(33, "# SECONDS # -  0")},
      {20, rowAt(35, "METERS -  4")}}},
    {"PULSE CHECK",
     4,
     20,
     4.5f,
     40.0f,
     {{13, rowAt(35, "PULSE CHECK")},
      {16, rowAt(35, "SPEED -  20")},
      {17, rowAt(33, "# SECONDS # -  4")},
      {20, rowAt(35, "METERS -  40")}}},
    {"COOL-DN",
     2,
     20,
     840.0f,
     7466.667f,
     {{13, rowAt(37, "COOL-DN")},
      {16, rowAt(35, "SPEED -  20")},
      {17, rowAt(32, "# SECONDS # -  840")},
      {20, rowAt(34, "METERS -  7466")}}},
    {"WORKOUT",
     5,
     0,
     1.5f,
     0.0f,
     {{13, rowAt(37, "WORKOUT")}, {17, rowAt(33, "# SECONDS # -  1")}}},
    {"WARM-UP", 2, 0, 0.0f, 0.0f, {{13, rowAt(37, "WARM-UP")}}},
    {"WORKOUT",
     5,
     20,
     12345678.0f,
     0.99f,
     {{13, rowAt(37, "WORKOUT")},
      {16, rowAt(35, "SPEED -  20")},
      {17, rowAt(27, "# SECONDS # -  1.234568E+07")},
      {20, rowAt(35, "METERS -  0")}}},
};
} // namespace

TEST(PhasePanel, ShowsTheNonZeroValuesCentredInThePhaseColours) {
  for (const PanelCase& c : PanelCases) {
    SCOPED_TRACE(std::string(c.label) + " at " + std::to_string(c.seconds));
    HeadlessRun run;
    drawWorkoutScreen(CourseStart, CourseFinish, 6, FrameFixtures::colouredFrames());
    // Fills the value rows first with figures that no case uses, so any row the second call fails
    // to clear shows up.
    showPhasePanel(15, 5, "OLD PANEL", 99, 99, 99);
    showPhasePanel(15, c.background, c.label, c.speed, c.seconds, c.meters);

    for (int row = 10; row <= 25; ++row) {
      const auto it = c.rows.find(row);
      EXPECT_EQ(run.row(row), it == c.rows.end() ? std::string(80, ' ') : it->second)
          << "row " << row;
    }
    EXPECT_EQ(run.screen().background, c.background);
    EXPECT_EQ(run.screen().cell(13, 40).fg, 15);
    // Clearing the old panel must not reach the rows above it.
    EXPECT_EQ(run.row(1).substr(0, 4), ">>>>"); // the banner stays
  }
}
