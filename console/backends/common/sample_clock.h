#pragma once
#include "console/backend/time_types.h"
#include <cstdint>
#include <functional>
#include <limits>
#include <span>

namespace rideo {

struct WaveTimeline;

// Where the audio device's samples fall on the monotonic clock: sample 0 falls on `anchor`.
// A block is rendered a little after the time of its last sample has come, so a tone that
// starts "now" is never missed, and never much later, so the sound keeps a small fixed
// delay behind the picture even when the device's clock drifts from ours.
struct SampleClock {
  int rate = 48000;
  // How long after the time of its last sample a block is rendered, at least.
  Nanos lead = 2'000'000;
  // How much further behind the samples may fall before the anchor catches up.
  Nanos slack = 4'000'000;
  // How long the delay is watched before the anchor catches up: long enough to see past
  // the device's uneven requests.
  Nanos window = 250'000'000;
  // Beyond this the anchor catches up even through a sounding tone. Only a device whose
  // clock is far off (SDL's dummy and disk drivers pace themselves by sleeping) gets here.
  Nanos mostBehind = 100'000'000;
  bool started = false;
  Nanos anchor = 0;
  // The smallest delay seen since the sample `windowStart`.
  Nanos leastDelay = std::numeric_limits<Nanos>::max();
  std::int64_t windowStart = 0;
  // How far the anchor is to move on as soon as that skips nothing audible.
  Nanos catchUp = 0;
};

// Whether nothing audible sounds from `from` to before `to`.
using SilentBetween = std::function<bool(Nanos from, Nanos to)>;

namespace SampleClockRules {
// The device asks, at monotonic `now`, for the `count` samples from `position` on.
// A block asked too early moves the anchor back at once; blocks that keep coming late for
// a while move it on, at a moment when the samples skipped are silent.
void follow(SampleClock& clock, Nanos now, std::int64_t position, std::int64_t count,
            const SilentBetween& silent);
// How long after the time of sample `end` the block that ends there is rendered at `now`.
Nanos delay(const SampleClock& clock, Nanos now, std::int64_t end);
// The device asks, at monotonic `now`, for `out`'s samples from `position` on: the clock
// follows, the samples are rendered, `position` moves past them, and tones over for a
// second are forgotten (kept that long in case the anchor steps back over them).
void renderBlock(SampleClock& clock, WaveTimeline& timeline, std::int64_t& position, Nanos now,
                 std::span<std::int16_t> out);
} // namespace SampleClockRules
} // namespace rideo
