#pragma once
#include "bike/revolution_rate.h"

namespace rideo {

// The wheel's circumference, which the rider may set within the range.
constexpr int DefaultWheelMm = 2105;
constexpr int MinimumWheelMm = 1000;
constexpr int MaximumWheelMm = 3000;

// The speed of a wheel of `wheelMm` turning at `rpm`.
double wheelSpeedKmh(double rpm, int wheelMm);

// A wheel's rate, up to MaximumSpeedKmh on that wheel; `wheelMm` within the range.
RevolutionRate wheelRevolutionRate(RevolutionFormat format, int wheelMm);
} // namespace rideo
