/*
 * Drives the heart-rate client against a scripted BlueZ and checks what reaches the ride's feed
 * and which message is left at the end. A test sets up the fake's world with text commands, starts
 * a Reader, then alternates between awaiting the client's calls and sending answers or
 * measurements. The await commands carry a running count of calls, which keeps the two sides in
 * step without fixed sleeps. Values are raw Heart Rate Measurement bytes in hex, so "value 0048"
 * is flags 00 and a rate of 0x48, 72 beats a minute.
 */
#include "tests/heart_rate/client_reader.h"
#include "tests/heart_rate/fake_bluez.h"
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {
using namespace std::chrono_literals;
constexpr const char* Address = "C0:FF:EE:00:00:01";
constexpr Nanos Second = NanosPerSecond;

// The client reading a strap and no bike.
struct Reader : ClientReader {
  explicit Reader(SensorChoice strap) : ClientReader({strap, off()}) {}
};
// Turns a missing or stale pulse into 0, so a 0 in the tests means that no figure is shown.
std::int16_t pulseAt(SensorFeed& feed, Nanos now) {
  const auto pulse = feed.fresh(now).pulseBpm;
  return pulse ? static_cast<std::int16_t>(pulse->value) : std::int16_t{0};
}

// Runs the commands in order and drops their replies; a test that needs a reply, such as a count,
// calls the fake directly.
void play(FakeBluez& strap, const std::vector<std::string>& commands) {
  for (const std::string& command : commands)
    strap(command);
}

struct Finding {
  const char* name;
  std::vector<std::string> before; // the world when the program starts
  std::vector<std::string> after;  // how it answers the client, until notifications start
  SensorChoice choice = automatic();
  friend void PrintTo(const Finding& c, std::ostream* os) { *os << c.name; }
};

class FindingTheStrap : public testing::TestWithParam<Finding> {};

// The world must stand before the Reader is made, since the client starts looking at once. The
// value is sent after the last await has seen StartNotify, as a measurement sent earlier would
// have no subscriber.
TEST_P(FindingTheStrap, ReadsItsBeats) {
  FakeBluez strap;
  play(strap, GetParam().before);
  Reader reader(GetParam().choice);
  play(strap, GetParam().after);
  strap("value 0048");
  EXPECT_EQ(reader.beat(1, 0), 72);
  EXPECT_EQ(reader.stop(), "");
  strap("await StopNotify 1");
  // Even the strap that is merely known, not paired, is read without the client asking to pair.
  EXPECT_EQ(strap("count Pair"), "0");
}

const std::string Strap = std::string("strap ") + Address;
// The further the strap is from being connected, the more calls come first: Connect for a known or
// paired one, and before that a discovery that is stopped again before connecting. The last row
// gives the address in lower case while the fake's strap has it in upper case, so the comparison
// must ignore case.
INSTANTIATE_TEST_SUITE_P(
    StrapClient, FindingTheStrap,
    testing::Values(
        Finding{"AlreadyConnected", {"adapter", Strap + " connected"}, {"await StartNotify 1"}},
        Finding{"KnownNotConnected",
                {"adapter", Strap + " known"},
                {"await Connect 1", "up", "await StartNotify 1"}},
        Finding{"PairedNotConnected",
                {"adapter", Strap + " paired"},
                {"await Connect 1", "up", "await StartNotify 1"}},
        Finding{"FoundByDiscovery",
                {"adapter"},
                {"await StartDiscovery 1", Strap + " known", "await StopDiscovery 1",
                 "await Connect 1", "up", "await StartNotify 1"}},
        Finding{"ByAddressKnown",
                {"adapter", Strap + " known"},
                {"await Connect 1", "up", "await StartNotify 1"},
                byAddress(Address)},
        Finding{"ByAddressFoundByDiscovery",
                {"adapter"},
                {"await StartDiscovery 1", Strap + " known", "await StopDiscovery 1",
                 "await Connect 1", "up", "await StartNotify 1"},
                byAddress("c0:ff:ee:00:00:01")}),
    [](const testing::TestParamInfo<Finding>& info) { return info.param.name; });

// A strap connected before the program starts, whose first beat (72) the client has read
// and the ride saw at `firstSeen`.
struct BeatingStrap {
  // play() returns nothing, so the comma expression supplies the `true` that lets it run inside
  // the initialiser list, between making the fake and starting the reader.
  explicit BeatingStrap(Nanos firstSeen = 0)
      : connected((play(strap, {"adapter", Strap + " connected"}), true)), reader(automatic()) {
    strap("await StartNotify 1");
    strap("value 0048");
    EXPECT_EQ(reader.beat(1, firstSeen), 72);
  }
  // Members are initialised in the order declared here, not in that of the initialiser list:
  // strap, connected, reader. Moving `reader` up would start the client before its strap exists.
  // Destruction runs the other way, so the reader ends before the fake does.
  FakeBluez strap;
  bool connected; // the world is set up before the client starts
  Reader reader;
};

TEST(StrapClient, DiscoversOnlyLowEnergyDevicesOfferingHeartRate) {
  FakeBluez strap;
  strap("adapter");
  Reader reader(automatic());
  // Awaited before the filter is read back: the filter has to be in place by the time discovery
  // starts.
  strap("await StartDiscovery 1");
  const std::string filter = strap("args SetDiscoveryFilter");
  // 0x180d is the Bluetooth number of the Heart Rate service, here in its full 128-bit form.
  EXPECT_NE(filter.find("0000180d-0000-1000-8000-00805f9b34fb"), std::string::npos) << filter;
  EXPECT_NE(filter.find("'Transport'"), std::string::npos) << filter;
  EXPECT_NE(filter.find("'le'"), std::string::npos) << filter;
  // Stopped in the middle of a search, the client still names the reason and still ends the
  // discovery it began.
  EXPECT_EQ(reader.stop(), "no heart-rate strap found");
  strap("await StopDiscovery 1");
}

TEST(StrapClient, AFigureGoesAfterThreeSecondsWithoutBeatsAndComesBack) {
  BeatingStrap beating(10 * Second);
  FakeBluez& strap = beating.strap;
  Reader& reader = beating.reader;
  // The beat was seen at 10 s and holds for less than 3 s: one nanosecond before 13 s it is still
  // 72, at 13 s exactly it is gone.
  EXPECT_EQ(pulseAt(reader.feed, 13 * Second - 1), 72);
  EXPECT_EQ(pulseAt(reader.feed, 13 * Second), 0);
  EXPECT_EQ(pulseAt(reader.feed, 15 * Second - 1), 0);
  strap("value 004b");
  // 0x4b is 75. The figure returns with the new beat and is timed from 15 s, not from the first
  // one.
  EXPECT_EQ(reader.beat(2, 15 * Second), 75);
}

struct Loss {
  const char* name;
  std::vector<std::string> afterLoss;
  friend void PrintTo(const Loss& c, std::ostream* os) { *os << c.name; }
};
class LosingTheLink : public testing::TestWithParam<Loss> {};

// BlueZ either keeps the GATT objects (still notifying) or exports them anew at other paths.
TEST_P(LosingTheLink, ReconnectsAndReadsAgain) {
  BeatingStrap beating;
  FakeBluez& strap = beating.strap;
  Reader& reader = beating.reader;
  play(strap, GetParam().afterLoss);
  // The first Connect of this test, because BeatingStrap began with a strap already connected.
  // StartNotify is awaited as number 2, since the first was used up there.
  strap("await Connect 1");
  strap("up");
  strap("await StartNotify 2");
  strap("value 0050");
  EXPECT_EQ(reader.beat(2, 2 * Second), 80);
  EXPECT_EQ(reader.stop(), "");
}

INSTANTIATE_TEST_SUITE_P(StrapClient, LosingTheLink,
                         testing::Values(Loss{"GattObjectsRemoved", {"down"}},
                                         Loss{"GattObjectsKept", {"down keep"}}),
                         [](const testing::TestParamInfo<Loss>& info) { return info.param.name; });

TEST(StrapClient, TakesTheWideFormAndLeavesOutBeatsWithoutContactOrOutsideThePlausible) {
  FakeBluez strap;
  play(strap, {"adapter", Strap + " connected"});
  Reader reader(automatic());
  strap("await StartNotify 1");
  // Bit 0 of the flags makes the rate 16 bits wide, low byte first: b4 00 is 0x00b4, 180.
  strap("value 01b400");
  EXPECT_EQ(reader.beat(1, 0), 180);
  strap("value 0448");   // contact supported, not detected
  strap("value 012c01"); // 300
  strap("value 00ff");   // 255
  strap("value 0001");
  // The flags 0x16 have bit 0 clear, so the rate is the single byte 50, which is 80; the two bytes
  // after it belong to the interval and must not be taken into the rate.
  strap("value 16500004"); // contact detected, an RR interval
  EXPECT_EQ(reader.beat(2, 0), 80);
  // Six values were sent and two count. The four left out must not count as arrivals either, or
  // they would keep an old figure fresh.
  EXPECT_EQ(reader.feed.arrivals(Sensor::Strap), 2u);
}

// Out of range, BlueZ refuses Connect after a while; the strap may come back at any time.
TEST(StrapClient, AStrapBackInRangeIsConnectedAgain) {
  BeatingStrap beating;
  FakeBluez& strap = beating.strap;
  Reader& reader = beating.reader;
  // Connect is refused before the link goes down, otherwise the first attempt could succeed.
  // Refused calls are counted too, so the third is the one awaited after Connect is allowed again.
  play(strap, {"refuse Connect", "down", "await Connect 2", "allow Connect", "await Connect 3",
               "up", "await StartNotify 2", "value 0050"});
  EXPECT_EQ(reader.beat(2, 0), 80);
  EXPECT_EQ(reader.stop(), "");
}

struct Refusal {
  const char* method;
  std::vector<std::string> world;      // before the client starts
  std::vector<std::string> afterwards; // once the method works, until notifications start
  friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.method; }
};
class ARefusedCall : public testing::TestWithParam<Refusal> {};

// Refused for longer than one retry, with BlueZ's other news coming in between.
TEST_P(ARefusedCall, IsMadeAgainUntilItWorks) {
  const std::string method = GetParam().method;
  FakeBluez strap;
  play(strap, GetParam().world);
  // Refused before the client starts, so that its very first call fails.
  strap("refuse " + method);
  Reader reader(automatic());
  // The noise after each refusal checks that unrelated news neither ends the retrying nor stands
  // in for the method's success.
  play(strap, {"await " + method + " 1", "noise", "await " + method + " 2", "noise",
               "allow " + method, "await " + method + " 3"});
  play(strap, GetParam().afterwards);
  strap("value 0050");
  EXPECT_EQ(reader.beat(1, 0), 80);
}

INSTANTIATE_TEST_SUITE_P(
    StrapClient, ARefusedCall,
    testing::Values(
        Refusal{"Connect", {"adapter", Strap + " known"}, {"up", "await StartNotify 1"}},
        Refusal{"StartNotify", {"adapter", Strap + " connected"}, {}},
        Refusal{"StartDiscovery",
                {"adapter"},
                {Strap + " known", "await Connect 1", "up", "await StartNotify 1"}}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.method; });

TEST(StrapClient, AVanishedStrapIsLookedForAgain) {
  BeatingStrap beating;
  FakeBluez& strap = beating.strap;
  Reader& reader = beating.reader;
  strap("vanish");
  strap("await StartDiscovery 1");
  // The last beat was seen at 0, so after 3 s without another the figure is gone although the
  // client is still searching.
  EXPECT_EQ(pulseAt(reader.feed, 3 * Second), 0);
  // A beat was read earlier, so ending during a search leaves no message, unlike a run that never
  // found a strap.
  EXPECT_EQ(reader.stop(), "");
}

TEST(StrapClient, BluezRestartingIsWaitedFor) {
  BeatingStrap beating;
  FakeBluez& strap = beating.strap;
  Reader& reader = beating.reader;
  // The adapter and the strap are set up again after the restart, as for a new world. The reader
  // and its feed live on, so the next beat is number 2.
  play(strap, {"restart", "adapter", Strap + " connected", "await StartNotify 1", "value 0050"});
  EXPECT_EQ(reader.beat(2, Second), 80);
}

TEST(StrapClient, AnAddressTakesOnlyThatDevice) {
  FakeBluez strap;
  play(strap, {"adapter", Strap + " connected"});
  Reader reader(byAddress("C0:FF:EE:00:00:02"));
  // Once discovery has begun, the client has passed over the connected strap with the other
  // address; counting StartNotify earlier would prove nothing.
  strap("await StartDiscovery 1");
  EXPECT_EQ(strap("count StartNotify"), "0");
  EXPECT_EQ(reader.stop(), "C0:FF:EE:00:00:02: not found");
}

struct Absence {
  const char* name;
  FakeBluez::Bus bus;
  std::vector<std::string> world;
  SensorChoice choice;
  const char* message;
  friend void PrintTo(const Absence& c, std::ostream* os) { *os << c.name; }
};
class WithoutAStrap : public testing::TestWithParam<Absence> {};
constexpr auto Bluez = FakeBluez::Bus::WithBluez;
constexpr auto Bare = FakeBluez::Bus::Bare;
constexpr auto Refusing = FakeBluez::Bus::Refusing;

// With auto, a missing BlueZ, refused access or no adapter is left unsaid, while an adapter that
// is off, no strap found or a strap without measurements is told. With an address each case in the
// table is told, with the address in front.
TEST_P(WithoutAStrap, SaysWhyOnlyWhenAStrapWasToBeHad) {
  FakeBluez strap(GetParam().bus);
  play(strap, GetParam().world);
  // The test awaits nothing between start and stop, so the right reason must come out even when
  // the program ends straight away.
  Reader reader(GetParam().choice);
  EXPECT_EQ(reader.stop(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    StrapClient, WithoutAStrap,
    testing::Values(
        Absence{"NoBluezAuto", Bare, {}, automatic(), ""},
        Absence{"NoBluezAddress",
                Bare,
                {},
                byAddress(Address),
                "C0:FF:EE:00:00:01: Bluetooth (BlueZ) is not running"},
        Absence{"AccessRefusedAuto", Refusing, {"adapter"}, automatic(), ""},
        Absence{"AccessRefusedAddress",
                Refusing,
                {"adapter"},
                byAddress(Address),
                "C0:FF:EE:00:00:01: access to Bluetooth was refused"},
        Absence{"NoAdapterAuto", Bluez, {}, automatic(), ""},
        Absence{"NoAdapterAddress",
                Bluez,
                {},
                byAddress(Address),
                "C0:FF:EE:00:00:01: no Bluetooth adapter"},
        Absence{
            "AdapterOffAuto", Bluez, {"adapter off"}, automatic(), "the Bluetooth adapter is off"},
        Absence{"AdapterOffAddress",
                Bluez,
                {"adapter off", Strap + " paired"},
                byAddress(Address),
                "C0:FF:EE:00:00:01: the Bluetooth adapter is off"},
        Absence{"NoStrapAuto", Bluez, {"adapter"}, automatic(), "no heart-rate strap found"},
        Absence{"SilentStrap",
                Bluez,
                {"adapter", Strap + " connected"},
                automatic(),
                "no heart-rate measurement came"}),
    [](const testing::TestParamInfo<Absence>& info) { return info.param.name; });
} // namespace
