#pragma once

namespace rideo {

// One measurement of a ride's pulse: the ride's elapsed seconds when the strap gave a fresh
// beat, and the beats a minute.
struct MeasuredBeat {
  double second = 0;
  int bpm = 0;
};
} // namespace rideo
