/*
 * Checks that phases and outcomes turn into words and back without loss, and that other words give
 * no value. Two values sharing a word would fail the way back.
 */
#include "ride_log/logged_values.h"
#include <gtest/gtest.h>

using namespace rideo;

TEST(LoggedValues, EachValueHasOneWordAndBack) {
  for (const RidePhase phase : {RidePhase::WarmUp, RidePhase::Workout, RidePhase::CoolDown})
    EXPECT_EQ(LoggedValues::phaseOf(LoggedValues::text(phase)), phase);
  for (const LoggedOutcome outcome :
       {LoggedOutcome::Completed, LoggedOutcome::Stopped, LoggedOutcome::Interrupted})
    EXPECT_EQ(LoggedValues::outcomeOf(LoggedValues::text(outcome)), outcome);
  // The round trip would pass with any distinct words, so two are checked letter by letter.
  EXPECT_STREQ(LoggedValues::text(RidePhase::CoolDown), "cool-down");
  EXPECT_STREQ(LoggedValues::text(LoggedOutcome::Interrupted), "interrupted");
  // Another tool's words are no value of ours.
  for (const char* word : {"", "Workout", "cooldown", "warm-up ", "done"}) {
    // Matching is exact: a capital, a missing hyphen or a trailing space is enough to be refused.
    EXPECT_EQ(LoggedValues::phaseOf(word), std::nullopt) << word;
    EXPECT_EQ(LoggedValues::outcomeOf(word), std::nullopt) << word;
  }
}
