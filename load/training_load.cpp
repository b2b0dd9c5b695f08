/*
 * Turns dated loads, in any order, into an unbroken run of days. The loads are summed by day
 * first, because the pass that follows goes through the days once, in order, each building on the
 * one before.
 */
#include "load/training_load.h"
#include <algorithm>
#include <cmath>

namespace rideo {

namespace Load {
std::vector<TrainingDay> trainingDays(const std::vector<DatedLoad>& rides, DayNumber today) {
  // Still today + 1 after the loop when no ride counts, which gives the empty result below.
  DayNumber first = today + 1;
  for (const DatedLoad& ride : rides)
    if (ride.day > 0 && ride.day <= today)
      first = std::min(first, ride.day);
  std::vector<TrainingDay> days;
  if (first > today)
    return days;
  days.resize(static_cast<std::size_t>(today - first + 1));
  for (const DatedLoad& ride : rides)
    if (ride.day >= first && ride.day <= today)
      days[static_cast<std::size_t>(ride.day - first)].load += ride.load;
  // A first day of load 100 ends with fitness about 2.4 and fatigue about 13.3.
  const double fitnessKept = std::exp(-1.0 / FitnessDays);
  const double fatigueKept = std::exp(-1.0 / FatigueDays);
  double fitness = 0, fatigue = 0;
  for (std::size_t at = 0; at < days.size(); ++at) {
    TrainingDay& day = days[at];
    day.day = first + static_cast<DayNumber>(at);
    fitness = fitness * fitnessKept + day.load * (1 - fitnessKept);
    fatigue = fatigue * fatigueKept + day.load * (1 - fatigueKept);
    day.fitness = fitness;
    day.fatigue = fatigue;
  }
  return days;
}
} // namespace Load
} // namespace rideo
