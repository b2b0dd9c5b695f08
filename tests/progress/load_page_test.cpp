#include "console/backends/headless/headless_backend.h"
#include "console/devices.h"
#include "console/graphics_screen.h"
#include "progress/load_figures.h"
#include "progress/progress_layout.h"
#include "rules/day_number.h"
#include <gtest/gtest.h>

using namespace rideo;

// The progress page's second view on a known day: 12-23-2026, a Wednesday, is day 79 of the
// twelve weeks from 10-05-2026.
namespace {
using ProgressLayout::dayX;
constexpr int Cyan = 3, Background = 0, Fitness = 10, Fatigue = 12;

struct DrawnLoad {
  HeadlessBackend backend;
  Devices::Attached attached{backend};

  explicit DrawnLoad(const LoadPage& page) {
    GraphicsScreen::enter();
    drawLoadPage(page);
    backend.present(Devices::screen());
  }
  int at(int x, int y) const { return backend.screen().pixel(x, y); }
};

// A load of 50 on Monday 12-14 (day 70) and of 100 on Monday 12-21 (day 77).
LoadPage page() {
  const DayNumber today = dayNumber("12-23-2026");
  HeartSettings heart;
  heart.maximum = 190, heart.resting = 60, heart.threshold = 171;
  heart.restingEstimated = false;
  return {"Ann", loadFigures({{today - 9, 50}, {today - 2, 100}}, true, "12-23-2026"), heart, "",
          ""};
}

TEST(LoadPage, TheFiguresOfTheWeeks) {
  const LoadFigures f = page().figures;
  EXPECT_EQ(f.firstDay, "10-05-2026");
  EXPECT_EQ(f.today, 79);
  EXPECT_FALSE(f.days[69].fitness); // before the first ride
  EXPECT_NEAR(*f.days[70].fitness, 1.1764157, 1e-6);
  EXPECT_NEAR(*f.days[72].fatigue, 6.6561050 * 0.7514773, 1e-6);
  EXPECT_EQ(f.days[77].load, 100);
  EXPECT_NEAR(f.form, f.fitness - f.fatigue, 1e-12);
}

TEST(LoadPage, ADaysBarAndALinesPointAtTheirPixels) {
  const DrawnLoad drawn(page());
  // 100 is the most: the scale's top, 128 pixels above the baseline at y 155.
  EXPECT_EQ(loadTop(page().figures), 100);
  const int x77 = dayX(77); // 571
  EXPECT_EQ(drawn.at(x77, 27), Cyan);
  EXPECT_EQ(drawn.at(x77, 154), Cyan);
  EXPECT_EQ(drawn.at(x77, 26), Background);
  EXPECT_EQ(drawn.at(x77 - 2, 100), Cyan);
  EXPECT_EQ(drawn.at(x77 + 2, 100), Background);
  // Day 72: fatigue 6.656 e^(-2/7) = 5.002, 6 pixels up; fitness 1.176 e^(-2/42) = 1.122, 1 up.
  EXPECT_EQ(drawn.at(dayX(72), 155 - 6), Fatigue);
  EXPECT_EQ(drawn.at(dayX(72), 155 - 1), Fitness);
  EXPECT_EQ(drawn.at(dayX(72), 155 - 12), Background);
  // Nothing before the first ride, nor after today.
  EXPECT_EQ(drawn.at(dayX(69), 154), Background);
  EXPECT_EQ(drawn.at(dayX(80), 150), Background);
  EXPECT_NE(drawn.backend.row(1).find("TRAINING LOAD OF Ann"), std::string::npos);
  EXPECT_NE(drawn.backend.row(24).find("HEART: MAX 190*  REST 60  THRESHOLD 171*  MALE*"),
            std::string::npos)
      << drawn.backend.row(24);
}

TEST(LoadPage, ThePlainTableHasAWeekARow) {
  const std::string table = loadTable(page());
  EXPECT_TRUE(
      table.starts_with("TRAINING LOAD OF Ann\nWeek          Load  Fitness  Fatigue    Form\n"
                        "2026-10-05     0.0        -        -       -\n"))
      << table;
  EXPECT_NE(table.find("\n2026-12-14    50.0      1.0      2.8    -1.8\n"), std::string::npos)
      << table;
}
} // namespace
