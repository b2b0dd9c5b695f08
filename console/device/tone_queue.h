#pragma once
#include "console/backend/tone.h"
#include <vector>

namespace rideo {

// The tones sounding and waiting, back to back on the monotonic clock.
struct ToneQueue {
  std::vector<ScheduledTone> tones;
};

namespace ToneQueueRules {
// Drops the tones that have ended by `now`.
void prune(ToneQueue& queue, Nanos now);
// The first moment from `now` on when a new tone may be queued: at most one tone waits
// and the sounding one has at most one step left.
Nanos readyTime(const ToneQueue& queue, Nanos now);
// Appends a tone of `steps` starting when the last one ends, or at `now`.
const ScheduledTone& append(ToneQueue& queue, int frequencyHz, std::int64_t steps, Nanos now);
// The queue length in steps for a duration in clock ticks; nothing when out of range.
std::int64_t stepsFor(double durationTicks);
} // namespace ToneQueueRules
} // namespace rideo
