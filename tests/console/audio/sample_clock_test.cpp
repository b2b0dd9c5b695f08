/*
 * Plays an audio device that asks for blocks of 512 samples and checks how SampleClockRules ties
 * sample positions to time. askTime and jitterOf make up the request times, the tests feed them to
 * follow, which may move the anchor kept in SampleClock, and delay then tells how late a block is.
 * Where a block gets both calls, follow comes first, because delay depends on the anchor.
 */
#include "console/audio/sample_clock.h"
#include "console/audio/square_wave.h"
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>

namespace {
constexpr int Rate = 48000;
constexpr std::int64_t Block = 512;
constexpr Nanos Start = 5'000 * NanosPerSecond;
constexpr std::int64_t RideBlocks = 25 * 60 * Rate / Block;

// When a device whose clock runs `ppm` fast asks for block k, give or take its jitter.
Nanos askTime(std::int64_t k, double ppm, Nanos jitter) {
  // A fast device gets to block k sooner, hence the division: at 300 ppm the end of a 1500 second
  // ride is asked for about 0.45 seconds early.
  double seconds = static_cast<double>(k * Block) / Rate / (1 + ppm * 1e-6);
  return Start + static_cast<Nanos>(seconds * 1e9) + jitter;
}

// A jitter that wanders between 0 and `spread`, the same in every run.
Nanos jitterOf(std::int64_t k, Nanos spread) {
  // 7919 leaves 41 when divided by the prime 101, so 101 blocks in a row take each step from 0 to
  // 100 once. Block 1 with a spread of 4,000,000 gives 1,640,000 ns.
  return spread == 0 ? 0 : static_cast<Nanos>((k * 7919) % 101) * spread / 100;
}

TEST(SampleClock, TheFirstBlockIsRenderedItsLeadAfterItsTime) {
  SampleClock clock;
  SampleClockRules::follow(clock, Start, 0);
  EXPECT_EQ(SampleClockRules::delay(clock, Start, 0), clock.lead);
  EXPECT_EQ(clock.anchor, Start - clock.lead);
}

TEST(SampleClock, ADeviceInStepWithOurClockNeverMovesTheAnchor) {
  SampleClock clock;
  SampleClockRules::follow(clock, askTime(0, 0, 0), 0);
  Nanos anchor = clock.anchor;
  for (std::int64_t k = 1; k < RideBlocks; ++k)
    SampleClockRules::follow(clock, askTime(k, 0, jitterOf(k, 3'000'000)), k * Block);
  EXPECT_EQ(clock.anchor, anchor);
}

TEST(SampleClock, BlocksAskedAheadOfTimeMoveTheAnchorBack) {
  SampleClock clock;
  SampleClockRules::follow(clock, Start, 0);
  // The device fills its buffer: four blocks at once.
  for (std::int64_t k = 1; k < 4; ++k) {
    // Each block lies 512 / 48000 s, about 10.7 ms, further on while the time stands still, so the
    // anchor has to go back by as much to hold the delay at the lead.
    SampleClockRules::follow(clock, Start, k * Block);
    EXPECT_EQ(SampleClockRules::delay(clock, Start, k * Block), clock.lead);
  }
}

struct DriftCase {
  double ppm;
  Nanos jitter;
};

std::ostream &operator<<(std::ostream &out, const DriftCase &c) {
  return out << c.ppm << " ppm, jitter " << c.jitter << " ns";
}

class Drift : public ::testing::TestWithParam<DriftCase> {};

TEST_P(Drift, TheSoundStaysALittleBehindThePictureForAWholeRide) {
  auto [ppm, jitter] = GetParam();
  SampleClock clock;
  Nanos least = std::numeric_limits<Nanos>::max();
  Nanos most = 0;
  for (std::int64_t k = 0; k < RideBlocks; ++k) {
    Nanos now = askTime(k, ppm, jitterOf(k, jitter));
    SampleClockRules::follow(clock, now, k * Block);
    Nanos delay = SampleClockRules::delay(clock, now, k * Block);
    least = std::min(least, delay);
    most = std::max(most, delay);
  }
  EXPECT_GE(least, 0);
  // A second's drift at most on top of the lead, the slack and the jitter.
  EXPECT_LE(most, clock.lead + clock.slack + jitter + static_cast<Nanos>(std::abs(ppm) * 1000) +
                      1'000'000);
}

INSTANTIATE_TEST_SUITE_P(Devices, Drift,
                         ::testing::Values(DriftCase{0, 0}, DriftCase{100, 0}, DriftCase{-100, 0},
                                           DriftCase{300, 4'000'000}, DriftCase{-300, 4'000'000}));

TEST(SampleClock, AStalledDeviceCatchesUpWithinASecond) {
  SampleClock clock;
  std::int64_t k = 0;
  for (; k < 100; ++k)
    SampleClockRules::follow(clock, askTime(k, 0, 0), k * Block);
  // Half a second lost, then steady again.
  Nanos lost = NanosPerSecond / 2;
  // k runs on from 100, so the sample positions have no gap while the request times jump.
  for (; k < 400; ++k)
    SampleClockRules::follow(clock, askTime(k, 0, 0) + lost, k * Block);
  EXPECT_LE(SampleClockRules::delay(clock, askTime(k, 0, 0) + lost, k * Block),
            clock.lead + clock.slack);
}
} // namespace
