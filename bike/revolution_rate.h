#pragma once
#include "bike/revolution_data.h"
#include "console/backend/time_types.h"
#include <optional>

namespace rideo {

// Revolutions per minute from one sample to the next, the counter and the event time each
// taken as rolled over at most once. Nothing when the event time did not move (no revolution
// since), when the counter did not, or above `maximumRpm` (a counter reset, a garbled sample).
std::optional<double> rpmBetween(RevolutionData previous, RevolutionData current,
                                 RevolutionFormat format, double maximumRpm);

// One sensor's crank or wheel rate as its samples arrive, on the caller's clock.
struct RevolutionRate {
  RevolutionFormat format;
  double maximumRpm = 0;
  std::optional<RevolutionData> latest{};
  Nanos latestSince = 0;    // when the latest sample's values first arrived
  bool latestMoved = false; // they replaced others', so their event is known to be recent
  std::optional<double> rpm{};
  Nanos rpmAt = 0; // when `rpm` was figured
};

// A figure holds this long without a newer one; then the rate is 0, the pedals stopped.
constexpr Nanos RevolutionHoldFor = 3 * NanosPerSecond;

// A crank's rate, up to MaximumCadenceRpm.
RevolutionRate crankRevolutionRate(RevolutionFormat format);

// Takes a sample that arrived at `arrival`; one like the latest brings nothing. A figure needs
// the latest sample to have replaced an earlier one, so that its event is known to be recent
// (the first sample's may be from any time before), and to have first arrived less than half
// the event clock's turn ago (32 s; 16 s at 2048 ticks a second): the clock cannot have turned
// round unseen in between.
void stepRevolutionRate(RevolutionRate& rate, RevolutionData sample, Nanos arrival);

// The latest figure until it is RevolutionHoldFor old, then 0; nothing before the first.
// Whether the sensor still sends at all is the caller's to judge.
std::optional<double> currentRpm(const RevolutionRate& rate, Nanos now);
} // namespace rideo
