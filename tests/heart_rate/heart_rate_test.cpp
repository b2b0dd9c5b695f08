/*
 * Runs the strap's handle from start to stop and checks the pulse it gives and the message it
 * leaves for the end. Some tests hand startWith a client of their own; others let start meet a bus
 * that is missing or silent. They call stop before reading the message, since the client works on
 * its own thread. The probe that decides whether BlueZ is there, and its reading of bus addresses,
 * are tested directly at the end.
 */
#include "heart_rate/heart_rate.h"
#include "heart_rate/strap_feed.h"
#include "heart_rate/system_bus_probe.h"
#include "tests/heart_rate/fake_strap.h"
#include "tests/heart_rate/silent_bus.h"
#include "tests/support/test_paths.h"
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {
// Gives the text as the option and leaves the environment out, so it alone makes the setting.
StrapSetting setting(const char* text) {
  return strapSetting(nullptr, text);
}

TEST(HeartRate, OffStartsNothing) {
  std::atomic<bool> started = false;
  auto strap =
      HeartRate::startWith(setting("off"), [&](const StrapChoice&, StrapFeed&) { started = true; });
  EXPECT_EQ(strap->freshBpm(0), 0);
  // Stopping first means a client started by mistake would have been waited for before the flag is
  // read.
  strap->stop();
  EXPECT_FALSE(started);
  EXPECT_EQ(strap->lateMessage(), "");
}

TEST(HeartRate, AValueThatIsNoChoiceIsToldAfterwards) {
  // Here the text comes from the environment, so the message names the variable. Starting does not
  // fail on it; the complaint waits for lateMessage.
  auto strap = HeartRate::start(strapSetting("AA:BB", std::nullopt));
  strap->stop();
  EXPECT_EQ(strap->lateMessage(),
            "rideometrics: heart-rate strap not used: RIDEOMETRICS_HEART_RATE "
            "is neither off, auto nor a device address AA:BB:CC:DD:EE:FF");
}

TEST(HeartRate, BeatsReachTheRideThroughTheHandle) {
  auto strap = HeartRate::startWith(setting("auto"),
                                    [](const StrapChoice&, StrapFeed& feed) { feed.arrived(90); });
  strap->stop(); // waits for the strap's thread
  // A beat that came before the stop can still be read after it.
  EXPECT_EQ(strap->freshBpm(5), 90);
  EXPECT_EQ(strap->lateMessage(), "");
}

// A bus that holds the strap's thread (sd-bus waits 90 s for a bus that stops answering
// while it connects) does not hold the program's end.
TEST(HeartRate, TheEndWaitsForTheStrapsThreadOnlyAWhile) {
  // Shared and captured by value because the client's thread may outlive this test's body; a local
  // flag would be gone while the loop still reads it.
  auto released = std::make_shared<std::atomic<bool>>(false);
  auto strap = HeartRate::startWith(setting("01:02:03:04:05:06"),
                                    [released](const StrapChoice& choice, StrapFeed& feed) {
                                      // Told before the hold begins, so the reason can be read
                                      // while the thread is still stuck.
                                      feed.notUsed(choice.address + ": held");
                                      // 20 s at most, in steps a shifted clock leaves alone
                                      for (int i = 0; i < 2000 && !*released; ++i)
                                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                    });
  const auto before = std::chrono::steady_clock::now();
  strap->stop();
  // The client holds for up to 2000 steps of 10 ms, 20 s, so a stop that waited for it to finish
  // would miss this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
  EXPECT_EQ(strap->lateMessage(),
            "rideometrics: heart-rate strap not used: 01:02:03:04:05:06: held");
  // The handle goes while the client is still held, so its destruction has to cope with a running
  // thread too; the release comes after.
  strap.reset();
  *released = true;
}

struct NoBus {
  const char* choice;
  const char* message;
  friend void PrintTo(const NoBus& c, std::ostream* os) { *os << c.choice; }
};
class WithoutASystemBus : public testing::TestWithParam<NoBus> {};

TEST_P(WithoutASystemBus, TheRideGoesOnAndOnlyAnAddressIsToldWhy) {
  const auto folder = TestPaths::freshFolder("no-bus");
  // The folder is fresh and nothing creates "none" in it, so there is no socket to connect to.
  const std::string address = "unix:path=" + (folder / "none").string();
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
  EXPECT_EQ(bluezPresence(), BluezPresence::NoBus);
  // The bus address stays in the environment until stop has returned, which keeps the strap's
  // thread away from the machine's real bus.
  auto strap = HeartRate::start(setting(GetParam().choice));
  strap->stop();
  ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  EXPECT_EQ(strap->freshBpm(0), 0);
  EXPECT_EQ(strap->lateMessage(), GetParam().message);
}

// With "auto" a missing bus passes without a word; a rider who named a device gets the reason.
INSTANTIATE_TEST_SUITE_P(HeartRate, WithoutASystemBus,
                         testing::Values(NoBus{"auto", ""},
                                         NoBus{"01:02:03:04:05:06",
                                               "rideometrics: heart-rate strap not used: "
                                               "01:02:03:04:05:06: no system bus"}));

// A bus that does not answer is no bus to load D-Bus's libraries for: in the test program the
// plugin is not beside it, so loading it would be told as "not installed".
struct Silence {
  const char* name;
  const char* choice;
  bool stoppedAtOnce; // else after the probe's second
  // Empty where nothing is to be told.
  const char* message;
  friend void PrintTo(const Silence& c, std::ostream* os) { *os << c.name; }
};
class WithASilentSystemBus : public testing::TestWithParam<Silence> {};

TEST_P(WithASilentSystemBus, NothingIsLoadedOrWaitedForAndOnlyAnAddressIsToldWhy) {
  // Declared before the handle and so destroyed after it: the bus is there for as long as the
  // handle is.
  SilentBus bus(TestPaths::freshFolder("silent-bus"));
  auto strap = HeartRate::start(setting(GetParam().choice));
  // 1.5 s is past the probe's second, so the stop then finds the probe over; without the sleep it
  // has to interrupt it.
  if (!GetParam().stoppedAtOnce)
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // Taken after the sleep, so the limit measures the stop alone.
  const auto before = std::chrono::steady_clock::now();
  strap->stop();
  // Well within the probe's own second: the program's end cuts it short.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(800));
  EXPECT_EQ(strap->freshBpm(0), 0);
  EXPECT_EQ(strap->lateMessage(), GetParam().message);
}

// The same text for both address rows: a probe cut short gives the same reason as one that ran
// out.
constexpr const char* NoAnswer =
    "rideometrics: heart-rate strap not used: 01:02:03:04:05:06: the system bus did not answer";
INSTANTIATE_TEST_SUITE_P(
    HeartRate, WithASilentSystemBus,
    testing::Values(Silence{"AutoStoppedAtOnce", "auto", true, ""},
                    Silence{"AutoStoppedLater", "auto", false, ""},
                    Silence{"AddressStoppedAtOnce", "01:02:03:04:05:06", true, NoAnswer},
                    Silence{"AddressStoppedLater", "01:02:03:04:05:06", false, NoAnswer}),
    [](const testing::TestParamInfo<Silence>& info) { return info.param.name; });

TEST(SystemBusProbe, ABusThatTakesConnectionsButNeverAnswersIsSilent) {
  for (const bool full : {false, true}) {
    SilentBus bus(TestPaths::freshFolder("silent-probe"), full);
    EXPECT_EQ(bluezPresence(), BluezPresence::Silent) << (full ? "queue full" : "queue open");
  }
}

TEST(SystemBusProbe, AsksTheBusWhetherBluezRuns) {
  {
    // The inner block ends this bus before the next one starts, so the second probe cannot meet
    // the first bus.
    FakeStrap bare(FakeStrap::Bus::Bare);
    EXPECT_EQ(bluezPresence(), BluezPresence::Absent);
  }
  FakeStrap strap;
  EXPECT_EQ(bluezPresence(), BluezPresence::Running);
}

TEST(SystemBusProbe, ReadsUnixAddresses) {
  EXPECT_EQ(unixSocketOf("unix:path=/run/dbus/system_bus_socket"), "/run/dbus/system_bus_socket");
  // The comma ends the path, so one that belongs to it comes escaped as %2c and has to be decoded
  // after the split.
  EXPECT_EQ(unixSocketOf("unix:path=/tmp/a%2cb,guid=12"), "/tmp/a,b");
  EXPECT_EQ(unixSocketOf("unix:guid=12,path=/x;tcp:host=h"), "/x");
  // An abstract socket's name starts with a NUL. The length, 1 + 11 = 12, must be given, or the
  // string would end at that NUL and be empty.
  EXPECT_EQ(unixSocketOf("unix:abstract=/tmp/dbus-1"), std::string("\0/tmp/dbus-1", 12));
  EXPECT_EQ(unixSocketOf("tcp:host=localhost,port=1"), "");
  EXPECT_EQ(unixSocketOf(""), "");
}
} // namespace
