/*
 * Converts wheel turns to road speed and the speed limit back to turns: 200 rpm on 2105 mm gives
 * 25.26 km/h.
 */
#include "bike/wheel_speed.h"
#include "bike/plausible_figures.h"

namespace rideo {

namespace {
constexpr double MmPerKm = 1e6;
constexpr double MinutesPerHour = 60;
} // namespace

double wheelSpeedKmh(double rpm, int wheelMm) {
  return rpm * wheelMm * MinutesPerHour / MmPerKm;
}

RevolutionRate wheelRevolutionRate(RevolutionFormat format, int wheelMm) {
  return RevolutionRate{.format = format,
                        .maximumRpm = MaximumSpeedKmh * MmPerKm / MinutesPerHour / wheelMm};
}
} // namespace rideo
