#include "tests/heart_rate/bike_bytes.h"
#include "tests/heart_rate/client_reader.h"
#include "tests/heart_rate/fake_bluez.h"
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The bike through the BlueZ client and the fake BlueZ: each of its three services, a device
// offering several, the bike beside a strap or the same device as the strap, a dropout, a lost
// link, and no bike.
namespace {
using namespace BikeBytes;
constexpr Nanos Second = NanosPerSecond;
constexpr const char* BikeAddress = "B1:CE:00:00:00:01";
const std::string Bike = std::string("bike ") + BikeAddress;
const std::string Strap = "strap C0:FF:EE:00:00:01";

void play(FakeBluez& bluez, const std::vector<std::string>& commands) {
  for (const std::string& command : commands)
    bluez(command);
}

std::optional<double> valueOf(const std::optional<FreshFigure>& figure) {
  return figure ? std::optional<double>(figure->value) : std::nullopt;
}

// What the ride sees of the bike.
struct Seen {
  std::optional<double> cadenceRpm, speedKmh, powerWatts, pulseBpm;
  friend bool operator==(const Seen&, const Seen&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
    const auto put = [&os](const char* name, const std::optional<double>& v) {
      os << name << "=" << (v ? std::to_string(*v) : "none") << " ";
    };
    put("rpm", s.cadenceRpm);
    put("km/h", s.speedKmh);
    put("W", s.powerWatts);
    put("bpm", s.pulseBpm);
    return os;
  }
};
Seen seen(const FreshFigures& f) {
  return {valueOf(f.cadenceRpm), valueOf(f.speedKmh), valueOf(f.powerWatts), valueOf(f.pulseBpm)};
}
// Rounded as the panel would show them, so that counts need not give whole figures.
Seen rounded(Seen s) {
  for (std::optional<double>* v : {&s.cadenceRpm, &s.speedKmh, &s.powerWatts, &s.pulseBpm})
    if (*v)
      **v = std::round(**v * 10) / 10;
  return s;
}

struct Finding {
  const char* name;
  std::vector<std::string> before; // the world when the program starts
  std::vector<std::string> after;  // how it answers the client, until notifications start
  std::vector<std::string> values; // notified one a second of the ride
  Seen shown;                      // what the ride sees after the last
  SensorChoice choice = automatic();
  std::vector<std::string> others = {}; // other services' notifications before each, left out
  friend void PrintTo(const Finding& c, std::ostream* os) { *os << c.name; }
};
class FindingTheBike : public testing::TestWithParam<Finding> {};

TEST_P(FindingTheBike, ReadsItsFigures) {
  FakeBluez bluez;
  play(bluez, GetParam().before);
  ClientReader reader({off(), GetParam().choice});
  play(bluez, GetParam().after);
  FreshFigures figures;
  std::uint64_t count = 0;
  for (const std::string& value : GetParam().values) {
    play(bluez, GetParam().others);
    bluez("bike value " + value);
    ++count;
    figures = reader.figures(Sensor::Bike, count, static_cast<Nanos>(count) * Second);
  }
  EXPECT_EQ(rounded(seen(figures)), GetParam().shown);
  EXPECT_EQ(reader.stop(Sensor::Bike), "");
  bluez("await StopNotify 1");
  EXPECT_EQ(bluez("count Pair"), "0");
}

// 90 rpm and about 30 km/h on a 2105 mm wheel from counts: three crank turns in 2048 ticks,
// four wheel turns in 1034.
std::vector<std::string> cyclingPowerValues() {
  std::vector<std::string> values;
  for (std::uint32_t s = 0; s < 3; ++s)
    values.push_back("cp " + cyclingPower(150, 100 + 3 * s, 2048 * s));
  return values;
}
std::vector<std::string> cscValues() {
  std::vector<std::string> values;
  for (std::uint32_t s = 0; s < 3; ++s)
    values.push_back("csc " + csc(5000 + 4 * s, 1034 * s, 100 + 3 * s, 2048 * s));
  return values;
}

INSTANTIATE_TEST_SUITE_P(
    BikeClient, FindingTheBike,
    testing::Values(
        Finding{"FitnessMachineConnected",
                {"adapter", Bike + " connected ftms"},
                {"await StartNotify 1"},
                {"ftms " + indoorBike(30.0, 90, 150)},
                {90, 30, 150, std::nullopt}},
        Finding{"CyclingPowerKnown",
                {"adapter", Bike + " known cp"},
                {"await Connect 1", "bike up", "await StartNotify 1"},
                cyclingPowerValues(),
                {90, std::nullopt, 150, std::nullopt}},
        Finding{"SpeedAndCadenceFoundByDiscovery",
                {"adapter"},
                {"await StartDiscovery 1", Bike + " known csc", "await StopDiscovery 1",
                 "await Connect 1", "bike up", "await StartNotify 1"},
                cscValues(),
                {90, 30, std::nullopt, std::nullopt}},
        Finding{"ByAddressPaired",
                {"adapter", Strap + " connected", Bike + " paired cp"},
                {"await Connect 1", "bike up", "await StartNotify 1"},
                cyclingPowerValues(),
                {90, std::nullopt, 150, std::nullopt},
                byAddress("b1:ce:00:00:00:01")},
        // The machine's own figures, not the counts of its other services.
        Finding{"SeveralServicesReadThroughTheBest",
                {"adapter", Bike + " connected csc,cp,ftms"},
                {"await StartNotify 1"},
                {"ftms " + indoorBike(25.5, 80, 120), "ftms " + indoorBike(25.5, 80, 120)},
                {80, 25.5, 120, std::nullopt},
                automatic(),
                {"bike value csc " + csc(1, 1, 1, 1), "bike value cp " + cyclingPower(300, 1, 1)}}),
    [](const testing::TestParamInfo<Finding>& info) { return info.param.name; });

TEST(BikeClient, DiscoversOnlyLowEnergyDevicesOfferingABikesOrAStrapsServices) {
  FakeBluez bluez;
  bluez("adapter");
  ClientReader reader({automatic(), automatic()});
  bluez("await StartDiscovery 1");
  const std::string filter = bluez("args SetDiscoveryFilter");
  for (const char* uuid :
       {"00001826-0000-1000-8000-00805f9b34fb", "00001818-0000-1000-8000-00805f9b34fb",
        "00001816-0000-1000-8000-00805f9b34fb", "0000180d-0000-1000-8000-00805f9b34fb", "'le'"})
    EXPECT_NE(filter.find(uuid), std::string::npos) << uuid << " in " << filter;
  EXPECT_EQ(reader.stop(Sensor::Bike), "no bike found");
  EXPECT_EQ(reader.feed.reason(Sensor::Strap), "no heart-rate strap found");
}

// Both at once, or one device that is both: the strap's pulse wins over the machine's, which
// stands in while the strap's is stale or there is no strap.
struct Pair {
  const char* name;
  std::vector<std::string> world;
  std::vector<std::string> ups; // until both notify
  const char* beat;             // the strap's beat, "" for none
  const char* connects;         // how many Connect calls it took
  double pulse;                 // what the ride sees
  friend void PrintTo(const Pair& c, std::ostream* os) { *os << c.name; }
};
class AStrapAndABike : public testing::TestWithParam<Pair> {};

TEST_P(AStrapAndABike, AreReadTogether) {
  FakeBluez bluez;
  play(bluez, GetParam().world);
  ClientReader reader({automatic(), automatic()});
  play(bluez, GetParam().ups);
  if (*GetParam().beat) {
    bluez(GetParam().beat);
    EXPECT_TRUE(reader.feed.waitForArrivals(Sensor::Strap, 1, std::chrono::seconds(10)));
  }
  bluez("bike value ftms " + indoorBike(30.0, 90, 150, 100));
  EXPECT_EQ(seen(reader.figures(Sensor::Bike, 1, Second)), (Seen{90, 30, 150, GetParam().pulse}));
  // Once the strap's beat is stale, the machine's stands in.
  bluez("bike value ftms " + indoorBike(30.0, 90, 150, 101));
  EXPECT_EQ(seen(reader.figures(Sensor::Bike, 2, 5 * Second)).pulseBpm, 101);
  EXPECT_EQ(bluez("count Connect"), GetParam().connects);
  EXPECT_EQ(reader.stop(Sensor::Bike), "");
}

INSTANTIATE_TEST_SUITE_P(
    BikeClient, AStrapAndABike,
    testing::Values(
        Pair{"TwoDevices",
             {"adapter", Strap + " known", Bike + " known ftms"},
             {"await Connect 2", "up", "bike up", "await StartNotify 2"},
             "value 0048",
             "2",
             72},
        Pair{"MachineWithoutStrap",
             {"adapter", Bike + " known ftms"},
             {"await Connect 1", "bike up", "await StartNotify 1"},
             "",
             "1",
             100},
        // A machine that offers the heart-rate service as well: one device, connected once.
        Pair{"OneDeviceForBoth",
             {"adapter", Bike + " known ftms,hr"},
             {"await Connect 1", "bike up", "await StartNotify 2"},
             "bike value hr 0048",
             "1",
             72}),
    [](const testing::TestParamInfo<Pair>& info) { return info.param.name; });

// A bike connected before the program starts, whose first figures the client has read and
// the ride saw at 10 s.
struct RidingBike {
  RidingBike() : connected((play(bluez, {"adapter", Bike + " connected ftms"}), true)) {
    bluez("await StartNotify 1");
    bluez("bike value ftms " + indoorBike(30.0, 90, 150));
    EXPECT_EQ(seen(reader.figures(Sensor::Bike, 1, 10 * Second)).powerWatts, 150);
  }
  FakeBluez bluez;
  bool connected; // the world is set up before the client starts
  ClientReader reader{{off(), automatic()}};
};

// A machine may split its figures over notifications: each goes 3 s after its own last.
TEST(BikeClient, EachFigureGoesThreeSecondsAfterItsLastNotification) {
  RidingBike riding;
  // Cadence and power alone ("more data": no speed in it).
  riding.bluez("bike value ftms 4500b4009600");
  EXPECT_EQ(seen(riding.reader.figures(Sensor::Bike, 2, 12 * Second)), (Seen{90, 30, 150, {}}));
  EXPECT_EQ(seen(riding.reader.feed.fresh(13 * Second)), (Seen{90, {}, 150, {}}));
  EXPECT_EQ(seen(riding.reader.feed.fresh(15 * Second)), Seen{});
  riding.bluez("bike value ftms " + indoorBike(20.0, 70, 100));
  EXPECT_EQ(seen(riding.reader.figures(Sensor::Bike, 3, 20 * Second)), (Seen{70, 20, 100, {}}));
}

struct Loss {
  const char* name;
  std::vector<std::string> afterLoss;
  friend void PrintTo(const Loss& c, std::ostream* os) { *os << c.name; }
};
class LosingTheBikesLink : public testing::TestWithParam<Loss> {};

// Connected again, and its notifications started again after the new resolution, whether
// BlueZ kept the GATT objects or exported them anew.
TEST_P(LosingTheBikesLink, ReconnectsAndReadsAgain) {
  RidingBike riding;
  play(riding.bluez, GetParam().afterLoss);
  riding.bluez("await Connect 1");
  // Nothing new came: what the ride saw goes 3 s after it came.
  EXPECT_EQ(seen(riding.reader.feed.fresh(13 * Second)), Seen{});
  play(riding.bluez, {"bike up", "await StartNotify 2"});
  riding.bluez("bike value ftms " + indoorBike(25.0, 85, 140));
  EXPECT_EQ(seen(riding.reader.figures(Sensor::Bike, 2, 20 * Second)), (Seen{85, 25, 140, {}}));
  EXPECT_EQ(riding.reader.stop(Sensor::Bike), "");
}

INSTANTIATE_TEST_SUITE_P(BikeClient, LosingTheBikesLink,
                         testing::Values(Loss{"GattObjectsRemoved", {"bike down"}},
                                         Loss{"GattObjectsKept", {"bike down keep"}},
                                         Loss{"ConnectRefusedAWhile",
                                              {"bike refuse Connect", "bike down",
                                               "await Connect 2", "bike allow Connect",
                                               "await Connect 3"}}),
                         [](const testing::TestParamInfo<Loss>& info) { return info.param.name; });

// Hundreds of notifications a second are taken as they come, the latest shown.
TEST(BikeClient, AFloodOfNotificationsIsTakenWhole) {
  RidingBike riding;
  riding.bluez("bike flood ftms " + indoorBike(30.0, 90, 150) + " 2000");
  riding.bluez("bike value ftms " + indoorBike(31.0, 91, 151));
  EXPECT_EQ(seen(riding.reader.figures(Sensor::Bike, 2002, 11 * Second)), (Seen{91, 31, 151, {}}));
}

struct Absence {
  const char* name;
  std::vector<std::string> world;
  SensorChoice choice;
  const char* message;
  friend void PrintTo(const Absence& c, std::ostream* os) { *os << c.name; }
};
class WithoutABike : public testing::TestWithParam<Absence> {};

TEST_P(WithoutABike, SaysWhyAsForTheStrap) {
  FakeBluez bluez;
  play(bluez, GetParam().world);
  ClientReader reader({off(), GetParam().choice});
  bluez("await StartDiscovery 1");
  EXPECT_EQ(seen(reader.feed.fresh(0)), Seen{});
  EXPECT_EQ(reader.stop(Sensor::Bike), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    BikeClient, WithoutABike,
    testing::Values(
        Absence{"NoBikeAuto", {"adapter"}, automatic(), "no bike found"},
        Absence{"AStrapIsNoBike", {"adapter", Strap + " connected"}, automatic(), "no bike found"},
        Absence{"AddressNotFound",
                {"adapter", Bike + " connected ftms"},
                byAddress("B1:CE:00:00:00:02"),
                "B1:CE:00:00:00:02: not found"}),
    [](const testing::TestParamInfo<Absence>& info) { return info.param.name; });

TEST(BikeClient, AnAddressOfADeviceThatIsNoBikeIsToldSo) {
  FakeBluez bluez;
  play(bluez, {"adapter", Strap + " connected"});
  ClientReader reader({off(), byAddress("C0:FF:EE:00:00:01")});
  // Connected and resolved from the start, with no characteristic of a bike: nothing to await.
  for (int i = 0; i < 100 && reader.feed.reason(Sensor::Bike).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(reader.stop(Sensor::Bike),
            "C0:FF:EE:00:00:01: the device offers no Fitness Machine, Cycling Power or Cycling "
            "Speed and Cadence data");
  EXPECT_EQ(bluez("count StartNotify"), "0");
}

TEST(BikeClient, ASilentBikeIsToldSo) {
  FakeBluez bluez;
  play(bluez, {"adapter", Bike + " connected csc"});
  ClientReader reader({off(), automatic()});
  bluez("await StartNotify 1");
  EXPECT_EQ(reader.stop(Sensor::Bike), "no bike data came");
}
} // namespace
