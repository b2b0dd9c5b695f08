/*
 * Ties a device's running sample count to the monotonic clock by moving the anchor. A block that
 * comes too early moves it at once, while lateness must last a whole window. No lock is taken
 * here, so the caller guards the clock.
 */
#include "console/audio/sample_clock.h"
#include "console/audio/square_wave.h"

namespace {
void restartWindow(SampleClock &clock, std::int64_t position) {
  clock.windowStart = position;
  clock.leastDelay = std::numeric_limits<Nanos>::max();
}

void setDelay(SampleClock &clock, Nanos now, std::int64_t position, Nanos wanted) {
  // Moving the anchor later shortens the delay by as much: at a delay of -1 ms with 2 ms wanted,
  // it moves 3 ms earlier.
  clock.anchor += SampleClockRules::delay(clock, now, position) - wanted;
}
} // namespace

namespace SampleClockRules {
Nanos delay(const SampleClock &clock, Nanos now, std::int64_t position) {
  return now - SquareWave::timeOf(position, clock.anchor, clock.rate);
}

void follow(SampleClock &clock, Nanos now, std::int64_t position) {
  if (!clock.started) {
    clock.started = true;
    clock.anchor = now;
    setDelay(clock, now, position, clock.lead);
    restartWindow(clock, position);
    return;
  }
  Nanos late = delay(clock, now, position);
  if (late < 0) {
    // The device runs ahead of our clock: tones starting now would lose their beginning.
    setDelay(clock, now, position, clock.lead);
    restartWindow(clock, position);
    return;
  }
  if (late < clock.leastDelay)
    clock.leastDelay = late;
  if (position - clock.windowStart < clock.rate)
    return;
  // The least delay decides, so one late block among prompt ones moves nothing. With the default
  // lead and slack, 9 ms moves the anchor 7 ms later, and 8 ms leaves it.
  if (clock.leastDelay > clock.lead + clock.slack)
    clock.anchor += clock.leastDelay - clock.lead;
  restartWindow(clock, position);
}
} // namespace SampleClockRules
