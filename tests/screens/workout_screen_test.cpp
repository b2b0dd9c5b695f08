/*
 * Draws the workout screen on a headless console and reads it back, as pixels for the course and
 * as text for the banners. For the ticks, expectTicks compares the yellow columns that
 * ticksOnScreen finds with one entry of TickCases. Other tests draw over an earlier screen, print
 * in the text rows below the course, or pass a resting frame that must end in a FatalError. A
 * HeadlessRun has to exist before anything is drawn.
 */
#include "console/console.h"
#include "console/fatal.h"
#include "screens/course_geometry.h"
#include "screens/workout_screen.h"
#include "tests/screens/frame_fixtures.h"
#include "tests/support/headless_run.h"
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace rideo;

namespace {
constexpr int CourseTop = 10;
constexpr int CourseBottom = 60;
constexpr int Yellow = 14;
const std::string TopBanner =
    ">>>>>>>>>>>>>>>>>>>>>> Quillex Systems * RIDEOMETRICS  V1.0 <<<<<<<<<<<<<<<<<<<<";
const std::string CourseBanner =
    ">>>> S >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> * <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<< F <<";

struct Ticks {
  std::set<int> solid, dotted;
};

// Reads the ticks back from the frame buffer: a solid tick is yellow from top to bottom,
// a dotted one yellow in two rows of every four, starting with the top one.
Ticks ticksOnScreen(const Screen& screen) {
  Ticks ticks;
  for (int x = 0; x < Screen::Width; ++x) {
    bool solid = true, dotted = true, any = false;
    for (int y = CourseTop; y <= CourseBottom; ++y) {
      const bool yellow = screen.pixel(x, y) == Yellow;
      any = any || yellow;
      solid = solid && yellow;
      // Rows 10 and 11 must be yellow, 12 and 13 must not, 14 and 15 must again; yellow in a gap
      // rules the column out.
      dotted = dotted && yellow == ((y - CourseTop) % 4 < 2);
    }
    // A column without yellow fits neither pattern, since both need row 10 yellow. It reaches the
    // last branch, where only a partly yellow column is an error.
    if (solid) {
      ticks.solid.insert(x);
    } else if (dotted) {
      ticks.dotted.insert(x);
    } else {
      EXPECT_FALSE(any) << "stray yellow in column " << x;
    }
  }
  return ticks;
}

struct TickCase {
  std::int16_t minutes;
  std::set<int> solid;
  std::set<int> dotted; // as drawn; a dotted tick drawn over a solid one stays solid
};

// Pixel columns for each number of minutes. Order matters: tests below take the 6-minute entry as
// TickCases[3].
const std::vector<TickCase> TickCases = {
    {0, {}, {}},
    {1, {294, 358}, {}},
    {2, {269, 383}, {383}},
    {6, {204, 448}, {285, 367, 448}},
    {12, {156, 496}, {212, 269, 326, 383, 440, 496}},
    {15, {141, 511}, {190, 240, 289, 338, 388, 437, 487}},
    {25, {111, 541}, {145, 180, 214, 249, 283, 317, 352, 386, 421, 455, 490, 524}},
};

void expectTicks(const Screen& screen, const TickCase& c) {
  // A column in both sets shows as solid, so it leaves the dotted set: for 6 minutes 448 drops
  // out, and 285 and 367 remain.
  std::set<int> dottedAlone;
  for (int x : c.dotted) {
    if (!c.solid.contains(x)) {
      dottedAlone.insert(x);
    }
  }
  const Ticks ticks = ticksOnScreen(screen);
  EXPECT_EQ(ticks.solid, c.solid);
  EXPECT_EQ(ticks.dotted, dottedAlone);
}

void drawWithFixtureFrames(std::int16_t minutes) {
  drawWorkoutScreen(CourseStart, CourseFinish, minutes, FrameFixtures::colouredFrames());
}
} // namespace

TEST(WorkoutScreen, DrawsTheTicksOfTheWorkoutMinutes) {
  for (const TickCase& c : TickCases) {
    SCOPED_TRACE("minutes " + std::to_string(c.minutes));
    HeadlessRun run;
    drawWithFixtureFrames(c.minutes);
    expectTicks(run.screen(), c);
  }
}

TEST(WorkoutScreen, ARedrawKeepsOnlyTheTicksOfTheLatestMinutes) {
  HeadlessRun run;
  drawWithFixtureFrames(25);
  // The two drawings share no tick column, so one left over from 25 minutes, such as 111, would
  // show up as an extra.
  drawWithFixtureFrames(6);
  expectTicks(run.screen(), TickCases[3]);
}

TEST(WorkoutScreen, DrawsPostsBannersAndTheRestingFrame) {
  HeadlessRun run;
  drawWithFixtureFrames(0);
  const Screen& screen = run.screen();

  EXPECT_EQ(screen.mode, DisplayMode::Graphics);
  EXPECT_EQ(run.row(1), TopBanner);
  EXPECT_EQ(run.row(9), CourseBanner);
  for (int row = 2; row <= 25; ++row) {
    if (row != 9) {
      EXPECT_EQ(run.row(row), std::string(80, ' ')) << row;
    }
  }
  const int restingColour = FrameFixtures::ShownColour[3];
  for (int y = 0; y < Screen::Height; ++y) {
    for (int x = 0; x < Screen::Width; ++x) {
      // Cleared: pixel rows 8, 9, 61 to 63 and the text viewport.
      int expected = 0;
      if (y >= CourseTop && y <= CourseBottom) {
        expected = 1;
        if (x >= 42 && x <= 46) {
          expected = 2;
        } else if (x >= 606 && x <= 610) {
          expected = 4;
        } else if (x < 8 && y >= 14 && y < 18) {
          expected = restingColour;
        }
      } else if (y < 8 || (y >= 64 && y < 72)) {
        // Text rows are 8 pixels high, so rows 1 and 9 cover pixel rows 0 to 7 and 64 to 71; they
        // were compared as text above.
        continue; // banner glyphs
      }
      ASSERT_EQ(screen.pixel(x, y), expected) << "(" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(screen.background, 1);
  EXPECT_EQ(screen.cursorRow, 10);
  EXPECT_EQ(screen.cursorColumn, 1);
}

TEST(WorkoutScreen, LeavesTheTextViewportBelowTheCourse) {
  HeadlessRun run;
  drawWithFixtureFrames(6);
  Console::print("first line");
  Console::locate(25, 1);
  // The line break on row 25 scrolls the text up by one, so this line ends on row 24 and the one
  // on row 10 disappears.
  Console::printLine("last line");
  EXPECT_EQ(run.row(1), TopBanner);
  EXPECT_EQ(run.row(9), CourseBanner);
  EXPECT_EQ(run.row(24).substr(0, 9), "last line");
  EXPECT_EQ(run.row(10).substr(0, 10), std::string(10, ' ')); // scrolled away
  expectTicks(run.screen(), TickCases[3]);

  // Console::locate(9) is refused here, so the banner row cannot be written by mistake.
  try {
    Console::locate(9);
    ADD_FAILURE() << "row 9 accepted";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message, "Illegal function call");
  }
}

TEST(WorkoutScreen, ARedrawClearsTheTextAndPutsTheRestingFrameBackAtTheStart) {
  HeadlessRun run;
  const RiderFrames frames = FrameFixtures::colouredFrames();
  drawWorkoutScreen(CourseStart, CourseFinish, 6, frames);
  // Background 5 differs from the expected 1, so the check below proves that the redraw sets it
  // again.
  Console::setColors(15, 5);
  Console::printLine("SOMETHING");
  drawWorkoutScreen(CourseStart, CourseFinish, 6, frames);
  EXPECT_EQ(run.row(10), std::string(80, ' '));
  EXPECT_EQ(run.screen().background, 1);
  EXPECT_EQ(run.screen().pixel(0, 14), FrameFixtures::ShownColour[3]);
}

TEST(WorkoutScreen, RefusesARestingFrameThatDoesNotFit) {
  struct Case {
    const char* name;
    int width, height;
  };
  // The resting frame starts at pixel row 14 and the course ends at 60, which leaves 47 rows; a
  // height of 48 would reach row 61. The second case keeps to 47, so its height is not why it is
  // refused.
  const Case cases[] = {
      {"taller than the course", 8, 48},
      {"more data than its words hold", 72, 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun run;
    RiderFrames frames = FrameFixtures::colouredFrames();
    frames[3] = FrameFixtures::solidFrame(c.width, c.height, 7);
    try {
      drawWorkoutScreen(CourseStart, CourseFinish, 0, frames);
      ADD_FAILURE() << "frame accepted";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.message, "Illegal function call");
    }
  }
}
