#pragma once
#include "console/backend/tone.h"
#include <cstdint>

using namespace rideo;

// A tone as the speaker service schedules it: the PC's timer divides its clock by a whole
// number, and a tone from 20000 Hz up is a pause.
inline ScheduledTone toneOf(int hz, Nanos start, std::int64_t steps) {
  ScheduledTone tone;
  tone.requestedHz = hz;
  tone.producedHz = static_cast<double>(TimerHz) / static_cast<double>(TimerHz / hz);
  tone.audible = hz < 20000;
  tone.start = start;
  tone.steps = steps;
  return tone;
}
