#pragma once
#include "console/backend/time_types.h"
#include <optional>

namespace rideo {

// A measured figure as the ride saw it: the value, and when the ride first saw it on the
// program's clock.
struct FreshFigure {
  double value = 0;
  Nanos arrival = 0;
  friend bool operator==(const FreshFigure&, const FreshFigure&) = default;
};

// What the strap and the bike measured that is fresh now; each absent where nothing was
// measured less than SensorFeed::FreshFor ago.
struct FreshFigures {
  std::optional<FreshFigure> pulseBpm;   // the strap's, else the bike's
  std::optional<FreshFigure> cadenceRpm; // the crank's
  std::optional<FreshFigure> speedKmh;
  std::optional<FreshFigure> powerWatts;
  std::optional<FreshFigure> distanceMetres; // the machine's total since its session began
  friend bool operator==(const FreshFigures&, const FreshFigures&) = default;
};
} // namespace rideo
