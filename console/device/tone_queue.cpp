/*
 * Schedules tones one after another: readyTime tells when the next may be queued, append fixes its
 * start, and prune removes those that have ended.
 */
#include "console/device/tone_queue.h"
#include <algorithm>
#include <cmath>

namespace rideo {

namespace ToneQueueRules {
void prune(ToneQueue& queue, Nanos now) {
  std::erase_if(queue.tones, [now](const ScheduledTone& t) { return t.end() <= now; });
}

Nanos readyTime(const ToneQueue& queue, Nanos now) {
  if (queue.tones.empty())
    return now;
  // A tone is queued once the one before it is within a step of its end.
  return std::max(now, queue.tones.back().end() - stepsToNanos(1));
}

// The frequency is a divisor, so it must not be 0. The returned reference points into the vector,
// and a later append or prune can invalidate it.
const ScheduledTone& append(ToneQueue& queue, int frequencyHz, std::int64_t steps, Nanos now) {
  ScheduledTone tone;
  tone.requestedHz = frequencyHz;
  tone.producedHz = static_cast<double>(TimerHz) / static_cast<double>(TimerHz / frequencyHz);
  tone.audible = tone.producedHz < 20000;
  tone.start = queue.tones.empty() ? now : std::max(now, queue.tones.back().end());
  tone.steps = steps;
  queue.tones.push_back(tone);
  return queue.tones.back();
}

std::int64_t stepsFor(double durationTicks) {
  // 18.2 ticks give 400.4, rounded to 400, and half as much again makes 600. The last cap matters
  // from a u of 43691 on, where the sum passes 65535.
  const auto u = std::min<std::int64_t>(std::llround(durationTicks * 22), 65535);
  if (u <= 0)
    return 0;
  return std::min<std::int64_t>(u + u / 2, 65535);
}
} // namespace ToneQueueRules
} // namespace rideo
