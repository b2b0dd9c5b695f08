/*
 * Maps the device's sample positions to monotonic time and renders each requested block with that
 * mapping. renderBlock() lets follow() adjust the anchor first, then renders from it and prunes
 * old tones. The anchor moves back at once when a block comes too early, but forward only after a
 * whole window of late blocks.
 */
#include "console/backends/common/sample_clock.h"
#include "console/backends/common/square_wave.h"
#include <algorithm>

namespace rideo {

namespace {
void restartWindow(SampleClock& clock, std::int64_t position) {
  clock.windowStart = position;
  clock.leastDelay = std::numeric_limits<Nanos>::max();
}

// Moving the anchor by the excess makes the delay at `end` equal `wanted`: 5 ms measured with 2 ms
// wanted moves it 3 ms later.
void setDelay(SampleClock& clock, Nanos now, std::int64_t end, Nanos wanted) {
  clock.anchor += SampleClockRules::delay(clock, now, end) - wanted;
  clock.catchUp = 0;
  restartWindow(clock, end);
}
} // namespace

namespace SampleClockRules {
Nanos delay(const SampleClock& clock, Nanos now, std::int64_t end) {
  return now - SquareWave::timeOf(end, clock.anchor, clock.rate);
}

void follow(SampleClock& clock, Nanos now, std::int64_t position, std::int64_t count,
            const SilentBetween& silent) {
  std::int64_t end = position + count;
  if (!clock.started) {
    clock.started = true;
    // Only a starting value: setDelay() shifts it so that the first block ends `lead` before
    // `now`.
    clock.anchor = now;
    setDelay(clock, now, end, clock.lead);
    return;
  }
  Nanos late = delay(clock, now, end);
  if (late < 0) {
    // The device runs ahead of our clock: tones starting now would lose their beginning.
    setDelay(clock, now, end, clock.lead);
    return;
  }
  clock.leastDelay = std::min(clock.leastDelay, late);
  if (end - clock.windowStart >= SquareWave::sampleAt(clock.window, 0, clock.rate)) {
    // Using the window's smallest delay keeps a single late request from counting. With the
    // default lead of 2 ms and slack of 4 ms, a least delay of 9 ms asks for 7 ms of catch-up, and
    // one of 6 ms for none.
    clock.catchUp = clock.leastDelay > clock.lead + clock.slack ? clock.leastDelay - clock.lead : 0;
    restartWindow(clock, end);
  }
  // Capped by this block's own delay, so moving on never leaves less than `lead`.
  Nanos step = std::min(clock.catchUp, late - clock.lead);
  if (step <= 0)
    return;
  // The samples of this block move on by `step`: what the last block left unplayed is lost.
  Nanos from = SquareWave::timeOf(position, clock.anchor, clock.rate);
  // When neither condition holds, catchUp stays set and a later block can still make the move.
  if (step > clock.mostBehind || silent(from, from + step)) {
    clock.anchor += step;
    clock.catchUp = 0;
    restartWindow(clock, end);
  }
}

void renderBlock(SampleClock& clock, WaveTimeline& timeline, std::int64_t& position, Nanos now,
                 std::span<std::int16_t> out) {
  constexpr Nanos KeepPlayed = NanosPerSecond;
  const auto count = static_cast<std::int64_t>(out.size());
  follow(clock, now, position, count, [&timeline](Nanos from, Nanos to) {
    return SquareWave::silentBetween(timeline, from, to);
  });
  SquareWave::render(timeline, clock.anchor, clock.rate, position, out);
  position += count;
  SquareWave::prune(timeline, SquareWave::timeOf(position, clock.anchor, clock.rate) - KeepPlayed);
}
} // namespace SampleClockRules
} // namespace rideo
