#pragma once
#include "console/time_types.h"
#include <cstdint>
#include <limits>

// Where the audio device's samples fall on the monotonic clock: sample 0 falls on `anchor`.
// Each block is rendered a little after its samples' time has come, so a tone that starts
// "now" is never missed, and never much later, so the sound keeps a small fixed delay
// behind the picture even when the device's clock drifts from ours.
struct SampleClock {
  int rate = 48000;
  // How long after their time samples are rendered, at least.
  Nanos lead = 2'000'000;
  // How much further behind the samples may fall before the anchor catches up.
  Nanos slack = 6'000'000;
  bool started = false;
  Nanos anchor = 0;
  // The smallest delay seen since the sample `windowStart`.
  Nanos leastDelay = std::numeric_limits<Nanos>::max();
  std::int64_t windowStart = 0;
};

namespace SampleClockRules {
// The device asks, at monotonic `now`, for the block that starts at sample `position`;
// moves the anchor when the block comes too early or, over a second, keeps coming late.
void follow(SampleClock &clock, Nanos now, std::int64_t position);
// How long after its samples' time the block at `position` is rendered at `now`.
Nanos delay(const SampleClock &clock, Nanos now, std::int64_t position);
} // namespace SampleClockRules
