/*
 * Checks that paceWait lasts its interval, or ends early at a key and returns it. The headless
 * clock moves only as far as the wait does, so elapsed time can be compared exactly.
 */
#include "console/clock.h"
#include "tests/support/headless_run.h"
#include "workout/pacing.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
constexpr Nanos Millis = 1'000'000;
}

TEST(PaceWait, LastsItsIntervalWithoutAKey) {
  HeadlessRun run;
  EXPECT_EQ(paceWait(0.5f), std::nullopt);
  EXPECT_EQ(run.backend.now(), 500 * Millis);
}

TEST(PaceWait, EndsAtTheKeyAndTakesIt) {
  HeadlessRun run;
  run.backend.at(0.2);
  run.backend.type("a");
  run.backend.type("b");
  EXPECT_EQ(paceWait(0.5f), Keys::character('a'));
  EXPECT_EQ(run.backend.now(), 200 * Millis);
  EXPECT_EQ(paceWait(0.5f), Keys::character('b')); // already waiting: at once
  EXPECT_EQ(run.backend.now(), 200 * Millis);
  EXPECT_EQ(paceWait(0.5f), std::nullopt);
  // The third wait runs its full half second from its own start: 200 + 500 ms.
  EXPECT_EQ(run.backend.now(), 700 * Millis);
}

TEST(PaceWait, GivesAnExtendedKeyByItsScanCode) {
  HeadlessRun run;
  run.backend.press(Keys::Up);
  EXPECT_EQ(paceWait(0.5f), Keys::extended(0x48));
}

TEST(PaceWait, LastsItsIntervalAcrossMidnight) {
  // Starts 0.2 s before midnight, so the wait ends 0.3 s after it. A wait measured by the time of
  // day would see time run backwards there.
  HeadlessRun run({1990, 8, 10, 23, 59, 59, 80});
  const float before = Clock::seconds();
  EXPECT_EQ(paceWait(0.5f), std::nullopt);
  EXPECT_EQ(run.backend.now(), 500 * Millis);
  EXPECT_LT(Clock::seconds(), before); // the time of day started again from 0
}
