#include "console/backends/common/sample_clock.h"
#include "console/backends/common/square_wave.h"
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>

using namespace rideo;

namespace {
constexpr int Rate = 48000;
constexpr std::int64_t Block = 512;
constexpr Nanos Start = 5'000 * NanosPerSecond;
constexpr std::int64_t RideBlocks = 25 * 60 * Rate / Block;

const SilentBetween alwaysSilent = [](Nanos, Nanos) { return true; };
const SilentBetween neverSilent = [](Nanos, Nanos) { return false; };

// When a device whose clock runs `ppm` fast asks for block k, give or take its jitter.
Nanos askTime(std::int64_t k, double ppm, Nanos jitter = 0) {
  double seconds = static_cast<double>(k * Block) / Rate / (1 + ppm * 1e-6);
  return Start + static_cast<Nanos>(seconds * 1e9) + jitter;
}

// A jitter that wanders between 0 and `spread`, the same in every run.
Nanos jitterOf(std::int64_t k, Nanos spread) {
  return static_cast<Nanos>((k * 7919) % 101) * spread / 100;
}

TEST(SampleClock, TheFirstBlockIsRenderedItsLeadAfterItsLastSamplesTime) {
  SampleClock clock;
  SampleClockRules::follow(clock, Start, 0, Block, alwaysSilent);
  EXPECT_EQ(SampleClockRules::delay(clock, Start, Block), clock.lead);
  // 512 samples are 10.667 ms.
  EXPECT_EQ(clock.anchor, Start - clock.lead - 10'666'666);
}

TEST(SampleClock, ADeviceInStepWithOurClockNeverMovesTheAnchor) {
  SampleClock clock;
  SampleClockRules::follow(clock, askTime(0, 0), 0, Block, alwaysSilent);
  Nanos anchor = clock.anchor;
  for (std::int64_t k = 1; k < RideBlocks; ++k)
    SampleClockRules::follow(clock, askTime(k, 0, jitterOf(k, 3'000'000)), k * Block, Block,
                             alwaysSilent);
  EXPECT_EQ(clock.anchor, anchor);
}

TEST(SampleClock, BlocksAskedAheadOfTimeMoveTheAnchorBackAtOnce) {
  SampleClock clock;
  SampleClockRules::follow(clock, Start, 0, Block, neverSilent);
  // The device fills its buffer: four blocks at once.
  for (std::int64_t k = 1; k < 4; ++k) {
    SampleClockRules::follow(clock, Start, k * Block, Block, neverSilent);
    EXPECT_EQ(SampleClockRules::delay(clock, Start, (k + 1) * Block), clock.lead);
  }
}

struct DriftCase {
  double ppm;
  Nanos jitter;
  bool soundAllTheTime;
};

std::ostream& operator<<(std::ostream& out, const DriftCase& c) {
  return out << c.ppm << " ppm, jitter " << c.jitter << " ns"
             << (c.soundAllTheTime ? ", never silent" : "");
}

class Drift : public ::testing::TestWithParam<DriftCase> {};

TEST_P(Drift, TheSoundStaysALittleBehindThePictureForAWholeRide) {
  auto [ppm, jitter, soundAllTheTime] = GetParam();
  SampleClock clock;
  Nanos least = std::numeric_limits<Nanos>::max();
  Nanos most = 0;
  for (std::int64_t k = 0; k < RideBlocks; ++k) {
    Nanos now = askTime(k, ppm, jitterOf(k, jitter));
    SampleClockRules::follow(clock, now, k * Block, Block,
                             soundAllTheTime ? neverSilent : alwaysSilent);
    Nanos delay = SampleClockRules::delay(clock, now, (k + 1) * Block);
    least = std::min(least, delay);
    most = std::max(most, delay);
  }
  EXPECT_GE(least, 0);
  // On top of the lead and the jitter, the drift of two windows and the slack, or when the
  // sound never pauses the most the samples may fall behind.
  Nanos allowed = soundAllTheTime ? clock.mostBehind : clock.slack;
  auto windowDrift = static_cast<Nanos>(std::abs(ppm) * 1e-6 * static_cast<double>(clock.window));
  EXPECT_LE(most, clock.lead + allowed + jitter + 2 * windowDrift + 1'000'000);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, Drift,
    ::testing::Values(DriftCase{0, 0, false}, DriftCase{100, 0, false}, DriftCase{-100, 0, false},
                      DriftCase{300, 4'000'000, false}, DriftCase{-300, 4'000'000, false},
                      DriftCase{-300, 4'000'000, true}, DriftCase{-15000, 0, false}));

TEST(SampleClock, AStalledDeviceCatchesUpSoon) {
  SampleClock clock;
  std::int64_t k = 0;
  for (; k < 100; ++k)
    SampleClockRules::follow(clock, askTime(k, 0), k * Block, Block, neverSilent);
  // Half a second lost, then steady again: two windows later the delay is small again.
  Nanos lost = NanosPerSecond / 2;
  for (; k < 150; ++k)
    SampleClockRules::follow(clock, askTime(k, 0) + lost, k * Block, Block, neverSilent);
  EXPECT_LE(SampleClockRules::delay(clock, askTime(k, 0) + lost, (k + 1) * Block),
            clock.lead + clock.slack);
}

TEST(SampleClock, CatchingUpWaitsUntilNoToneWouldBeCut) {
  SampleClock clock;
  std::int64_t k = 0;
  for (; k < 10; ++k)
    SampleClockRules::follow(clock, askTime(k, 0), k * Block, Block, neverSilent);
  // The device falls 10 ms behind while a tone sounds until two seconds on.
  Nanos lost = 10'000'000;
  Nanos toneEnd = SquareWave::timeOf(k * Block, clock.anchor, Rate) + 2 * NanosPerSecond;
  SilentBetween afterTheTone = [toneEnd](Nanos from, Nanos) { return from >= toneEnd; };
  Nanos anchor = clock.anchor;
  for (; SquareWave::timeOf(k * Block, clock.anchor, Rate) < toneEnd; ++k) {
    SampleClockRules::follow(clock, askTime(k, 0) + lost, k * Block, Block, afterTheTone);
    ASSERT_EQ(clock.anchor, anchor) << "block " << k;
  }
  SampleClockRules::follow(clock, askTime(k, 0) + lost, k * Block, Block, afterTheTone);
  EXPECT_NE(clock.anchor, anchor);
  EXPECT_NEAR(SampleClockRules::delay(clock, askTime(k, 0) + lost, (k + 1) * Block), clock.lead, 1);
}
} // namespace
