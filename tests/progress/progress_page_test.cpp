#include "console/backends/headless/headless_backend.h"
#include "console/devices.h"
#include "console/graphics_screen.h"
#include "progress/progress_layout.h"
#include "progress/progress_page.h"
#include "progress/progress_rider.h"
#include "tests/progress/ride_fixtures.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
struct DrawnPage {
  HeadlessBackend backend;
  Devices::Attached attached{backend};

  explicit DrawnPage(const std::vector<LoggedRide>& rides, std::string name = "Anna Lind") {
    LevelTable levels;
    levels.load();
    GraphicsScreen::enter();
    drawProgressPage(
        {name, progressFigures(rides, "12-23-2026", levels), "", "Press any key to return"});
    backend.present(Devices::screen());
  }
  int at(int x, int y) const { return backend.screen().pixel(x, y); }
  bool rowHas(int row, const std::string& text) const {
    return backend.row(row).find(text) != std::string::npos;
  }
};

constexpr int barLeftOf(int week) {
  return ProgressLayout::barLeft(week);
}

constexpr int Magenta = 13, Yellow = 14, Green = 2, Cyan = 3, Grey = 7;

TEST(ProgressPage, BarsTargetsAndTheLevelStepAtTheirPixels) {
  const DrawnPage page(sixWeeksOfRides());
  const Screen& s = page.backend.screen();
  EXPECT_EQ(s.mode, DisplayMode::Graphics);
  EXPECT_EQ(s.background, 1);
  // 48 minutes is the most: the scale goes to 60, 128 pixels above the baseline at y 155.
  // Week 6 (11-16): 42 minutes met, x 336 to 367, up to y 155 - 89.6.
  EXPECT_EQ(page.at(336, 65), Green);
  EXPECT_EQ(page.at(367, 154), Green);
  EXPECT_EQ(page.at(336, 64), 0);
  EXPECT_EQ(page.at(335, 100), 0);
  EXPECT_EQ(page.at(368, 100), 0);
  // Week 7 (11-23): 21 minutes, not met: y 155 - 44.8.
  EXPECT_EQ(page.at(390, 110), Cyan);
  EXPECT_EQ(page.at(390, 109), 0);
  // Week 6's target of 18 minutes, dashed four on, four off from the week's left edge.
  for (int x = 328; x < 336; ++x)
    EXPECT_EQ(page.at(x, 117), x < 332 ? Yellow : 0) << x;
  // Week 9's level 3 asks 30 minutes: y 91.
  EXPECT_EQ(page.at(472, 91), Yellow);
  // Level 1 until the ride of Friday 11-20 (x 358), then 2: y 144, then y 134.
  EXPECT_EQ(page.at(350, 144), Magenta);
  EXPECT_EQ(page.at(357, 144), Magenta);
  EXPECT_EQ(page.at(358, 140), Magenta);
  EXPECT_EQ(page.at(362, 144), Green);
  EXPECT_EQ(page.at(362, 134), Magenta);
  // The axes and the scales' words.
  EXPECT_EQ(page.at(39, 100), Grey);
  EXPECT_EQ(page.at(616, 100), Grey);
  EXPECT_EQ(page.at(200, 155), Grey);
  EXPECT_TRUE(page.rowHas(1, "PROGRESS OF Anna Lind"));
  EXPECT_TRUE(page.rowHas(2, "10-05-2026 to 12-27-2026"));
  EXPECT_TRUE(page.rowHas(3, "MIN"));
  EXPECT_TRUE(page.rowHas(3, "target of the level"));
  EXPECT_EQ(page.backend.row(4).substr(0, 4), "  60");
  EXPECT_EQ(page.backend.row(20).substr(76), "   0");
  // Under each bar its minutes; under a week that met its target, the word.
  EXPECT_EQ(page.backend.row(21).substr(42, 5), "11-16");
  EXPECT_EQ(page.backend.row(22).substr(42, 4), "  42");
  EXPECT_EQ(page.backend.row(23).substr(42, 3), "MET");
  EXPECT_EQ(page.backend.row(23).substr(48, 3), "   ");
  EXPECT_TRUE(page.rowHas(24, "RIDES: 12   HOURS: 2.9   COMPLETED: 10   STOPPED: 1"));
  EXPECT_TRUE(page.rowHas(24, "INTERRUPTED: 1"));
  EXPECT_TRUE(page.rowHas(25, "Press any key to return"));
}

TEST(ProgressPage, NoRidesSaysSoOverEmptyAxes) {
  const DrawnPage page({}, "Bo");
  EXPECT_TRUE(page.rowHas(11, "No rides in the log yet."));
  EXPECT_TRUE(page.rowHas(24, "RIDES: 0   HOURS: 0.0"));
  EXPECT_EQ(page.at(39, 100), Grey);
  EXPECT_EQ(page.at(300, 155), Grey);
  int drawn = 0;
  for (int y = 24; y < 155; ++y)
    for (int x = 40; x < 616; ++x)
      drawn += page.at(x, y) != 0 && (y < 80 || y >= 96); // row 11 holds the words
  EXPECT_EQ(drawn, 0);
  // Rides before the twelve weeks only.
  const DrawnPage old({loggedRide(1, 1, "2026-01-05T10:00:00+01:00", 4, 900, "completed", 5)});
  EXPECT_TRUE(old.rowHas(11, "No rides in these 12 weeks."));
  // Its level still gives the target: level 5 asks 3 x 14 minutes, on a scale to 60.
  EXPECT_EQ(old.at(40, ProgressLayout::minutesY(42, 60)), Yellow);
}
TEST(ProgressPage, ALogWrittenByHandStaysOnThePage) {
  // A ride of a billion seconds at level 99, another of negative seconds at level -3.
  const DrawnPage page({loggedRide(1, 1, "2026-12-22T10:00:00+01:00", 99, 1e9, "odd", 99),
                        loggedRide(2, 1, "2026-12-15T10:00:00+01:00", -3, -50, "stopped", -3)});
  EXPECT_EQ(page.backend.row(4).substr(0, 4), "9600");
  EXPECT_EQ(page.at(barLeftOf(11), 27), Cyan);  // up to the top mark, without a target
  EXPECT_EQ(page.at(barLeftOf(10), 154), Cyan); // a ride shows, however short
  EXPECT_EQ(page.at(barLeftOf(10), 153), 0);
  EXPECT_EQ(page.at(ProgressLayout::dayX(78) + 3, ProgressLayout::levelY(12)), Magenta);
  EXPECT_TRUE(page.rowHas(24, "RIDES: 2"));
  EXPECT_TRUE(page.rowHas(24, "INTERRUPTED: 1")); // neither completed nor stopped
}
} // namespace
