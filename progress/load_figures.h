#pragma once
#include "load/heart_settings.h"
#include "load/training_load.h"
#include "progress/progress_figures.h"
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rideo {

// The progress page's second view: one rider's training load over the same twelve weeks.
struct LoadDay {
  double load = 0;
  // Where they stand at the day's end; none before the rider's first ride.
  std::optional<double> fitness, fatigue;
};

struct LoadFigures {
  static constexpr int Days = ProgressFigures::Weeks * 7;
  std::array<LoadDay, Days> days;
  std::string firstDay, lastDay;             // the Monday of the first week, the Sunday of the last
  int today = 0;                             // days from the first Monday
  bool measured = false;                     // a ride had a load
  double fitness = 0, fatigue = 0, form = 0; // today's
};

// `rides` are one rider's, each with its load (0 without beats); `today` is MM-DD-YYYY.
LoadFigures loadFigures(const std::vector<DatedLoad>& rides, bool measured, std::string_view today);

struct LoadPage {
  std::string name; // code page 437
  LoadFigures figures;
  std::optional<HeartSettings> heart; // none: nothing to estimate it from
  std::string note;                   // code page 437, said in the chart
  std::string prompt;                 // row 25
};

// Draws the view over the whole graphics page, in the 640x200 mode.
void drawLoadPage(const LoadPage& page);
// The view as plain text: one row a week (its Monday, the week's load, fitness, fatigue and
// form at its end or today), today's figures and the heart settings.
std::string loadTable(const LoadPage& page);
// FITNESS 12.3   FATIGUE 4.5   FORM 7.8, today's.
std::string todayLine(const LoadFigures& figures);
// MAX 190*  REST 60*  THRESHOLD 171*  MALE*   (* ESTIMATED)
std::string heartLine(const std::optional<HeartSettings>& heart);
// The load at the top mark: a round figure at least the largest bar or point of a line.
int loadTop(const LoadFigures& figures);
int loadY(double load, int top);
} // namespace rideo
