#pragma once
#include "console/backend/time_types.h"
#include <cstdint>

namespace rideo {

// The PC timer's input clock: tone lengths and frequencies are counted in it.
constexpr std::int64_t TimerHz = 1193180;
// A tone-queue step lasts 2048 timer periods (about 1.7164 ms).
constexpr std::int64_t TimerPeriodsPerStep = 2048;

// When a time in steps, counted from a tone's start, falls on the monotonic clock.
constexpr Nanos stepsToNanos(std::int64_t steps) {
  return (steps * TimerPeriodsPerStep * NanosPerSecond + TimerHz / 2) / TimerHz;
}

// One tone on the speaker's timeline.
struct ScheduledTone {
  int requestedHz = 0;    // as asked for, 37 to 32767
  double producedHz = 0;  // 1193180 / floor(1193180 / requestedHz)
  bool audible = true;    // false for frequencies from 20000 Hz up: a silent pause
  Nanos start = 0;        // monotonic start
  std::int64_t steps = 0; // length in steps
  Nanos end() const { return start + stepsToNanos(steps); }
};

// Where tones are heard. The speaker tells it of every change to its timeline.
class ToneSink {
public:
  virtual ~ToneSink() = default;
  // A tone joins the end of the timeline; it starts at tone.start.
  virtual void scheduleTone(const ScheduledTone& tone) = 0;
  // Everything sounding or waiting is silenced from `at` on.
  virtual void silence(Nanos at) = 0;
  // The sound device may open now. Backends call it after their first frame, so the
  // title never waits for the sound system; the device opens in the background.
  virtual void open() {}
  // Silence at once and let the device go; nothing plays after it.
  virtual void stop() {}
};
} // namespace rideo
