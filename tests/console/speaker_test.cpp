/*
 * Drives Speaker::tone on a headless backend with a simulated clock, checking when tones start,
 * how many steps they last and when the call returns. Each Speaker test creates its HeadlessRun
 * before the first tone and reads the results from run.backend. One tone can wait behind the
 * sounding one, so a first call returns at time 0 and a second holds the program until the first
 * is nearly over.
 */
#include "console/device/tone_queue.h"
#include "console/fatal.h"
#include "console/speaker.h"
#include "tests/support/headless_run.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
constexpr Nanos step = stepsToNanos(1);

TEST(ToneLength, TicksBecomeSteps) {
  // At about 33 steps a tick, 3000 ticks would be some 99000 steps, so the count stops at 65535.
  const std::pair<double, std::int64_t> table[] = {{1, 33},   {10, 330}, {0.3, 10},    {0.01, 0},
                                                   {0.02, 0}, {0.03, 1}, {3000, 65535}};
  for (auto [ticks, steps] : table)
    EXPECT_EQ(ToneQueueRules::stepsFor(ticks), steps) << ticks;
}

TEST(Speaker, SecondToneReturnsWhenTheFirstIsWithinAStepOfItsEnd) {
  HeadlessRun run;
  Speaker::tone(1000, 10);
  EXPECT_EQ(run.backend.now(), 0);
  Speaker::tone(500, 10);
  const Nanos firstEnd = stepsToNanos(330);
  EXPECT_EQ(run.backend.now(), firstEnd - step);
  ASSERT_EQ(run.backend.tones().size(), 2u);
  EXPECT_EQ(run.backend.tones()[1].start, firstEnd);
  EXPECT_EQ(run.backend.tones()[1].steps, 330);
  // The pitch comes from a whole divisor: 1193180 / 1000 is 1193.18, taken as 1193, which gives
  // about 1000.15 Hz.
  EXPECT_NEAR(run.backend.tones()[0].producedHz, 1193180.0 / 1193, 1e-9);
}

TEST(Speaker, RunOfTonesPlaysBackToBack) {
  HeadlessRun run;
  for (int i = 0; i < 5; ++i)
    Speaker::tone(1500 + i * 4, 0.3f);
  const auto& tones = run.backend.tones();
  for (std::size_t i = 1; i < tones.size(); ++i)
    EXPECT_EQ(tones[i].start, tones[i - 1].end());
}

TEST(Speaker, TinyDurationDoesNothing) {
  HeadlessRun run;
  Speaker::tone(1000, 10);
  // 0.01 ticks come to 0 steps but are not a zero duration, so the sounding tone is not silenced.
  Speaker::tone(32767, 0.01f);
  EXPECT_EQ(run.backend.tones().size(), 1u);
  EXPECT_EQ(run.backend.now(), 0);
}

TEST(Speaker, SilentPauseTakesItsTime) {
  HeadlessRun run;
  Speaker::tone(32767, 1);
  Speaker::tone(1000, 1);
  ASSERT_EQ(run.backend.tones().size(), 2u);
  EXPECT_FALSE(run.backend.tones()[0].audible);
  EXPECT_EQ(run.backend.tones()[1].start, stepsToNanos(33));
}

TEST(Speaker, ZeroDurationSilencesAtOnceAndDropsTheWaitingTone) {
  HeadlessRun run;
  Speaker::tone(1000, 10);
  Speaker::tone(500, 10);
  const Nanos now = run.backend.now();
  Speaker::tone(20, 0); // frequency not looked at
  ASSERT_EQ(run.backend.silences().size(), 1u);
  EXPECT_EQ(run.backend.silences()[0], now);
  Speaker::tone(800, 1); // nothing waits any more: starts at once
  EXPECT_EQ(run.backend.tones().back().start, now);
}

TEST(Speaker, BadArgumentsAreIllegal) {
  const std::pair<int, float> table[] = {{20, 1}, {32768, 1}, {1000, -1}, {1000, 65536}};
  for (auto [hz, ticks] : table) {
    HeadlessRun run;
    EXPECT_THROW(Speaker::tone(hz, ticks), FatalError) << hz << " " << ticks;
  }
}

TEST(Speaker, BreakWhileWaitingEndsTheProgram) {
  HeadlessRun run;
  run.backend.at(0.1);
  run.backend.pressBreak();
  Speaker::tone(1000, 10);
  // The first call returned at time 0, so the break set for 0.1 arrives during this call's wait.
  EXPECT_THROW(Speaker::tone(1000, 10), BreakRequest);
}
} // namespace
