/*
 * Paints the training load chart. drawLoadPage has heading clear the page, then draws legend,
 * axes, bars and the two curves, and writes the remaining text over them. One top from loadTop
 * goes to axes, bars and curve, so the marks and the data share a scale. Fitness and fatigue use
 * the same curve function, which is told the field to read.
 */
#include "console/console.h"
#include "console/graphics_screen.h"
#include "progress/load_figures.h"
#include "progress/page_text.h"
#include "progress/progress_layout.h"
#include "rules/later_date.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rideo {

namespace {
using namespace ProgressLayout;
using namespace PageText;

constexpr int BarColour = 3, FitnessColour = 10, FatigueColour = 12;
constexpr std::uint16_t Solid = 0xFFFF;

// Text rows are 8 pixels high, so row 3 covers y 16 to 23 and the samples lie level with their
// words.
void legend() {
  at(3, 1, AxisColour, "LOAD");
  GraphicsScreen::fillBox(40, 17, 55, 22, BarColour);
  at(3, 9, TextColour, "load of the day");
  GraphicsScreen::line(192, 19, 215, 19, FitnessColour, Solid);
  GraphicsScreen::line(192, 20, 215, 20, FitnessColour, Solid);
  at(3, 29, TextColour, "fitness (42 days)");
  GraphicsScreen::line(392, 19, 415, 19, FatigueColour, Solid);
  GraphicsScreen::line(392, 20, 415, 20, FatigueColour, Solid);
  at(3, 54, TextColour, "fatigue (7 days)");
}

void axes(int top, const LoadFigures& figures) {
  GraphicsScreen::line(PlotLeft - 1, Baseline - PlotHeight, PlotLeft - 1, Baseline, AxisColour,
                       Solid);
  GraphicsScreen::line(PlotLeft - 1, Baseline, PlotRight, Baseline, AxisColour, Solid);
  for (int mark = 0; mark <= MarkRows; ++mark) {
    const int y = Baseline - mark * PlotHeight / MarkRows;
    GraphicsScreen::line(PlotLeft - 5, y, PlotLeft - 2, y, AxisColour, Solid);
    // With a top of 100, mark 2 is at y 91, in text row 12, and reads 50. The tops loadTop gives
    // all divide by 4, so no label is rounded.
    at(20 - 4 * mark, 1, AxisColour, rightAligned(mark * top / MarkRows, 4));
  }
  // There is one tick more than there are weeks: the last closes the chart on the right and has no
  // date.
  for (int week = 0; week <= ProgressFigures::Weeks; ++week) {
    GraphicsScreen::line(weekLeft(week), Baseline + 1, weekLeft(week), Baseline + 3, AxisColour,
                         Solid);
    if (week < ProgressFigures::Weeks)
      at(21, 7 + 6 * week, AxisColour, laterDate(figures.firstDay, 7 * week).substr(0, 5));
  }
}

void bars(const LoadFigures& figures, int top) {
  for (int d = 0; d < LoadFigures::Days; ++d) {
    const double load = figures.days[static_cast<std::size_t>(d)].load;
    // Days without load must be passed over here, as the minimum height below would give them a
    // bar too.
    if (load <= 0)
      continue;
    const int y = std::min(loadY(load, top), Baseline - 1); // a load shows, however small
    // The day's middle four pixels of its six or seven.
    GraphicsScreen::fillBox(dayX(d) - 2, y, dayX(d) + 1, Baseline - 1, BarColour);
  }
}

// Two pixels thick, through the middle of each day.
void curve(const LoadFigures& figures, int top, std::optional<double> LoadDay::*value, int colour) {
  // The previous point drawn. Days without a value leave it as it is, so a gap would be bridged by
  // a straight line.
  std::optional<std::pair<int, int>> last;
  // Nothing is drawn after today, and the second limit keeps the index inside the array.
  for (int d = 0; d <= std::min(figures.today, LoadFigures::Days - 1); ++d) {
    const std::optional<double> v = figures.days[static_cast<std::size_t>(d)].*value;
    if (!v)
      continue;
    const std::pair<int, int> point{dayX(d), loadY(*v, top)};
    // The first point starts from itself, so a single day still leaves a dot.
    const std::pair<int, int> from = last.value_or(point);
    GraphicsScreen::line(from.first, from.second, point.first, point.second, colour, Solid);
    GraphicsScreen::line(from.first, from.second - 1, point.first, point.second - 1, colour, Solid);
    last = point;
  }
}
} // namespace

void drawLoadPage(const LoadPage& page) {
  const LoadFigures& figures = page.figures;
  heading(page.name.empty() ? "TRAINING LOAD" : "TRAINING LOAD OF " + page.name, figures.firstDay,
          figures.lastDay);
  const int top = loadTop(figures);
  legend();
  axes(top, figures);
  bars(figures, top);
  curve(figures, top, &LoadDay::fitness, FitnessColour);
  curve(figures, top, &LoadDay::fatigue, FatigueColour);
  std::string words = page.note;
  // A note given by the caller takes precedence over this one.
  if (words.empty() && !figures.measured)
    words = "No ride with a heart rate yet.";
  // The note lies inside the chart area, so it has to come after the drawing.
  note(words);
  centredRow(23, TextColour, todayLine(figures));
  centredRow(24, AxisColour, heartLine(page.heart));
  prompt(page.prompt);
  // The last row printed may have left AxisColour set.
  Console::setColors(TextColour);
}
} // namespace rideo
