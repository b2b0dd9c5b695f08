#pragma once
#include "console/where.h"

namespace rideo {

namespace Speaker {
// Queues a tone of `durationTicks` clock ticks (1/18.2 s) behind the one sounding;
// waits while the queue is full. Duration 0 silences at once.
void tone(int frequencyHz, float durationTicks, Where where = Where::current());
// A short signal once any tone still sounding has ended.
void beep();
// Silences the speaker and forgets the timeline (the program's end).
void stop();
} // namespace Speaker
} // namespace rideo
