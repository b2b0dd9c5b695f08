/*
 * Turns one rider's dated loads into twelve weeks of daily figures, and those into words and chart
 * heights. loadFigures lays the days out from the first Monday, with today in the last week.
 * loadTop picks a scale from the result, and loadY places a value on that scale. loadTable prints
 * the same figures as text and ends with todayLine and heartLine.
 */
#include "progress/load_figures.h"
#include "console/glyphs/cp437.h"
#include "progress/progress_layout.h"
#include "rules/day_number.h"
#include "rules/later_date.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rideo {

LoadFigures loadFigures(const std::vector<DatedLoad>& rides, bool measured,
                        std::string_view today) {
  LoadFigures figures;
  const DayNumber todayNumber = dayNumber(today);
  // Day numbers that divide by 7 are therefore Mondays: day 10, a Thursday, gives 10 - 3 = 7.
  const DayNumber lastMonday = todayNumber - todayNumber % 7; // day 1 was a Tuesday
  const DayNumber firstMonday = lastMonday - 7 * (ProgressFigures::Weeks - 1);
  figures.today = todayNumber - firstMonday;
  figures.firstDay = laterDate(today, firstMonday - todayNumber);
  figures.lastDay = laterDate(today, lastMonday + 6 - todayNumber);
  figures.measured = measured;
  for (const TrainingDay& day : Load::trainingDays(rides, todayNumber)) {
    // Overwritten day after day, so what remains is the last day returned. Days before the first
    // Monday count here too, though they get no place in the array.
    figures.fitness = day.fitness;
    figures.fatigue = day.fatigue;
    figures.form = day.form();
    if (day.day < firstMonday)
      continue;
    // The index stays within the 84 days as long as trainingDays returns none after today's week.
    LoadDay& shown = figures.days[static_cast<std::size_t>(day.day - firstMonday)];
    shown.load = day.load;
    shown.fitness = day.fitness;
    shown.fatigue = day.fatigue;
  }
  return figures;
}

int loadTop(const LoadFigures& figures) {
  double largest = 0;
  for (const LoadDay& day : figures.days)
    largest = std::max({largest, day.load, day.fitness.value_or(0), day.fatigue.value_or(0)});
  static constexpr int Tops[] = {20, 40, 60, 80, 100, 120, 160, 200, 240, 300, 400, 500, 600, 800};
  for (const int top : Tops)
    if (largest <= top)
      return top;
  // Above the table the top is the next multiple of 400: 850 gives 3 * 400 = 1200. The inner limit
  // is applied before the cast, so a huge load cannot overflow the int; beyond 9600 the top stays
  // there and loadY cuts the value off.
  return std::min(static_cast<int>(std::ceil(std::min(largest, 9600.0) / 400)) * 400, 9600);
}

int loadY(double load, int top) {
  using namespace ProgressLayout;
  const double shown = std::clamp(load, 0.0, static_cast<double>(top));
  // A load of 30 under a top of 60 is 64 pixels high and gives y 91.
  return Baseline - static_cast<int>(std::lround(shown * PlotHeight / top));
}

std::string todayLine(const LoadFigures& f) {
  char text[96];
  std::snprintf(text, sizeof text, "TODAY: FITNESS %.1f   FATIGUE %.1f   FORM %.1f", f.fitness,
                f.fatigue, f.form);
  return text;
}

std::string heartLine(const std::optional<HeartSettings>& heart) {
  if (!heart)
    return "HEART: NO AGE TO ESTIMATE FROM; SET IT WITH --heart max=BPM";
  const auto value = [](int bpm, bool estimated) {
    return std::to_string(bpm) + (estimated ? "*" : "");
  };
  std::string line = "HEART: MAX " + value(heart->maximum, heart->maximumEstimated) + "  REST " +
                     value(heart->resting, heart->restingEstimated) + "  THRESHOLD " +
                     value(heart->threshold, heart->thresholdEstimated) + "  " +
                     (heart->female ? "FEMALE" : "MALE") + (heart->sexEstimated ? "*" : "");
  // The star is explained only when at least one value above carries it.
  if (heart->maximumEstimated || heart->restingEstimated || heart->thresholdEstimated ||
      heart->sexEstimated)
    line += "   (* ESTIMATED)";
  return line;
}

std::string loadTable(const LoadPage& page) {
  const LoadFigures& figures = page.figures;
  std::string name;
  // The name is held in code page 437 and goes out as UTF-8. The cast matters where char is
  // signed: bytes above 127 would otherwise be negative.
  for (const char c : page.name)
    name += Cp437::utf8(static_cast<std::uint8_t>(c));
  std::string out = name.empty() ? "TRAINING LOAD\n" : "TRAINING LOAD OF " + name + "\n";
  char line[96];
  const auto row = [&](const char* week, const char* load, const char* fitness, const char* fatigue,
                       const char* form) {
    std::snprintf(line, sizeof line, "%-10s  %6s  %7s  %7s  %6s\n", week, load, fitness, fatigue,
                  form);
    out += line;
  };
  row("Week", "Load", "Fitness", "Fatigue", "Form");
  for (int w = 0; w < ProgressFigures::Weeks; ++w) {
    const std::string monday = laterDate(figures.firstDay, 7 * w);
    // MM-DD-YYYY is cut up and joined again as YYYY-MM-DD.
    const std::string iso =
        monday.substr(6, 4) + "-" + monday.substr(0, 2) + "-" + monday.substr(3, 2);
    double load = 0;
    std::optional<double> fitness, fatigue;
    // The current week stops at today, so its row holds the load so far.
    for (int d = 7 * w; d < 7 * w + 7 && d <= figures.today; ++d) {
      const LoadDay& day = figures.days[static_cast<std::size_t>(d)];
      load += day.load;
      // The last day with figures wins, which makes them the week's closing ones. Both are set
      // together in loadFigures, so testing fitness below is enough before reading fatigue.
      if (day.fitness)
        fitness = day.fitness, fatigue = day.fatigue;
    }
    const auto tenths = [](double value) {
      char text[32];
      std::snprintf(text, sizeof text, "%.1f", value);
      return std::string(text);
    };
    // The strings made by tenths live until the end of this whole statement, so their c_str
    // pointers hold during the call. Storing those pointers first and calling row afterwards would
    // leave them dangling.
    row(iso.c_str(), tenths(load).c_str(), fitness ? tenths(*fitness).c_str() : "-",
        fatigue ? tenths(*fatigue).c_str() : "-",
        fitness ? tenths(*fitness - *fatigue).c_str() : "-");
  }
  out += todayLine(figures) + "\n" + heartLine(page.heart) + "\n";
  out += "--png FILE makes the picture of this page.\n";
  return out;
}
} // namespace rideo
