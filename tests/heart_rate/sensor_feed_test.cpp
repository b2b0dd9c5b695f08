#include "heart_rate/sensor_feed.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace rideo;

namespace {
constexpr Nanos Second = NanosPerSecond;

std::optional<double> valueOf(const std::optional<FreshFigure>& figure) {
  return figure ? std::optional<double>(figure->value) : std::nullopt;
}
std::optional<double> pulse(SensorFeed& feed, Nanos now) {
  return valueOf(feed.fresh(now).pulseBpm);
}

TEST(SensorFeed, NothingBeforeTheFirstMeasurement) {
  SensorFeed feed(DefaultWheelMm);
  EXPECT_EQ(feed.fresh(0), FreshFigures{});
  EXPECT_FALSE(feed.measured(Sensor::Strap));
  EXPECT_FALSE(feed.measured(Sensor::Bike));
}

// Arrival is the first moment the ride sees a beat, on the ride's clock.
TEST(SensorFeed, ABeatIsFreshForThreeSecondsOfTheRidesClock) {
  SensorFeed feed(DefaultWheelMm);
  feed.pulse(72);
  EXPECT_EQ(feed.fresh(100 * Second).pulseBpm, (FreshFigure{72, 100 * Second}));
  EXPECT_EQ(pulse(feed, 103 * Second - 1), 72);
  EXPECT_EQ(pulse(feed, 103 * Second), std::nullopt);
  feed.pulse(74);
  EXPECT_EQ(pulse(feed, 110 * Second), 74);
  EXPECT_EQ(pulse(feed, 112 * Second), 74);
  feed.pulse(76);
  EXPECT_EQ(pulse(feed, 112 * Second), 76);
  EXPECT_EQ(pulse(feed, 115 * Second - 1), 76);
  EXPECT_EQ(pulse(feed, 115 * Second), std::nullopt);
}

TEST(SensorFeed, NoRateIsNoBeat) {
  SensorFeed feed(DefaultWheelMm);
  feed.pulse(0);
  feed.pulse(40000);
  EXPECT_EQ(feed.arrivals(Sensor::Strap), 0u);
  feed.pulse(32767);
  EXPECT_EQ(pulse(feed, 0), 32767);
}

TEST(SensorFeed, AMeasurementClearsTheReasonAndNoReasonFollowsOne) {
  SensorFeed feed(DefaultWheelMm);
  feed.notUsed(Sensor::Strap, "not connected");
  feed.notUsed(Sensor::Bike, "no bike found");
  EXPECT_EQ(feed.reason(Sensor::Strap), "not connected");
  feed.pulse(72);
  EXPECT_EQ(feed.reason(Sensor::Strap), "");
  feed.notUsed(Sensor::Strap, "not connected");
  EXPECT_EQ(feed.reason(Sensor::Strap), "");
  EXPECT_EQ(feed.reason(Sensor::Bike), "no bike found");
  feed.bike({.powerWatts = 150});
  EXPECT_EQ(feed.reason(Sensor::Bike), "");
}

// A machine may send its figures in several notifications: each keeps its own arrival.
TEST(SensorFeed, EachFigureIsFreshForThreeSecondsFromItsOwnArrival) {
  SensorFeed feed(DefaultWheelMm);
  feed.bike({.speedKmh = 30.0, .cadenceRpm = 90.0, .powerWatts = 150, .distanceMetres = 1200});
  EXPECT_EQ(feed.fresh(10 * Second),
            (FreshFigures{std::nullopt, FreshFigure{90, 10 * Second}, FreshFigure{30, 10 * Second},
                          FreshFigure{150, 10 * Second}, FreshFigure{1200, 10 * Second}}));
  feed.bike({.cadenceRpm = 88.5, .powerWatts = 140});
  const FreshFigures later = feed.fresh(12 * Second);
  EXPECT_EQ(later.cadenceRpm, (FreshFigure{88.5, 12 * Second}));
  EXPECT_EQ(later.speedKmh, (FreshFigure{30, 10 * Second}));
  const FreshFigures after = feed.fresh(13 * Second);
  EXPECT_EQ(after.speedKmh, std::nullopt);
  EXPECT_EQ(after.distanceMetres, std::nullopt);
  EXPECT_EQ(valueOf(after.powerWatts), 140);
  EXPECT_EQ(feed.fresh(15 * Second), FreshFigures{});
  feed.bike(BikeReading{});
  EXPECT_EQ(feed.arrivals(Sensor::Bike), 2u); // a notification of no figure is no measurement
}

TEST(SensorFeed, TheStrapsPulseWinsOverTheBikes) {
  SensorFeed feed(DefaultWheelMm);
  feed.bike({.heartRateBpm = 100});
  EXPECT_EQ(pulse(feed, 0), 100);
  feed.pulse(72);
  feed.bike({.heartRateBpm = 101});
  EXPECT_EQ(pulse(feed, Second), 72);
  EXPECT_EQ(pulse(feed, 4 * Second - 1), 72);
  feed.bike({.heartRateBpm = 102});
  EXPECT_EQ(pulse(feed, 4 * Second), 102); // the strap's is stale
  feed.bike({.heartRateBpm = 255});        // none a heart beats at
  EXPECT_EQ(pulse(feed, 7 * Second), std::nullopt);
}

// A sensor's counts, sent once a second: the crank's 16-bit counter and 1/1024 s event time
// and the wheel's 32-bit counter, each rolling over on the way.
struct Counts {
  RevolutionData crank, wheel;
};
BikeReading csc(Counts counts) {
  return bikeReading(CscMeasurement{counts.wheel, counts.crank});
}

TEST(SensorFeed, CadenceAndSpeedFromCountsGoOnAcrossEveryRollover) {
  SensorFeed feed(DefaultWheelMm);
  // 90 rpm: three crank turns every 2048 ticks; about 30 km/h on 2105 mm: four wheel turns
  // every 1034 ticks of the wheel's clock.
  Counts counts{{65530, 64000}, {0xfffffff0u, 63000}};
  for (int s = 0; s < 9; ++s) {
    feed.bike(csc(counts));
    const FreshFigures figures = feed.fresh(s * Second);
    // The first counts may be of any time before: the first figure takes three.
    if (s < 2) {
      EXPECT_EQ(figures.cadenceRpm, std::nullopt);
      EXPECT_EQ(figures.speedKmh, std::nullopt);
    } else {
      EXPECT_NEAR(valueOf(figures.cadenceRpm).value_or(-1), 90, 1e-9) << s;
      EXPECT_NEAR(valueOf(figures.speedKmh).value_or(-1), 4 * 60 * 1024 / 1034.0 * 2105 * 60 / 1e6,
                  1e-9)
          << s;
    }
    counts.crank.revolutions = (counts.crank.revolutions + 3) & 0xffff;
    counts.crank.eventTime = static_cast<std::uint16_t>(counts.crank.eventTime + 2048);
    counts.wheel.revolutions += 4;
    counts.wheel.eventTime = static_cast<std::uint16_t>(counts.wheel.eventTime + 1034);
  }
  EXPECT_LT(counts.crank.revolutions, 65530u);
  EXPECT_LT(counts.wheel.revolutions, 0xfffffff0u);
  EXPECT_LT(counts.crank.eventTime, 64000u);
  EXPECT_LT(counts.wheel.eventTime, 63000u);
}

// Counts that keep coming unchanged say the pedals stopped: 0 rpm once 3 s passed, not the
// last figure held, and nothing once they stop coming.
TEST(SensorFeed, ACrankThatStopsTurningShowsNoughtWhileItsCountsGoOn) {
  SensorFeed feed(DefaultWheelMm);
  for (const RevolutionData crank : {RevolutionData{9, 317}, RevolutionData{10, 1000}}) {
    feed.bike(bikeReading(CyclingPowerMeasurement{150, std::nullopt, crank}));
    feed.fresh(0);
  }
  feed.bike(bikeReading(CyclingPowerMeasurement{150, std::nullopt, RevolutionData{11, 1683}}));
  EXPECT_NEAR(valueOf(feed.fresh(Second).cadenceRpm).value_or(-1), 90, 0.1);
  for (int s = 2; s <= 4; ++s) {
    feed.bike(bikeReading(CyclingPowerMeasurement{0, std::nullopt, RevolutionData{11, 1683}}));
    EXPECT_NEAR(valueOf(feed.fresh(s * Second).cadenceRpm).value_or(-1), s < 4 ? 90 : 0, 0.1) << s;
  }
  EXPECT_EQ(feed.fresh(7 * Second).cadenceRpm, std::nullopt);
}

// Speed from a wheel's counts is for the wheel the rider set.
TEST(SensorFeed, TheWheelsCircumferenceMakesTheSpeed) {
  for (const int mm : {1000, 2105, 3000}) {
    SensorFeed feed(mm);
    // A power meter's wheel clock counts 2048 ticks a second: 2 turns in 1 s.
    for (const RevolutionData wheel : {RevolutionData{498, 63488}, RevolutionData{500, 0}}) {
      feed.bike(bikeReading(CyclingPowerMeasurement{100, wheel, std::nullopt}));
      feed.fresh(0);
    }
    feed.bike(bikeReading(CyclingPowerMeasurement{100, RevolutionData{502, 2048}, std::nullopt}));
    EXPECT_NEAR(valueOf(feed.fresh(Second).speedKmh).value_or(-1), 2 * 3.6 * mm / 1000, 1e-9) << mm;
  }
}
} // namespace
