#pragma once
#include "console/backend/tone.h"
#include <cstdint>
#include <span>
#include <vector>

namespace rideo {

// A quarter of full scale: loud enough, and far from clipping after any resampling.
constexpr std::int16_t SquareWaveAmplitude = 8192;

// One tone as it will be played.
struct WaveTone {
  Nanos start = 0;
  Nanos end = 0; // earlier than the tone's full length once silenced
  double hz = 0;
  bool audible = true;
  double startPhase = 0; // in cycles, 0 to below 1
};

// The tones still to be played, in order and not overlapping.
struct WaveTimeline {
  std::vector<WaveTone> tones;
  // Where the last tone added ended and its wave stood then, so that a tone following
  // it at once goes on without a jump even after the last one has been pruned.
  Nanos lastEnd = 0;
  double lastEndPhase = 0;
};

namespace SquareWave {
// The sample on which monotonic time `t` falls when sample 0 falls on `anchor`, rounded
// to the nearest sample: consecutive tones then tile the samples exactly.
std::int64_t sampleAt(Nanos t, Nanos anchor, int rate);
// The monotonic time of sample `sample`, rounded down to the nanosecond.
Nanos timeOf(std::int64_t sample, Nanos anchor, int rate);
// A tone joins the end of the timeline; a tone starting before the last one ends cuts it.
void add(WaveTimeline& timeline, const ScheduledTone& tone);
// Nothing sounds from `at` on.
void cut(WaveTimeline& timeline, Nanos at);
// Forgets the tones that ended before `before`.
void prune(WaveTimeline& timeline, Nanos before);
// Whether no audible tone sounds from `from` to before `to`.
bool silentBetween(const WaveTimeline& timeline, Nanos from, Nanos to);
// Fills `out` with the samples from `firstSample` on, sample 0 falling on `anchor`.
void render(const WaveTimeline& timeline, Nanos anchor, int rate, std::int64_t firstSample,
            std::span<std::int16_t> out);
} // namespace SquareWave
} // namespace rideo
