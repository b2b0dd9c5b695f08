/*
 * Checks the date and time texts, the length of sleeps and what ends them, against a headless
 * backend whose clock is virtual. A test sets the start time, queues keys for chosen moments,
 * sleeps, and then reads how far the virtual clock has moved, so even a wait of 5000 seconds takes
 * no real time.
 */
#include "console/clock.h"
#include "console/console.h"
#include "tests/support/headless_run.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
// One tick is 65536 timer counts in nanoseconds; adding half of TimerHz rounds the division to the
// nearest.
constexpr Nanos tick = (65536 * NanosPerSecond + TimerHz / 2) / TimerHz;

TEST(Clock, SecondsAndToday) {
  HeadlessRun run({1991, 3, 5, 0, 0, 1, 50});
  EXPECT_FLOAT_EQ(Clock::seconds(), 1.5f);
  EXPECT_EQ(Clock::today(), "03-05-1991");
  // The newer run takes over the clock while the first one still exists.
  HeadlessRun late({1991, 3, 5, 23, 59, 59, 99});
  EXPECT_NEAR(Clock::seconds(), 86399.99, 0.01);
}

TEST(Clock, DateTextIsTwoDigitsMonthAndDayAndFourOfTheYear) {
  const struct {
    LocalDateTime time;
    const char* text;
  } cases[] = {
      {{1991, 3, 5}, "03-05-1991"}, {{2026, 12, 24}, "12-24-2026"}, {{999, 1, 31}, "01-31-0999"}};
  for (const auto& c : cases)
    EXPECT_EQ(Clock::dateText(c.time), c.text);
}

TEST(Clock, VirtualTimeCrossesMidnight) {
  HeadlessRun run({1990, 12, 31, 23, 59, 59, 0});
  Clock::sleep(3);
  EXPECT_EQ(Clock::today(), "01-01-1991");
  EXPECT_LT(Clock::seconds(), 3.0f);
}

TEST(ClockSleep, TicksForSeconds) {
  // Sleeps last whole ticks, at about 18.2 a second: 3 seconds are 54.6 ticks, rounded to 55.
  const std::pair<int, std::int64_t> table[] = {{1, 18}, {2, 36}, {3, 55}, {4, 73}, {5, 91}};
  for (auto [seconds, ticks] : table) {
    HeadlessRun run;
    Clock::sleep(seconds);
    // The rounded tick is off by at most half a nanosecond, so 91 ticks stay well within 100.
    EXPECT_NEAR(static_cast<double>(run.backend.now()), static_cast<double>(ticks * tick), 100)
        << seconds;
  }
}

TEST(ClockSleep, KeyEndsItAndStaysInTheBuffer) {
  HeadlessRun run;
  run.backend.at(1.0);
  run.backend.type("\r");
  Clock::sleep(3);
  EXPECT_EQ(run.backend.now(), NanosPerSecond);
  // The Enter that ended the sleep is still buffered and completes this input at once, with empty
  // text.
  EXPECT_EQ(Console::inputText("", false), "");
}

TEST(ClockSleep, ModifierAloneEndsItAndAWaitingKeyDoesNot) {
  HeadlessRun run;
  // This key is waiting before the sleep starts, so the modifier at 2 seconds is what ends it.
  run.backend.type("a");
  run.backend.at(2.0);
  run.backend.pressModifier();
  Clock::sleep(3);
  EXPECT_EQ(run.backend.now(), 2 * NanosPerSecond);
  EXPECT_EQ(Console::pollKey(), "a");
}

TEST(ClockSleep, ZeroAndOutOfRangeWaitForAKey) {
  for (int seconds : {0, -1, 131072}) {
    HeadlessRun run;
    run.backend.at(5000);
    run.backend.type("x");
    Clock::sleep(seconds);
    EXPECT_EQ(run.backend.now(), 5000 * NanosPerSecond) << seconds;
  }
}
} // namespace

TEST(Clock, NowGivesTheLocalTimeWithItsOffsetAndTheMonotonicClock) {
  HeadlessRun run({2026, 12, 24, 18, 30, 5, 20, -150});
  // One second is 18 ticks, about 0.99 s, which takes 5.20 to about 6.19 and so to second 6.
  Clock::sleep(1);
  const LocalDateTime now = Clock::now();
  EXPECT_EQ(now.year, 2026);
  EXPECT_EQ(now.month, 12);
  EXPECT_EQ(now.day, 24);
  EXPECT_EQ(now.hour, 18);
  EXPECT_EQ(now.minute, 30);
  EXPECT_EQ(now.second, 6);
  EXPECT_EQ(now.utcOffsetMinutes, -150);
  EXPECT_EQ(Clock::monotonicNow(), run.backend.now());
  EXPECT_GT(Clock::monotonicNow(), 0);
  HeadlessRun plain;
  EXPECT_EQ(Clock::now().utcOffsetMinutes, 0);
}
