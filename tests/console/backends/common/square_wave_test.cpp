/*
 * Turns timelines of tones into 16-bit samples and checks them by counting runs, edges and single
 * values. Most tests build a timeline with backToBack, render a window of it with the anchor at
 * time 0, and reduce the samples to run lengths that can be compared with exact arithmetic. The
 * rest work on the timeline itself: cutting, pruning, asking for silence, and turning a time into
 * a sample number. Tones of 32767 Hz serve as pauses throughout, because they render as zeros.
 */
#include "console/backends/common/square_wave.h"
#include "tests/support/scheduled_tone.h"
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using namespace rideo;

namespace {
constexpr int Rate = 48000;

// Tones back to back from time 0, as the speaker schedules them.
WaveTimeline backToBack(const std::vector<std::pair<int, std::int64_t>>& tones) {
  WaveTimeline timeline;
  Nanos start = 0;
  for (auto [hz, steps] : tones) {
    ScheduledTone tone = toneOf(hz, start, steps);
    SquareWave::add(timeline, tone);
    // The next tone starts at this one's own end, so rounding of times to nanoseconds can open no
    // gap and make no overlap.
    start = tone.end();
  }
  return timeline;
}

std::vector<std::int16_t> rendered(const WaveTimeline& timeline, std::int64_t count,
                                   int rate = Rate, std::int64_t first = 0) {
  // Filled with 1 and not 0, so that a silent sample which render fails to write counts as sound
  // and breaks the expected runs.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count), 1);
  SquareWave::render(timeline, 0, rate, first, samples);
  return samples;
}

// Lengths of the runs of sounding (non-zero) and silent samples, in order.
std::vector<std::int64_t> soundAndSilenceRuns(const std::vector<std::int16_t>& samples) {
  std::vector<std::int64_t> runs;
  // The first run is taken to be sound, so even indexes are sound and odd ones silence. Samples
  // that begin silent give a first run of 0, and {5, -5, 0, 0, 5} gives 2, 2, 1.
  bool sounding = true;
  std::int64_t run = 0;
  for (std::int16_t s : samples) {
    if ((s != 0) != sounding) {
      runs.push_back(run);
      sounding = !sounding;
      run = 0;
    }
    ++run;
  }
  runs.push_back(run);
  return runs;
}

// Where the k-th boundary of equal tones of `steps` falls, from the exact timer arithmetic.
std::int64_t exactBoundary(std::int64_t k, std::int64_t steps, int rate) {
  std::int64_t num = k * steps * TimerPeriodsPerStep * rate;
  // Adding half a TimerHz before the division rounds to the nearest sample, in integers alone: a
  // boundary at 2.5 samples goes to 3. Each boundary is worked out from k and not from the rounded
  // one before, so errors do not add up over the tones.
  return (2 * num + TimerHz) / (2 * TimerHz);
}

struct LengthCase {
  std::int64_t steps;
  int rate;
};

std::ostream& operator<<(std::ostream& out, const LengthCase& c) {
  return out << c.steps << " steps at " << c.rate << " Hz";
}

class ToneLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ToneLengths, SoundingAndSilentTonesTileTheSamplesExactly) {
  auto [steps, rate] = GetParam();
  // Sounding and silent tones alternate, so each of the five is a run of its own. The 50 samples
  // asked for beyond the last boundary are the sixth.
  WaveTimeline timeline =
      backToBack({{1000, steps}, {32767, steps}, {700, steps}, {32767, steps}, {1000, steps}});
  auto runs = soundAndSilenceRuns(rendered(timeline, exactBoundary(5, steps, rate) + 50, rate));
  ASSERT_EQ(runs.size(), 6u);
  for (std::int64_t k = 0; k < 5; ++k)
    EXPECT_EQ(runs[k], exactBoundary(k + 1, steps, rate) - exactBoundary(k, steps, rate))
        << "tone " << k;
  EXPECT_EQ(runs[5], 50);
}

INSTANTIATE_TEST_SUITE_P(Steps, ToneLengths,
                         ::testing::Values(LengthCase{33, 48000}, LengthCase{330, 48000},
                                           LengthCase{10, 48000}, LengthCase{1, 48000},
                                           LengthCase{33, 44100}, LengthCase{4095, 48000}));

TEST(SquareWave, OneTickToneLastsItsThirtyThreeStepsToTheSample) {
  // 33 steps are 56.643 ms: 2718.85 samples at 48 kHz.
  WaveTimeline timeline = backToBack({{1000, 33}});
  auto runs = soundAndSilenceRuns(rendered(timeline, 3000));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], 2719);
}

TEST(SquareWave, BackToBackSoundingTonesLeaveNoSilentSampleBetweenThem) {
  std::vector<std::pair<int, std::int64_t>> tones;
  // Lengths of 7 to 46 steps put the joins at many different fractions of a sample. One zero at
  // any join would split the first run and raise the count above two.
  for (int i = 0; i < 40; ++i)
    tones.push_back({i % 2 == 0 ? 1000 : 523, 7 + i});
  WaveTimeline timeline = backToBack(tones);
  std::int64_t total = SquareWave::sampleAt(timeline.lastEnd, 0, Rate);
  auto runs = soundAndSilenceRuns(rendered(timeline, total + 10));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], total);
}

struct FrequencyCase {
  int requestedHz;
  double producedHz;
};

std::ostream& operator<<(std::ostream& out, const FrequencyCase& c) {
  return out << c.requestedHz << " Hz";
}

class Frequencies : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(Frequencies, RisingEdgesComeAtTheProducedFrequency) {
  auto [requestedHz, producedHz] = GetParam();
  // About two seconds.
  WaveTimeline timeline = backToBack({{requestedHz, 1165}});
  auto samples = rendered(timeline, 2 * Rate);
  // Only a step straight from negative to positive counts as an edge, so the start of the tone and
  // the silence after its end add none.
  std::vector<std::int64_t> rising;
  for (std::size_t i = 1; i < samples.size(); ++i)
    if (samples[i - 1] < 0 && samples[i] > 0)
      rising.push_back(static_cast<std::int64_t>(i));
  ASSERT_GE(rising.size(), 10u);
  // n edges enclose n - 1 periods. Edges at samples 10, 58 and 106 give 2 * 48000 / 96 = 1000 Hz.
  double measured = static_cast<double>(rising.size() - 1) * Rate /
                    static_cast<double>(rising.back() - rising.front());
  // Edges fall on whole samples. Over two seconds an error of one sample shifts the result by
  // about producedHz / (2 * Rate), so the second term allows for two samples, besides the fixed
  // 0.05 Hz.
  EXPECT_NEAR(measured, producedHz, 0.05 + producedHz / Rate);
  for (std::int16_t s : samples)
    ASSERT_TRUE(s == SquareWaveAmplitude || s == -SquareWaveAmplitude || s == 0);
}

// The produced frequency comes from a whole divisor with the fraction dropped: 1193180 / 440 is
// 2711.77, so 2711 is used and 440.13 Hz sounds. At 5000 Hz the divisor 238 gives 5013.4 Hz.
INSTANTIATE_TEST_SUITE_P(Hz, Frequencies,
                         ::testing::Values(FrequencyCase{1000, 1193180.0 / 1193},
                                           FrequencyCase{440, 1193180.0 / 2711},
                                           FrequencyCase{37, 1193180.0 / 32248},
                                           FrequencyCase{5000, 1193180.0 / 238}));

TEST(SquareWave, HalfPeriodsStayEvenAcrossAJoinBetweenTones) {
  // 1000.15 Hz: half periods of 24 samples, 23 or 25 where an edge falls between samples.
  WaveTimeline timeline = backToBack({{1000, 21}, {1000, 23}, {1000, 29}});
  auto samples = rendered(timeline, SquareWave::sampleAt(timeline.lastEnd, 0, Rate));
  // The run still open when the samples end is left out, since the end of the last tone may cut a
  // half period short.
  std::vector<std::int64_t> runs;
  std::int64_t run = 1;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i] != samples[i - 1]) {
      runs.push_back(run);
      // The sample that changed belongs to the new run and is counted by the increment below.
      run = 0;
    }
    ++run;
  }
  ASSERT_GT(runs.size(), 8u);
  for (std::size_t i = 0; i < runs.size(); ++i)
    EXPECT_TRUE(runs[i] >= 23 && runs[i] <= 25) << "run " << i << " is " << runs[i];
}

TEST(SquareWave, AnyWindowRendersTheSameSamples) {
  WaveTimeline timeline = backToBack({{1000, 33}, {32767, 10}, {440, 66}, {2000, 5}});
  std::int64_t total = SquareWave::sampleAt(timeline.lastEnd, 0, Rate) + 100;
  auto whole = rendered(timeline, total);
  // A block of 37 moves its borders through the wave at odd places, and a block of 1 makes each
  // sample depend on its number alone, with nothing carried over from the call before. The last
  // block is shortened to what is left.
  for (std::int64_t block : {512, 37, 1}) {
    std::vector<std::int16_t> pieces;
    for (std::int64_t first = 0; first < total; first += block) {
      auto part = rendered(timeline, std::min(block, total - first), Rate, first);
      pieces.insert(pieces.end(), part.begin(), part.end());
    }
    EXPECT_EQ(pieces, whole) << "blocks of " << block;
  }
}

TEST(SquareWave, SamplesBeforeAndAfterTheTimelineAreSilent) {
  WaveTimeline timeline;
  SquareWave::add(timeline, toneOf(1000, 10 * NanosPerSecond, 33));
  // Sample -500 lies before the anchor, so negative sample numbers must render too. The second
  // window starts at 11 s, well after the tone that begins at 10 s has ended.
  for (std::int16_t s : rendered(timeline, 1000, Rate, -500))
    ASSERT_EQ(s, 0);
  for (std::int16_t s : rendered(timeline, 1000, Rate, 11 * Rate))
    ASSERT_EQ(s, 0);
}

TEST(SquareWave, SilenceCutsTheSoundingToneAndDropsTheWaitingOnes) {
  WaveTimeline timeline = backToBack({{1000, 330}, {500, 330}});
  // 100 ms are 4800 samples. The second tone would begin after about 566 ms, inside the two
  // seconds rendered, so a tone left waiting would show as further runs.
  Nanos at = 100'000'000;
  SquareWave::cut(timeline, at);
  auto runs = soundAndSilenceRuns(rendered(timeline, 2 * Rate));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], 4800);
}

TEST(SquareWave, ATonePlaysAgainAfterASilence) {
  WaveTimeline timeline = backToBack({{1000, 330}});
  SquareWave::cut(timeline, 100'000'000);
  SquareWave::add(timeline, toneOf(500, 200'000'000, 33));
  auto runs = soundAndSilenceRuns(rendered(timeline, Rate));
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0], 4800);
  EXPECT_EQ(runs[1], 4800);
  // The new tone starts at 200 ms, which is sample 9600, and its length is the rounded end less
  // that start.
  EXPECT_EQ(runs[2], SquareWave::sampleAt(200'000'000 + stepsToNanos(33), 0, Rate) - 9600);
}

TEST(SquareWave, SilenceBeforeAToneStartsDropsItWhole) {
  WaveTimeline timeline;
  SquareWave::add(timeline, toneOf(1000, 500'000'000, 33));
  SquareWave::cut(timeline, 100'000'000);
  // The list itself must be empty: a tone cut down to no length would render the same but stay in
  // the timeline.
  EXPECT_TRUE(timeline.tones.empty());
}

TEST(SquareWave, PruningKeepsALongRideSmallAndTheWaveUnbroken) {
  WaveTimeline pruned;
  WaveTimeline kept;
  Nanos start = 0;
  for (int i = 0; i < 3500; ++i) {
    ScheduledTone tone = toneOf(i % 3 == 0 ? 32767 : 1000, start, 33);
    SquareWave::add(pruned, tone);
    SquareWave::add(kept, tone);
    start = tone.end();
    SquareWave::prune(pruned, start - NanosPerSecond);
  }
  // A tone of 33 steps lasts about 56.6 ms, so the second that is kept holds about 18 of them; 25
  // leaves some room.
  EXPECT_LE(pruned.tones.size(), 25u);
  // The window starts half a second before the end, inside what pruning keeps. Equal samples there
  // show that dropping old tones does not shift the phase of later ones.
  std::int64_t first = SquareWave::sampleAt(start, 0, Rate) - Rate / 2;
  EXPECT_EQ(rendered(pruned, Rate, Rate, first), rendered(kept, Rate, Rate, first));
}

TEST(SquareWave, OnlyAudibleTonesBreakTheSilence) {
  // 1000 Hz from 0, a silent pause, then 500 Hz.
  WaveTimeline timeline = backToBack({{1000, 33}, {32767, 33}, {500, 33}});
  Nanos tick = stepsToNanos(33);
  struct Case {
    Nanos from;
    Nanos to;
    bool silent;
  };
  // The end of the range is exclusive: up to 0 is silent although a tone starts at 0, and up to 1
  // is not. Likewise the pause from tick to 2 * tick is silent, but one nanosecond more reaches
  // the 500 Hz tone.
  for (Case c : {Case{-100, 0, true}, Case{-100, 1, false}, Case{tick - 1, tick, false},
                 Case{tick, 2 * tick, true}, Case{tick + 5, 2 * tick + 1, false},
                 Case{3 * tick, 4 * tick, true}})
    EXPECT_EQ(SquareWave::silentBetween(timeline, c.from, c.to), c.silent)
        << c.from << " to " << c.to;
}

TEST(SquareWave, SampleOfATimeRoundsToTheNearestSampleOnEitherSideOfTheAnchor) {
  struct Case {
    Nanos t;
    Nanos anchor;
    std::int64_t sample;
  };
  // 4e15 ns times 48000 is about 1.9e20, more than 64 bits hold, so the conversion cannot simply
  // multiply the time by the rate. Near zero, half a sample is 10416.67 ns, hence the cases on
  // both sides of it.
  Nanos big = 4'000'000 * NanosPerSecond; // weeks of uptime
  for (Case c : {Case{0, 0, 0}, Case{10'416, 0, 0}, Case{10'417, 0, 1}, Case{20'833, 0, 1},
                 Case{-10'416, 0, 0}, Case{-10'417, 0, -1}, Case{NanosPerSecond, 0, 48000},
                 Case{big + NanosPerSecond / 2, big, 24000}, Case{big, 0, 4'000'000LL * 48000}})
    EXPECT_EQ(SquareWave::sampleAt(c.t, c.anchor, Rate), c.sample) << c.t << " - " << c.anchor;
}
} // namespace
