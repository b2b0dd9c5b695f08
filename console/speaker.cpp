/*
 * Keeps the speaker's timeline in the shared device state and passes each new tone, with its place
 * on that timeline, to the backend's speaker. tone() waits for room and beep() for the last tone's
 * end, both pumping the devices meanwhile, and then both go through queue(). A duration of zero
 * and stop() clear the timeline and silence the speaker together.
 */
#include "console/speaker.h"
#include "console/device/device_state.h"
#include "console/devices.h"
#include "console/fatal.h"
#include <cmath>

namespace rideo {

namespace {
constexpr int BeepHz = 800;
constexpr float BeepTicks = 3;

void silenceNow(DeviceState& state) {
  const Nanos now = state.backend->monotonicNow();
  state.tones.tones.clear();
  state.backend->speaker().silence(now);
}

// Waits, watching the keyboard for a break request, until `ready` has come.
void waitUntil(DeviceState& state, Nanos ready) {
  while (state.backend->monotonicNow() < ready)
    Devices::pump(ready);
}

void queue(DeviceState& state, int frequencyHz, std::int64_t steps) {
  const Nanos now = state.backend->monotonicNow();
  ToneQueueRules::prune(state.tones, now);
  const ScheduledTone& tone = ToneQueueRules::append(state.tones, frequencyHz, steps, now);
  state.backend->speaker().scheduleTone(tone);
}
} // namespace

namespace Speaker {
void tone(int frequencyHz, float durationTicks, Where where) {
  // Written as a negated comparison so that NaN fails too. The limit applies after rounding:
  // 65535.4 passes, 65535.5 rounds to 65536 and fails.
  if (!(durationTicks >= 0) || std::nearbyint(durationTicks) > 65535)
    fail("Illegal function call", where);
  DeviceState& state = Devices::state();
  if (durationTicks == 0) {
    silenceNow(state);
    return;
  }
  const std::int64_t steps = ToneQueueRules::stepsFor(durationTicks);
  if (steps == 0)
    return;
  for (;;) {
    const Nanos now = state.backend->monotonicNow();
    ToneQueueRules::prune(state.tones, now);
    const Nanos ready = ToneQueueRules::readyTime(state.tones, now);
    if (ready <= now)
      break;
    waitUntil(state, ready);
  }
  // The frequency matters only for a tone that will sound: a silencing call, or one of no steps,
  // has returned before this check.
  if (frequencyHz < 37 || frequencyHz > 32767)
    fail("Illegal function call", where);
  queue(state, frequencyHz, steps);
}

void beep() {
  DeviceState& state = Devices::state();
  if (!state.tones.tones.empty())
    waitUntil(state, state.tones.tones.back().end());
  queue(state, BeepHz, ToneQueueRules::stepsFor(BeepTicks));
}

void stop() {
  DeviceState& state = Devices::state();
  if (state.backend)
    silenceNow(state);
}
} // namespace Speaker
} // namespace rideo
