/*
 * Keeps a timeline of tones in order and turns it into square wave samples. add() cuts whatever
 * overlaps the new tone and carries the phase on when it starts exactly at the last end; render()
 * then reads the list block by block. Both ends of a tone go through sampleAt(), so adjoining
 * tones share a boundary sample number, with neither gap nor overlap.
 */
#include "console/backends/common/square_wave.h"
#include <algorithm>
#include <cmath>

namespace rideo {

namespace {
// Integer division truncates toward zero, but times before the anchor must round down: -1 / 2
// would give 0, and here gives -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

double fraction(double cycles) {
  return cycles - std::floor(cycles);
}

double phaseAt(const WaveTone& tone, Nanos t) {
  return fraction(tone.startPhase + tone.hz * static_cast<double>(t - tone.start) / 1e9);
}
} // namespace

namespace SquareWave {
std::int64_t sampleAt(Nanos t, Nanos anchor, int rate) {
  // Whole seconds apart from the rest so that long clocks cannot overflow.
  Nanos d = t - anchor;
  std::int64_t seconds = floorDiv(d, NanosPerSecond);
  std::int64_t rest = d - seconds * NanosPerSecond;
  // Adding half the divisor rounds to the nearest sample: at 48000 samples a second, 10,000 ns is
  // 0.48 of a sample and gives 0, while 11,000 ns is 0.528 and gives 1.
  return seconds * rate + floorDiv(rest * rate + NanosPerSecond / 2, NanosPerSecond);
}

Nanos timeOf(std::int64_t sample, Nanos anchor, int rate) {
  std::int64_t seconds = floorDiv(sample, rate);
  std::int64_t rest = sample - seconds * rate;
  return anchor + seconds * NanosPerSecond + floorDiv(rest * NanosPerSecond, rate);
}

void add(WaveTimeline& timeline, const ScheduledTone& tone) {
  Nanos end = tone.end();
  // The cut also moves lastEnd back to the new tone's start, so the check below joins the two
  // waves without a jump.
  if (!timeline.tones.empty() && timeline.tones.back().end > tone.start)
    cut(timeline, tone.start);
  WaveTone wave{tone.start, end, tone.producedHz, tone.audible, 0};
  if (tone.start == timeline.lastEnd)
    wave.startPhase = timeline.lastEndPhase;
  // A tone of zero length is not listed, yet it still updates lastEnd and lastEndPhase.
  if (end > tone.start)
    timeline.tones.push_back(wave);
  timeline.lastEnd = end;
  timeline.lastEndPhase = phaseAt(wave, end);
}

void cut(WaveTimeline& timeline, Nanos at) {
  auto& tones = timeline.tones;
  tones.erase(std::remove_if(tones.begin(), tones.end(),
                             [at](const WaveTone& tone) { return tone.start >= at; }),
              tones.end());
  // Tones are ordered and do not overlap, so only the last one left can reach past `at`.
  if (!tones.empty() && tones.back().end > at)
    tones.back().end = at;
  if (timeline.lastEnd > at) {
    timeline.lastEnd = at;
    timeline.lastEndPhase = tones.empty() ? 0 : phaseAt(tones.back(), at);
  }
}

void prune(WaveTimeline& timeline, Nanos before) {
  auto& tones = timeline.tones;
  // Ends rise along the list, so everything before the first tone kept is over. lastEnd and its
  // phase are left alone for the next add().
  auto firstKept = std::find_if(tones.begin(), tones.end(),
                                [before](const WaveTone& tone) { return tone.end >= before; });
  tones.erase(tones.begin(), firstKept);
}

bool silentBetween(const WaveTimeline& timeline, Nanos from, Nanos to) {
  return std::none_of(timeline.tones.begin(), timeline.tones.end(), [&](const WaveTone& tone) {
    // A tone that ends exactly at `from` or starts exactly at `to` does not count.
    return tone.audible && tone.start < to && tone.end > from;
  });
}

void render(const WaveTimeline& timeline, Nanos anchor, int rate, std::int64_t firstSample,
            std::span<std::int16_t> out) {
  std::fill(out.begin(), out.end(), std::int16_t{0});
  std::int64_t windowEnd = firstSample + static_cast<std::int64_t>(out.size());
  for (const WaveTone& tone : timeline.tones) {
    std::int64_t toneFirst = sampleAt(tone.start, anchor, rate);
    std::int64_t toneEnd = sampleAt(tone.end, anchor, rate);
    // Later tones start no earlier, so none of them can reach this block.
    if (toneFirst >= windowEnd)
      break;
    if (!tone.audible)
      continue;
    double cyclesPerSample = tone.hz / rate;
    for (std::int64_t i = std::max(toneFirst, firstSample); i < std::min(toneEnd, windowEnd); ++i) {
      // Counted from the tone's own first sample and not from the block's, so a tone spread over
      // several blocks goes on smoothly. At 1000 Hz and 48000 samples a second, a cycle takes 48
      // samples, half high and half low.
      double phase =
          fraction(tone.startPhase + cyclesPerSample * static_cast<double>(i - toneFirst));
      out[static_cast<std::size_t>(i - firstSample)] =
          phase < 0.5 ? SquareWaveAmplitude : static_cast<std::int16_t>(-SquareWaveAmplitude);
    }
  }
}
} // namespace SquareWave
} // namespace rideo
