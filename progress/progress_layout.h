#pragma once
#include "progress/progress_figures.h"

namespace rideo {

// Where the page puts things: a week is 6 text columns, the chart's rows 4 to 20 carry
// the scales, and a scale's marks sit on the middle pixel row of a text row.
namespace ProgressLayout {
constexpr int PlotLeft = 40;  // x of the first week's first pixel (column 6)
constexpr int WeekWidth = 48; // pixels
constexpr int PlotRight = PlotLeft + ProgressFigures::Weeks * WeekWidth; // the right axis
constexpr int Baseline = 155;   // y of 0 minutes and level 0 (text row 20)
constexpr int PlotHeight = 128; // to the top mark (text row 4)
constexpr int MarkRows = 4;     // marks every 32 pixels: text rows 20, 16, 12, 8, 4

constexpr int weekLeft(int week) {
  return PlotLeft + week * WeekWidth;
}
// A bar takes the week's middle four columns.
constexpr int barLeft(int week) {
  return weekLeft(week) + 8;
}
constexpr int barRight(int week) {
  return weekLeft(week) + 39;
}
// The middle of a day, from the first Monday.
constexpr int dayX(int day) {
  return PlotLeft + (2 * day + 1) * WeekWidth / 14;
}
constexpr int dayEndX(int day) {
  return PlotLeft + (day + 1) * WeekWidth / 7 - 1;
}
// Levels 0 to 12 over the chart's height: 3 levels to a mark.
constexpr int levelY(int level) {
  return Baseline - (level * PlotHeight + 6) / 12;
}
// The minutes at the top mark: a round figure at least the largest bar or target.
int minutesTop(const ProgressFigures& figures);
int minutesY(double minutes, int top);
} // namespace ProgressLayout
} // namespace rideo
