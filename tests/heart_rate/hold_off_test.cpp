#include "heart_rate/bluez/hold_off.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
using namespace std::chrono_literals;

// The strap's and the bike's calls alike: 2 s, doubling while they keep failing, up to 30 s.
TEST(HoldOff, DoublesFromTwoSecondsToThirty) {
  HoldOff held;
  RetryClock::time_point now{};
  for (const auto wait : {2s, 4s, 8s, 16s, 30s, 30s}) {
    EXPECT_EQ(holdOff(held, now), now + wait);
    now += 100s;
  }
  held = {}; // the call worked
  EXPECT_EQ(holdOff(held, now), now + 2s);
}
} // namespace
