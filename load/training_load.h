#pragma once
#include "rules/day_number.h"
#include <vector>

namespace rideo {

// A ride's load on its day.
struct DatedLoad {
  DayNumber day = 0;
  double load = 0;
};

// The day's load (all its rides') and where fitness and fatigue stand at its end.
struct TrainingDay {
  DayNumber day = 0;
  double load = 0, fitness = 0, fatigue = 0;
  double form() const { return fitness - fatigue; }
};

namespace Load {
constexpr int FitnessDays = 42, FatigueDays = 7;
// Every day from the first ride's to `today`, days without a ride counting 0, fitness and
// fatigue each the day before's times e^(-1/days) plus the day's load times 1 - e^(-1/days),
// from 0 before the first ride. Rides after today are left out; none before a ride.
std::vector<TrainingDay> trainingDays(const std::vector<DatedLoad>& rides, DayNumber today);
} // namespace Load
} // namespace rideo
