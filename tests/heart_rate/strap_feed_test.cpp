/*
 * Checks the feed by itself, with no bus and no second thread. arrived() hands in a beat, and
 * freshBpm() gives it for three seconds counted on the clock the caller passes in, then 0.
 */
#include "heart_rate/strap_feed.h"
#include <gtest/gtest.h>

namespace {
constexpr Nanos Second = NanosPerSecond;

TEST(StrapFeed, NothingBeforeTheFirstBeat) {
  StrapFeed feed;
  EXPECT_EQ(feed.freshBpm(0), 0);
  EXPECT_FALSE(feed.measured());
}

// Arrival is the first moment the ride sees a beat, on the ride's clock.
TEST(StrapFeed, ABeatIsFreshForThreeSecondsOfTheRidesClock) {
  StrapFeed feed;
  feed.arrived(72);
  EXPECT_EQ(feed.freshBpm(100 * Second), 72);
  EXPECT_EQ(feed.freshBpm(103 * Second - 1), 72);
  EXPECT_EQ(feed.freshBpm(103 * Second), 0);
  feed.arrived(74);
  EXPECT_EQ(feed.freshBpm(110 * Second), 74);
  EXPECT_EQ(feed.freshBpm(112 * Second), 74);
  // The new beat starts its own three seconds at 112 s, so it lasts until 115 s and not until 113
  // s, when the beat of 110 s would have ended.
  feed.arrived(76);
  EXPECT_EQ(feed.freshBpm(112 * Second), 76);
  EXPECT_EQ(feed.freshBpm(115 * Second - 1), 76);
  EXPECT_EQ(feed.freshBpm(115 * Second), 0);
}

TEST(StrapFeed, NoRateIsNoBeat) {
  StrapFeed feed;
  feed.arrived(0);
  // Above 32767, the highest rate the feed takes, a value is dropped and not counted as an
  // arrival.
  feed.arrived(40000);
  EXPECT_EQ(feed.arrivals(), 0u);
  feed.arrived(32767);
  EXPECT_EQ(feed.freshBpm(0), 32767);
}

TEST(StrapFeed, AMeasurementClearsTheReasonAndNoReasonFollowsOne) {
  StrapFeed feed;
  feed.notUsed("not connected");
  EXPECT_EQ(feed.reason(), "not connected");
  feed.arrived(72);
  EXPECT_EQ(feed.reason(), "");
  // Once a beat has been measured the strap was used, so a later reason is ignored.
  feed.notUsed("not connected");
  EXPECT_EQ(feed.reason(), "");
}
} // namespace
