/*
 * Checks how much of a wait is slept in its first part.
 */
#include "console/backends/common/poll_slack.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
constexpr Nanos Millis = 1'000'000;

// Up to 2 ms come back whole; 2.5 ms gives up 5 µs, 500 ms a full millisecond.
TEST(PollSlack, ALongWaitStopsEarlyByItsSlackAndAShortOneIsWaitedWhole) {
  const struct {
    Nanos left, first;
  } cases[] = {{0, 0},
               {Millis, Millis},
               {2 * Millis, 2 * Millis},
               {2 * Millis + 500'000, 2 * Millis + 495'000},
               {500 * Millis, 499 * Millis}};
  for (const auto& c : cases)
    EXPECT_EQ(PollSlack::firstPart(c.left), c.first) << c.left;
}
} // namespace
