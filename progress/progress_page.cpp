/*
 * Paints the chart of weekly minutes and level. drawProgressPage has heading clear the page, then
 * draws bars, target dashes and the level line in that order, so later ones lie over earlier ones,
 * and adds the note and totals last. Minutes follow the left scale, whose top from minutesTop is
 * shared by axes, bars and targets. The level line follows the fixed scale of 0 to 12 on the right
 * and needs no top.
 */
#include "progress/progress_page.h"
#include "console/console.h"
#include "console/graphics_screen.h"
#include "progress/page_text.h"
#include "progress/progress_layout.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rideo {

namespace {
using namespace ProgressLayout;
using namespace PageText;

constexpr int BarColour = 3, MetBarColour = 2, MetColour = 10;
constexpr int TargetColour = 14, LevelColour = 13;
constexpr std::uint16_t Dashes = 0xF0F0, Solid = 0xFFFF;

int markRow(int mark) {
  // Marks are 32 pixels apart, which is 4 text rows: mark 0 is in row 20 and mark 4 in row 4.
  return 20 - 4 * mark;
}

// The column of a week's first text cell under its bar.
int weekColumn(int week) {
  // Week 0's bar starts at x 48, the first pixel of column 7, and each week is 6 columns wide.
  return 7 + 6 * week;
}

// Only the text's own cells: the chart around it stays.
std::string shortDate(const std::string& date) {
  return date.substr(0, 5); // MM-DD
}

// The samples repeat the line styles used in targets and levelSegment, so a change of style there
// is needed here as well.
void legend() {
  at(3, 1, AxisColour, "MIN");
  at(3, 76, LevelColour, "LEVEL");
  GraphicsScreen::fillBox(40, 17, 55, 22, BarColour);
  at(3, 9, TextColour, "minutes ridden");
  GraphicsScreen::line(192, 19, 215, 19, TargetColour, Dashes);
  at(3, 29, TextColour, "target of the level");
  GraphicsScreen::line(392, 19, 415, 19, LevelColour, Solid);
  GraphicsScreen::line(392, 20, 415, 20, LevelColour, Solid);
  at(3, 54, TextColour, "level after each ride");
}

void axes(int top) {
  GraphicsScreen::line(PlotLeft - 1, Baseline - PlotHeight, PlotLeft - 1, Baseline, AxisColour,
                       Solid);
  GraphicsScreen::line(PlotRight, Baseline - PlotHeight, PlotRight, Baseline, AxisColour, Solid);
  GraphicsScreen::line(PlotLeft - 1, Baseline, PlotRight, Baseline, AxisColour, Solid);
  for (int mark = 0; mark <= MarkRows; ++mark) {
    const int y = Baseline - mark * PlotHeight / MarkRows;
    GraphicsScreen::line(PlotLeft - 5, y, PlotLeft - 2, y, AxisColour, Solid);
    GraphicsScreen::line(PlotRight + 1, y, PlotRight + 4, y, AxisColour, Solid);
    at(markRow(mark), 1, AxisColour, rightAligned(mark * top / MarkRows, 4));
    // Mark 3 stands for level 9: both the mark and levelY(9) give y 59.
    at(markRow(mark), 79, LevelColour, rightAligned(mark * 3, 2));
  }
  for (int week = 0; week <= ProgressFigures::Weeks; ++week)
    GraphicsScreen::line(weekLeft(week), Baseline + 1, weekLeft(week), Baseline + 3, AxisColour,
                         Solid);
}

void bars(const ProgressFigures& figures, int top) {
  for (int w = 0; w < ProgressFigures::Weeks; ++w) {
    const ProgressWeek& week = figures.weeks[w];
    at(21, weekColumn(w), AxisColour, shortDate(week.monday));
    // A week without rides keeps its date but gets neither a bar nor a number.
    if (week.rides > 0) {
      // A ride shows, however short.
      const int y = std::min(minutesY(week.minutes, top), Baseline - 1);
      GraphicsScreen::fillBox(barLeft(w), y, barRight(w), Baseline - 1,
                              week.met ? MetBarColour : BarColour);
      // Rounded down, so that 149.6 minutes against a target of 150 does not read 150 while the
      // week is not met.
      at(22, weekColumn(w), TextColour,
         rightAligned(static_cast<int>(std::floor(week.minutes)), 4));
    }
    if (week.met)
      at(23, weekColumn(w), MetColour, "MET");
  }
}

void targets(const ProgressFigures& figures, int top) {
  for (int w = 0; w < ProgressFigures::Weeks; ++w) {
    const ProgressWeek& week = figures.weeks[w];
    if (week.targetMinutes <= 0)
      continue;
    const int y = minutesY(week.targetMinutes, top);
    // Ends one pixel before the next week begins, so neighbouring targets do not overlap: week 0
    // runs from x 40 to 87.
    GraphicsScreen::line(weekLeft(w), y, weekLeft(w) + WeekWidth - 1, y, TargetColour, Dashes);
  }
}

// Two pixels wide, so the line shows over a bar's edge.
void levelSegment(int x1, int y1, int x2, int y2) {
  GraphicsScreen::line(x1, y1, x2, y2, LevelColour, Solid);
  // A level run is thickened upwards and a rise or drop to the right; doubling either along its
  // own direction would make it longer, not thicker.
  if (y1 == y2)
    GraphicsScreen::line(x1, y1 - 1, x2, y2 - 1, LevelColour, Solid);
  else
    GraphicsScreen::line(x1 + 1, y1, x2 + 1, y2, LevelColour, Solid);
}

int clampedLevel(int level) {
  // Keeps a logged level outside the scale from being drawn off the chart.
  return std::clamp(level, 0, 12);
}

void levelLine(const ProgressFigures& figures) {
  // Without an earlier level or a ride there is no height to draw at.
  if (!figures.levelAtStart && figures.levelSteps.empty())
    return;
  int x = PlotLeft;
  int level = 0;
  std::size_t next = 0;
  if (figures.levelAtStart) {
    level = clampedLevel(*figures.levelAtStart);
  } else {
    // With nothing known before the first ride, the line begins on that ride's day, at the level
    // the ride started from.
    x = dayX(figures.levelSteps[0].day);
    level = clampedLevel(figures.levelSteps[0].before);
  }
  // Each step draws the old level up to its day, then the change. From level 3 at the start, a
  // step to 4 on day 2 runs from x 40 to 57 at y 123, then up to y 112.
  for (; next < figures.levelSteps.size(); ++next) {
    const LevelStep& step = figures.levelSteps[next];
    const int stepX = dayX(step.day);
    // Rides of one day share an x, so from the second on there is just the vertical part, if the
    // level changed.
    if (stepX > x)
      levelSegment(x, levelY(level), stepX, levelY(level));
    const int after = clampedLevel(step.level);
    if (after != level)
      levelSegment(stepX, levelY(level), stepX, levelY(after));
    x = stepX;
    level = after;
  }
  // The last level is held to the end of today; on day 83 that is x 615, one pixel short of the
  // right axis.
  const int end = dayEndX(figures.today);
  if (end > x)
    levelSegment(x, levelY(level), end, levelY(level));
}

std::string totals(const ProgressFigures& f) {
  char text[96];
  std::snprintf(text, sizeof text, "RIDES: %d   HOURS: %.1f   COMPLETED: %d   STOPPED: %d", f.rides,
                f.hours, f.completed, f.stopped);
  std::string line = text;
  // Interrupted rides are mentioned only when there are some, though the ride count includes them.
  if (f.interrupted > 0)
    line += "   INTERRUPTED: " + std::to_string(f.interrupted);
  return line;
}
} // namespace

void drawProgressPage(const ProgressPage& page) {
  const ProgressFigures& figures = page.figures;
  heading(page.name.empty() ? "PROGRESS" : "PROGRESS OF " + page.name, figures.firstDay,
          figures.lastDay);
  const int top = minutesTop(figures);
  legend();
  axes(top);
  bars(figures, top);
  targets(figures, top);
  levelLine(figures);
  std::string words = page.note;
  // A level at the start can only come from a ride before the first week, so it tells an idle
  // rider from one with no earlier ride.
  if (words.empty() && figures.rides == 0)
    words = figures.levelAtStart ? "No rides in these 12 weeks." : "No rides in the log yet.";
  // Written after the chart, since its row crosses the bars and lines.
  note(words);
  centredRow(24, TextColour, totals(figures));
  prompt(page.prompt);
  Console::setColors(TextColour);
}
} // namespace rideo
