/*
 * Checks the list of messages that fitActivity builds from a logged ride and its pulse, before any
 * of it becomes bytes. Each test sends a fixture ride, some of them altered, through activityOf,
 * picks out one kind of message with only and reads single values with field. An absent field
 * comes back as an empty optional, so a value that was left out can be told from a zero. The
 * expected numbers follow from the fixtures' seconds and start, so a changed fixture needs changed
 * numbers here.
 */
#include "fit_export/fit_activity.h"
#include "fit_export/fit_profile.h"
#include "tests/fit_export/ride_fixtures.h"
#include <gtest/gtest.h>
#include <optional>

using namespace rideo;

namespace {
namespace P = FitProfile;

// The parsed start is dereferenced unchecked, so a ride passed here must have a start that
// StartTime::parse accepts.
std::vector<FitMessage> activityOf(const LoggedRide& ride,
                                   const std::vector<HeartRateSample>& pulse = {}) {
  return fitActivity(ride, *StartTime::parse(ride.started), pulse);
}

// Copies the matches in their original order, so laps[1] is the second lap ridden, and the
// argument may be a temporary.
std::vector<FitMessage> only(const std::vector<FitMessage>& messages, std::uint16_t global) {
  std::vector<FitMessage> found;
  for (const FitMessage& message : messages)
    if (message.global == global)
      found.push_back(message);
  return found;
}

// Comparing the result with a plain number also fails when the field is absent, so one EXPECT_EQ
// checks both presence and value.
std::optional<std::uint32_t> field(const FitMessage& message, std::uint8_t number) {
  for (const FitField& f : message.fields)
    if (f.number == number)
      return f.value;
  return std::nullopt;
}

// Counted from 1989-12-31T00:00:00Z: 1798133405 Unix seconds less 631065600.
constexpr std::uint32_t Christmas = 1167067805; // 2026-12-24T17:30:05Z
} // namespace

// Phases ridden to their end give full laps, the one broken off gives a shorter lap, and phases
// never reached give none. At 700 s the first two phases take 240 + 360 = 600 s, which leaves 100
// s for the third lap.
TEST(FitActivity, LapsFollowThePhasesRidden) {
  struct Case {
    LoggedRide ride;
    std::vector<std::uint32_t> lapMilliseconds;
  };
  LoggedRide interrupted = RideFixtures::completed();
  interrupted.seconds = 700;
  interrupted.outcome = LoggedOutcome::Interrupted;
  LoggedRide onTheBoundary = RideFixtures::stoppedInWorkout(); // the workout's first second
  // At exactly 240 s the warm-up is over and the workout counts as begun, hence a second lap of 0
  // ms.
  onTheBoundary.seconds = 240;
  const Case cases[] = {
      {RideFixtures::completed(), {240000, 360000, 240000}},
      {onTheBoundary, {240000, 0}},
      {RideFixtures::stoppedInWorkout(), {240000, 60500}},
      {interrupted, {240000, 360000, 100000}},
      {RideFixtures::tiny(), {1500}},
  };
  for (const Case& c : cases) {
    const auto messages = activityOf(c.ride);
    const auto begin = static_cast<std::uint32_t>(StartTime::parse(c.ride.started)->unixSeconds -
                                                  P::UnixToFitSeconds);
    const auto laps = only(messages, P::Message::Lap);
    ASSERT_EQ(laps.size(), c.lapMilliseconds.size()) << c.ride.seconds;
    std::uint32_t from = begin;
    for (std::size_t i = 0; i < laps.size(); ++i) {
      EXPECT_EQ(field(laps[i], P::Lap::StartTime), from) << c.ride.seconds << " lap " << i;
      EXPECT_EQ(field(laps[i], P::Lap::TotalElapsedTime), c.lapMilliseconds[i]);
      EXPECT_EQ(field(laps[i], P::Lap::TotalTimerTime), c.lapMilliseconds[i]);
      EXPECT_EQ(field(laps[i], P::MessageIndex), i);
      // Start times are whole seconds. The division drops a fraction only on a ride's last lap,
      // such as 60500 ms, and from is not read after that one.
      from += c.lapMilliseconds[i] / 1000;
    }
    const auto session = only(messages, P::Message::Session);
    ASSERT_EQ(session.size(), 1u);
    const auto total = static_cast<std::uint32_t>(c.ride.seconds * 1000);
    EXPECT_EQ(field(session[0], P::Session::TotalElapsedTime), total);
    EXPECT_EQ(field(session[0], P::Session::NumLaps), laps.size());
    EXPECT_EQ(field(session[0], P::Session::StartTime), begin);
    EXPECT_EQ(field(session[0], P::Session::Sport), P::SportCycling);
    EXPECT_EQ(field(session[0], P::Session::SubSport), P::SubSportIndoorCycling);
    // A record each second, the ride's first to its last whole one.
    const auto records = only(messages, P::Message::Record);
    // Both ends count: 840 s give 841 records, and 300.5 s give 301, the last of them at second
    // 300.
    ASSERT_EQ(records.size(), static_cast<std::size_t>(c.ride.seconds) + 1);
    EXPECT_EQ(field(records.back(), P::Timestamp), begin + records.size() - 1);
  }
}

TEST(FitActivity, OrderAndDatesOfTheFile) {
  const auto messages = activityOf(RideFixtures::completed());
  EXPECT_EQ(messages.front().global, P::Message::FileId);
  EXPECT_EQ(field(messages.front(), P::FileId::TimeCreated), Christmas);
  EXPECT_EQ(field(messages.front(), P::FileId::Manufacturer), 255u);
  const auto events = only(messages, P::Message::Event);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(field(events[0], P::Timestamp), Christmas);
  EXPECT_EQ(field(events[0], P::Event::EventType), P::Event::Start);
  EXPECT_EQ(field(events[1], P::Timestamp), Christmas + 840);
  EXPECT_EQ(field(events[1], P::Event::EventType), P::Event::StopAll);
  EXPECT_EQ(messages.back().global, P::Message::Activity);
  EXPECT_EQ(field(messages.back(), P::Timestamp), Christmas + 840);
  // Local time is an hour ahead of UTC on that day.
  EXPECT_EQ(field(messages.back(), P::Activity::LocalTimestamp), Christmas + 840 + 3600);
  EXPECT_EQ(field(messages.back(), P::Activity::Type), P::Activity::TypeManual);
}

TEST(FitActivity, HeartRateOnlyWhereAStrapMeasured) {
  // A pulse from second 100 to 299: the warm-up's last 140 s and the workout's first 60.
  const auto pulse = RideFixtures::pulse(100, 300);
  const auto messages = activityOf(RideFixtures::completed(), pulse);
  const auto records = only(messages, P::Message::Record);
  for (std::size_t second = 0; second < records.size(); ++second) {
    const auto beat = field(records[second], P::Record::HeartRate);
    if (second >= 100 && second < 300)
      EXPECT_EQ(beat, 100 + second % 40) << second;
    else
      EXPECT_FALSE(beat) << second;
  }
  const auto laps = only(messages, P::Message::Lap);
  // The pulse runs through 100 + second % 40, which peaks at 139, for the first time at second 119
  // and so within this lap.
  EXPECT_EQ(field(laps[0], P::Lap::MaxHeartRate), 139u);
  EXPECT_TRUE(field(laps[1], P::Lap::AvgHeartRate));
  EXPECT_FALSE(field(laps[2], P::Lap::AvgHeartRate));
  EXPECT_FALSE(field(laps[2], P::Lap::MaxHeartRate));
  const auto session = only(messages, P::Message::Session)[0];
  std::uint32_t sum = 0;
  for (const HeartRateSample& s : pulse)
    sum += static_cast<std::uint32_t>(s.bpm);
  // The average is taken over the 200 measured seconds, not the ride's 840, and is rounded to the
  // nearest: the values expected above sum to 23900, a mean of 119.5, which gives 120 where plain
  // division would give 119.
  EXPECT_EQ(field(session, P::Session::AvgHeartRate), (sum + 100) / 200);
  EXPECT_EQ(field(session, P::Session::MaxHeartRate), 139u);

  const auto without = activityOf(RideFixtures::completed());
  EXPECT_FALSE(field(only(without, P::Message::Session)[0], P::Session::AvgHeartRate));
}

// Each sample tries one rule: a time before the start, a pulse of 0, a pulse of 255 (which a FIT
// uint8 keeps for "no value"), two samples in second 2, where the later one wins, and a time after
// the end, which must not land in the last record.
TEST(FitActivity, SamplesOutsideTheRideOrTheFieldAreLeftOut) {
  const std::vector<HeartRateSample> pulse{{-1, 80},  {0.9, 0},  {1.1, 255},
                                           {2.0, 70}, {2.7, 75}, {900, 120}};
  const auto records = only(activityOf(RideFixtures::completed(), pulse), P::Message::Record);
  EXPECT_FALSE(field(records[0], P::Record::HeartRate));
  EXPECT_FALSE(field(records[1], P::Record::HeartRate));
  EXPECT_EQ(field(records[2], P::Record::HeartRate), 75u);
  EXPECT_FALSE(field(records[840], P::Record::HeartRate));
}

TEST(FitActivity, NothingTheBikeDidNotMeasure) {
  // Position, distance, speed, altitude, cadence, power: in record, lap and session.
  const std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>> invented{
      {P::Message::Record, {0, 1, 2, 4, 5, 6, 7, 73, 78}},
      {P::Message::Lap, {3, 4, 5, 6, 9, 13, 14, 17, 18, 19, 20, 110, 111}},
      {P::Message::Session, {3, 4, 9, 14, 15, 18, 19, 20, 21, 124, 125}},
  };
  // A pulse over the whole ride fills in the heart rate fields as well, so the check runs on
  // messages at their fullest.
  const auto messages = activityOf(RideFixtures::completed(), RideFixtures::pulse(0, 840));
  for (const auto& [global, numbers] : invented)
    for (const FitMessage& message : only(messages, global))
      for (const std::uint8_t number : numbers)
        EXPECT_FALSE(field(message, number)) << global << " field " << int(number);
}
