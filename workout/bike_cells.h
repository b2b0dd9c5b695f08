#pragma once
#include <optional>
#include <string>

namespace rideo {

// What the panel shows of the bike: its fresh figures, and whether to pedal faster.
struct BikeShown {
  std::optional<double> cadenceRpm{};
  std::optional<double> speedKmh{};
  std::optional<double> powerWatts{};
  bool faster = false; // a ▲ after the speed
};

// The fresh ones among `90 rpm`, `18.6 mph` and `150 W`, in that order, two spaces apart, in
// code page 437; empty for none.
std::string bikeLine(const BikeShown& shown);

// The line centred on row 24 of the phase panel, which the panel leaves empty, in the panel's
// colours; nothing at all without a figure. Draw it after the panel.
void showBikeFigures(const BikeShown& shown);
} // namespace rideo
