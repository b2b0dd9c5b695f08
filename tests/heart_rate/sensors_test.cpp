/*
 * Checks how the sensors' background thread is started, fed and ended, and how the probe of the
 * system bus tells its states apart. Some tests hand startSensorsWith a function that plays the
 * sensors and writes to the feed; others let startSensors meet a bus that is missing or silent.
 * lateMessages() is read after stop(), because the messages come from work that runs beside the
 * test. The bus tests steer the process through DBUS_SYSTEM_BUS_ADDRESS, which must be set before
 * the sensors start or the probe is asked.
 */
#include "heart_rate/sensor_feed.h"
#include "heart_rate/sensors.h"
#include "heart_rate/system_bus_probe.h"
#include "tests/heart_rate/fake_bluez.h"
#include "tests/heart_rate/silent_bus.h"
#include "tests/support/test_paths.h"
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace rideo;

namespace {
// The strap as given, the bike off unless given too.
SensorSettings setting(const char* strap, const char* bike = "off") {
  // The choices go in as the third argument with null as the second;
  // ValuesThatAreNoChoiceAreToldAfterwards fills the second instead, and its messages name the
  // RIDEOMETRICS_ variables.
  return {sensorSetting(Sensor::Strap, nullptr, strap), sensorSetting(Sensor::Bike, nullptr, bike),
          wheelSetting(nullptr, std::nullopt)};
}
using Lines = std::vector<std::string>;

TEST(Sensors, OffStartsNothing) {
  std::atomic<bool> started = false;
  auto sensors =
      startSensorsWith(setting("off"), [&](const SensorChoices&, SensorFeed&) { started = true; });
  EXPECT_EQ(sensors->fresh(0), FreshFigures{});
  sensors->stop();
  // Checked after stop(), so that a thread started by mistake has had its chance to set the flag.
  EXPECT_FALSE(started);
  EXPECT_EQ(sensors->lateMessages(), Lines{});
}

TEST(Sensors, ValuesThatAreNoChoiceAreToldAfterwards) {
  auto sensors = startSensors({sensorSetting(Sensor::Strap, "AA:BB", std::nullopt),
                               sensorSetting(Sensor::Bike, "on", std::nullopt),
                               wheelSetting("26in", std::nullopt)});
  sensors->stop();
  EXPECT_EQ(sensors->lateMessages(),
            (Lines{"rideometrics: heart-rate strap not used: RIDEOMETRICS_HEART_RATE "
                   "is neither off, auto nor a device address AA:BB:CC:DD:EE:FF",
                   "rideometrics: bike not used: RIDEOMETRICS_BIKE "
                   "is neither off, auto nor a device address AA:BB:CC:DD:EE:FF",
                   "rideometrics: RIDEOMETRICS_WHEEL_MM is no wheel circumference of 1000 to "
                   "3000 mm: 2105 mm taken"}));
}

TEST(Sensors, MeasurementsReachTheRideThroughTheHandle) {
  SensorChoices given;
  // The function runs on the sensors' thread and writes `given` by reference, so the test reads it
  // only once stop() has returned.
  auto sensors = startSensorsWith(setting("auto", "01:02:03:04:05:06"),
                                  [&given](const SensorChoices& choices, SensorFeed& feed) {
                                    given = choices;
                                    feed.pulse(90);
                                    feed.bike({.powerWatts = 150});
                                  });
  sensors->stop(); // waits for the sensors' thread
  EXPECT_EQ(given.strap.kind, SensorChoice::Kind::Auto);
  EXPECT_EQ(given.bike.address, "01:02:03:04:05:06");
  // pulse() and bike() are given no time. The 5 passed here comes back as the second number of
  // both figures, as in {90, 5}.
  const FreshFigures figures = sensors->fresh(5);
  EXPECT_EQ(figures.pulseBpm, (FreshFigure{90, 5}));
  EXPECT_EQ(figures.powerWatts, (FreshFigure{150, 5}));
  EXPECT_EQ(sensors->lateMessages(), Lines{});
}

// The bike alone starts the sensors' thread.
TEST(Sensors, TheBikeAloneIsRead) {
  auto sensors =
      startSensorsWith(setting("off", "auto"), [](const SensorChoices& choices, SensorFeed& feed) {
        // Cadence is fed only if the strap arrives as Off, so the 80 read below shows both that
        // the thread ran and that it was given the right choices.
        if (choices.strap.kind == SensorChoice::Kind::Off)
          feed.bike({.cadenceRpm = 80});
      });
  sensors->stop();
  EXPECT_EQ(sensors->fresh(0).cadenceRpm, (FreshFigure{80, 0}));
}

// A bus that holds the strap's thread (sd-bus waits 90 s for a bus that stops answering
// while it connects) does not hold the program's end.
TEST(Sensors, TheEndWaitsForTheSensorsThreadOnlyAWhile) {
  // Shared and captured by value, because the thread may still be polling the flag when stop() has
  // given up on it; a local captured by reference could be gone by then.
  auto released = std::make_shared<std::atomic<bool>>(false);
  auto strap = startSensorsWith(setting("01:02:03:04:05:06"),
                                [released](const SensorChoices& choices, SensorFeed& feed) {
                                  // Told before the hold begins, so the message is there to be
                                  // read although this function has not returned.
                                  feed.notUsed(Sensor::Strap, choices.strap.address + ": held");
                                  // 20 s at most, in steps a shifted clock leaves alone
                                  for (int i = 0; i < 2000 && !*released; ++i)
                                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                });
  const auto before = std::chrono::steady_clock::now();
  strap->stop();
  // The function holds for up to 2000 steps of 10 ms, 20 s in all, so coming back within 10 s
  // means stop() did not wait for it to finish.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
  EXPECT_EQ(strap->lateMessages(),
            Lines{"rideometrics: heart-rate strap not used: 01:02:03:04:05:06: held"});
  // The handle goes while the thread is still held, and the flag is set only afterwards:
  // destroying the handle must not depend on the thread having ended.
  strap.reset();
  *released = true;
}

struct NoBus {
  const char* strap;
  const char* bike;
  Lines told;
  friend void PrintTo(const NoBus& c, std::ostream* os) { *os << c.strap << " " << c.bike; }
};
class WithoutASystemBus : public testing::TestWithParam<NoBus> {};

TEST_P(WithoutASystemBus, TheRideGoesOnAndOnlyAnAddressIsToldWhy) {
  const auto folder = TestPaths::freshFolder("no-bus");
  // Nothing here makes a socket called "none", so a connection to this address fails at once
  // rather than hanging, unlike the silent bus further down.
  const std::string address = "unix:path=" + (folder / "none").string();
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
  EXPECT_EQ(bluezPresence(), BluezPresence::NoBus);
  auto sensors = startSensors(setting(GetParam().strap, GetParam().bike));
  sensors->stop();
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  EXPECT_EQ(sensors->fresh(0), FreshFigures{});
  EXPECT_EQ(sensors->lateMessages(), GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(
    Sensors, WithoutASystemBus,
    testing::Values(NoBus{"auto", "auto", {}},
                    NoBus{"01:02:03:04:05:06",
                          "off",
                          {"rideometrics: heart-rate strap not used: 01:02:03:04:05:06: no system "
                           "bus"}},
                    NoBus{"auto",
                          "0A:0B:0C:0D:0E:0F",
                          {"rideometrics: bike not used: 0A:0B:0C:0D:0E:0F: no system bus"}}));

// A bus that does not answer is no bus to load D-Bus's libraries for: in the test program the
// plugin is not beside it, so loading it would be told as "not installed".
struct Silence {
  const char* name;
  const char* strap;
  const char* bike;
  bool stoppedAtOnce; // else after the probe's second
  Lines told;
  friend void PrintTo(const Silence& c, std::ostream* os) { *os << c.name; }
};
class WithASilentSystemBus : public testing::TestWithParam<Silence> {};

TEST_P(WithASilentSystemBus, NothingIsLoadedOrWaitedForAndOnlyAnAddressIsToldWhy) {
  // Comes before startSensors because its constructor points DBUS_SYSTEM_BUS_ADDRESS at the silent
  // socket. Being declared first, it is also destroyed after the sensors' handle.
  SilentBus bus(TestPaths::freshFolder("silent-bus"));
  auto sensors = startSensors(setting(GetParam().strap, GetParam().bike));
  // 1.5 s outlasts the probe's second, so stop() meets a probe that has given up by itself;
  // without the sleep it meets one still waiting.
  if (!GetParam().stoppedAtOnce)
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // Taken after the sleep, so that only stop() is measured.
  const auto before = std::chrono::steady_clock::now();
  sensors->stop();
  // Well within the probe's own second: the program's end cuts it short.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(800));
  EXPECT_EQ(sensors->fresh(0), FreshFigures{});
  EXPECT_EQ(sensors->lateMessages(), GetParam().told);
}

const std::string NoAnswer = "rideometrics: heart-rate strap not used: 01:02:03:04:05:06: the "
                             "system bus did not answer";
const std::string BikeNoAnswer =
    "rideometrics: bike not used: 01:02:03:04:05:07: the system bus did not answer";
// A sensor on auto stays quiet even beside one that is told: AddressStoppedLater has the bike on
// auto and expects the strap's line alone. With two addresses the strap's line comes first.
INSTANTIATE_TEST_SUITE_P(
    Sensors, WithASilentSystemBus,
    testing::Values(Silence{"AutoStoppedAtOnce", "auto", "auto", true, {}},
                    Silence{"AutoStoppedLater", "auto", "auto", false, {}},
                    Silence{"AddressStoppedAtOnce", "01:02:03:04:05:06", "off", true, {NoAnswer}},
                    Silence{"AddressStoppedLater", "01:02:03:04:05:06", "auto", false, {NoAnswer}},
                    Silence{"BothStoppedLater",
                            "01:02:03:04:05:06",
                            "01:02:03:04:05:07",
                            false,
                            {NoAnswer, BikeNoAnswer}}),
    [](const testing::TestParamInfo<Silence>& info) { return info.param.name; });

TEST(SystemBusProbe, ABusThatTakesConnectionsButNeverAnswersIsSilent) {
  for (const bool full : {false, true}) {
    // The destructor of SilentBus leaves its socket file behind and bind() refuses a path that
    // exists, so the second pass relies on getting a folder without the first one's socket.
    SilentBus bus(TestPaths::freshFolder("silent-probe"), full);
    EXPECT_EQ(bluezPresence(), BluezPresence::Silent) << (full ? "queue full" : "queue open");
  }
}

TEST(SystemBusProbe, AsksTheBusWhetherBluezRuns) {
  {
    // The inner scope ends this bus before the next FakeBluez is made, so the two do not overlap.
    FakeBluez bare(FakeBluez::Bus::Bare);
    EXPECT_EQ(bluezPresence(), BluezPresence::Absent);
  }
  FakeBluez strap;
  EXPECT_EQ(bluezPresence(), BluezPresence::Running);
}

TEST(SystemBusProbe, ReadsUnixAddresses) {
  EXPECT_EQ(unixSocketOf("unix:path=/run/dbus/system_bus_socket"), "/run/dbus/system_bus_socket");
  // %2c is decoded to a comma only after the address was split at its commas: the path keeps its
  // comma and the guid is dropped.
  EXPECT_EQ(unixSocketOf("unix:path=/tmp/a%2cb,guid=12"), "/tmp/a,b");
  // The path need not be the first key, and the tcp address after the semicolon does not disturb
  // it.
  EXPECT_EQ(unixSocketOf("unix:guid=12,path=/x;tcp:host=h"), "/x");
  // An abstract socket's name starts with a zero byte. The length 12, that byte and the 11
  // characters after it, is spelt out because a plain C string would end at the zero.
  EXPECT_EQ(unixSocketOf("unix:abstract=/tmp/dbus-1"), std::string("\0/tmp/dbus-1", 12));
  EXPECT_EQ(unixSocketOf("tcp:host=localhost,port=1"), "");
  EXPECT_EQ(unixSocketOf(""), "");
}
} // namespace
