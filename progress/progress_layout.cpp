#include "progress/progress_layout.h"
#include <algorithm>
#include <array>
#include <cmath>

namespace rideo {

namespace ProgressLayout {
int minutesTop(const ProgressFigures& figures) {
  double largest = 0;
  for (const ProgressWeek& week : figures.weeks)
    largest = std::max({largest, week.minutes, static_cast<double>(week.targetMinutes)});
  static constexpr std::array<int, 17> Tops{20,  40,  60,  80,  100, 120,  160,  200, 240,
                                            300, 400, 500, 600, 800, 1000, 1200, 1600};
  for (int top : Tops)
    if (largest <= top)
      return top;
  // Beyond any plan (a log written by hand): the scale's words keep to four digits and the
  // bars above it reach its top.
  return std::min(static_cast<int>(std::ceil(std::min(largest, 9600.0) / 400)) * 400, 9600);
}

int minutesY(double minutes, int top) {
  const double shown = std::clamp(minutes, 0.0, static_cast<double>(top));
  return Baseline - static_cast<int>(std::lround(shown * PlotHeight / top));
}
} // namespace ProgressLayout
} // namespace rideo
