/*
 * Checks how text from the command line or the environment becomes a sensor choice or a wheel
 * size. parseSensorChoice judges a single text; sensorSetting and wheelSetting also decide which
 * source counts and name the one at fault. Tables cover the accepted and refused texts, and a
 * plain test covers the precedence for sensors.
 */
#include "heart_rate/sensor_choice.h"
#include <gtest/gtest.h>
#include <optional>

using namespace rideo;

namespace {
using Kind = SensorChoice::Kind;

struct Text {
  const char* text;
  // Empty for a text that must be refused.
  std::optional<Kind> kind;
  const char* address = "";
  friend void PrintTo(const Text& c, std::ostream* os) { *os << c.text; }
};
class ParsingAChoice : public testing::TestWithParam<Text> {};

TEST_P(ParsingAChoice, TakesOffAutoOrAStrictAddress) {
  const auto choice = parseSensorChoice(GetParam().text);
  // Stops the test on a mismatch, so the row's kind is dereferenced below only when it has one.
  ASSERT_EQ(choice.has_value(), GetParam().kind.has_value()) << GetParam().text;
  if (choice) {
    EXPECT_EQ(choice->kind, *GetParam().kind);
    EXPECT_EQ(choice->address, GetParam().address);
  }
}

// Nothing is trimmed and the words must be in small letters, while an address may be in either
// case and comes out in capitals. "AAB:BC:CD:DE:EF:F" has the right 17 characters and five colons,
// but in the wrong places. The last row also has 17; its final byte is negative where char is
// signed, so a digit test must not take it as it is.
INSTANTIATE_TEST_SUITE_P(
    SensorChoice, ParsingAChoice,
    testing::Values(
        Text{"off", Kind::Off}, Text{"auto", Kind::Auto},
        Text{"AA:BB:CC:DD:EE:FF", Kind::Address, "AA:BB:CC:DD:EE:FF"},
        Text{"0a:1b:2c:3d:4e:5f", Kind::Address, "0A:1B:2C:3D:4E:5F"}, Text{"", std::nullopt},
        Text{"OFF", std::nullopt}, Text{"Auto", std::nullopt}, Text{" auto", std::nullopt},
        Text{"AA:BB:CC:DD:EE", std::nullopt}, Text{"AA:BB:CC:DD:EE:FF:00", std::nullopt},
        Text{"AA:BB:CC:DD:EE:F", std::nullopt}, Text{"AA-BB-CC-DD-EE-FF", std::nullopt},
        Text{"AA:BB:CC:DD:EE:FG", std::nullopt}, Text{"AAB:BC:CD:DE:EF:F", std::nullopt},
        Text{"AA:BB:CC:DD:EE:FF\n", std::nullopt}, Text{"AA:BB:CC:DD:EE:F\xc3", std::nullopt}));

TEST(SensorChoice, TheOptionWinsOverTheEnvironment) {
  const auto strap = [](const char* environment, std::optional<std::string_view> option) {
    return sensorSetting(Sensor::Strap, environment, option);
  };
  EXPECT_EQ(strap(nullptr, std::nullopt).choice->kind, Kind::Auto);
  // An empty variable counts as unset, although parseSensorChoice refuses an empty text.
  EXPECT_EQ(strap("", std::nullopt).choice->kind, Kind::Auto);
  EXPECT_EQ(strap("off", std::nullopt).choice->kind, Kind::Off);
  EXPECT_EQ(strap("off", "auto").choice->kind, Kind::Auto);
  // With an option given, a bad variable is not even complained about.
  EXPECT_EQ(strap("bad", "off").choice->kind, Kind::Off);
  EXPECT_EQ(strap("bad", std::nullopt).bad, "RIDEOMETRICS_HEART_RATE");
  EXPECT_FALSE(strap("bad", std::nullopt).choice);
  // A bad option is an error in itself; the good value in the environment does not step in.
  EXPECT_EQ(strap("off", "bad").bad, "--heart-rate");
  EXPECT_EQ(sensorSetting(Sensor::Bike, "bad", std::nullopt).bad, "RIDEOMETRICS_BIKE");
  EXPECT_EQ(sensorSetting(Sensor::Bike, "off", "bad").bad, "--bike");
  EXPECT_EQ(sensorSetting(Sensor::Bike, "auto", "01:02:03:04:05:0a").choice->address,
            "01:02:03:04:05:0A");
}

struct Wheel {
  const char* environment;
  std::optional<std::string_view> option;
  int mm;
  // The source at fault; empty when the size was accepted or none was given.
  const char* bad = "";
};
class SettingTheWheel : public testing::TestWithParam<Wheel> {};

TEST_P(SettingTheWheel, TakesWholeMillimetresWithinTheRangeElseTheDefault) {
  const WheelSetting setting = wheelSetting(GetParam().environment, GetParam().option);
  // Unlike a sensor's setting, a bad wheel still yields a usable size, the default, next to the
  // name of its source.
  EXPECT_EQ(setting.mm, GetParam().mm);
  EXPECT_EQ(setting.bad, GetParam().bad);
}

// 1000 is taken while 999 and 3001 are refused. A fraction, a leading space or a leading zero is
// refused as well. In the last row both sources are bad and the option is the one named.
INSTANTIATE_TEST_SUITE_P(
    SensorChoice, SettingTheWheel,
    testing::Values(Wheel{nullptr, std::nullopt, 2105}, Wheel{"", std::nullopt, 2105},
                    Wheel{"2096", std::nullopt, 2096}, Wheel{"1000", std::nullopt, 1000},
                    Wheel{"3000", "1500", 1500},
                    Wheel{"999", std::nullopt, 2105, "RIDEOMETRICS_WHEEL_MM"},
                    Wheel{"3001", std::nullopt, 2105, "RIDEOMETRICS_WHEEL_MM"},
                    Wheel{"2100.5", std::nullopt, 2105, "RIDEOMETRICS_WHEEL_MM"},
                    Wheel{" 2100", std::nullopt, 2105, "RIDEOMETRICS_WHEEL_MM"},
                    Wheel{"02100", std::nullopt, 2105, "RIDEOMETRICS_WHEEL_MM"},
                    Wheel{"bad", "-2100", 2105, "--wheel-mm"}));
} // namespace
