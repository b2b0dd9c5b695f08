/*
 * Cuts a ride's seconds into the plan's consecutive phases, skipping a phase of no length.
 */
#include "fit_export/ride_laps.h"
#include <algorithm>

namespace rideo {

namespace {
constexpr double WarmUpSeconds = 240, CoolDownSeconds = 240;
}

double plannedSeconds(int plannedMinutes) {
  return WarmUpSeconds + 60.0 * plannedMinutes + CoolDownSeconds;
}

std::vector<RideLap> rideLaps(int plannedMinutes, double seconds, int phasesReached) {
  const double lengths[] = {WarmUpSeconds, 60.0 * plannedMinutes, CoolDownSeconds};
  std::vector<RideLap> laps;
  double from = 0;
  for (const double length : lengths) {
    if (length <= 0)
      continue;
    const auto reached = static_cast<std::size_t>(std::max(phasesReached, 0));
    // A ride of exactly 240 seconds gets a workout lap from 240 to 240 only when phasesReached is
    // at least 2; with 1 it keeps the warm-up alone.
    if (!laps.empty() && (seconds < from || (seconds == from && laps.size() >= reached)))
      break;
    const double end = from + length;
    laps.push_back({from, std::min(end, seconds), seconds >= end});
    from = end;
  }
  return laps;
}
} // namespace rideo
