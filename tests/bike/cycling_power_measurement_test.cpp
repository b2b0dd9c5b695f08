/*
 * Checks decodeCyclingPowerMeasurement on raw byte strings, each row giving a name, the bytes and
 * the expected result. Power, wheel and crank are compared one by one, since any of them may be
 * absent while the message itself is accepted.
 */
#include "bike/cycling_power_measurement.h"
#include "tests/bike/revolution_printing.h"
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace rideo;

namespace {
struct Form {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::optional<CyclingPowerMeasurement> expected;
  // Makes a failing check print the case name instead of the raw bytes of the struct.
  friend void PrintTo(const Form& c, std::ostream* os) { *os << c.name; }
};

class CyclingPowerDecoding : public testing::TestWithParam<Form> {};

TEST_P(CyclingPowerDecoding, ReadsThePowerAndTheRevolutions) {
  const auto got = decodeCyclingPowerMeasurement(GetParam().bytes);
  const auto& expected = GetParam().expected;
  // Stops here on a mismatch, so the lines below can dereference got.
  ASSERT_EQ(got.has_value(), expected.has_value());
  if (!expected)
    return;
  EXPECT_EQ(got->powerWatts, expected->powerWatts);
  EXPECT_EQ(got->wheel, expected->wheel);
  EXPECT_EQ(got->crank, expected->crank);
}

// Two flag bytes and a signed 2-byte power come first: 96 00 is 150. Optional fields follow in a
// fixed order, so skipped ones still move the crank: with flags 0x25 it starts after 1 byte of
// balance and 2 of torque, at offset 7. A power of fb ff is -5 and becomes 0, while ff 7f is 32767
// and becomes none without losing the crank. A field up to the crank that is announced but cut
// refuses the whole message.
INSTANTIATE_TEST_SUITE_P(
    Forms, CyclingPowerDecoding,
    testing::Values(
        Form{"PowerOnly", {0x00, 0x00, 0x96, 0x00}, CyclingPowerMeasurement{150}},
        Form{"Crank",
             {0x20, 0x00, 0x96, 0x00, 0x10, 0x00, 0x00, 0x04},
             CyclingPowerMeasurement{150, std::nullopt, RevolutionData{16, 1024}}},
        Form{"WheelAndCrank",
             {0x30, 0x00, 0x2c, 0x01, 0x78, 0x56, 0x34, 0x12, 0x00, 0x08, 0xff, 0xff, 0xfe, 0xff},
             CyclingPowerMeasurement{300, RevolutionData{0x12345678, 2048},
                                     RevolutionData{65535, 65534}}},
        Form{"BalanceAndTorqueBeforeTheCrank",
             {0x25, 0x00, 0x96, 0x00, 100, 0x40, 0x01, 0x10, 0x00, 0x00, 0x04},
             CyclingPowerMeasurement{150, std::nullopt, RevolutionData{16, 1024}}},
        // Extreme forces, torques and angles, dead spots and energy flagged but not sent.
        Form{"FieldsAfterTheCrankNotRead",
             {0xe0, 0x0f, 0x96, 0x00, 0x10, 0x00, 0x00, 0x04},
             CyclingPowerMeasurement{150, std::nullopt, RevolutionData{16, 1024}}},
        Form{"BackwardsPowerIsZero", {0x00, 0x00, 0xfb, 0xff}, CyclingPowerMeasurement{0}},
        Form{"WildPowerIsNoneTheCrankStays",
             {0x20, 0x00, 0xff, 0x7f, 0x10, 0x00, 0x00, 0x04},
             CyclingPowerMeasurement{std::nullopt, std::nullopt, RevolutionData{16, 1024}}},
        Form{"CrankCut", {0x20, 0x00, 0x96, 0x00, 0x10, 0x00, 0x00}, std::nullopt},
        Form{"WheelCut", {0x10, 0x00, 0x96, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}, std::nullopt},
        Form{"TorqueCut", {0x24, 0x00, 0x96, 0x00, 0x40}, std::nullopt},
        Form{"PowerCut", {0x00, 0x00, 0x96}, std::nullopt},
        Form{"FlagsOnly", {0x00, 0x00}, std::nullopt}, Form{"Empty", {}, std::nullopt}),
    [](const testing::TestParamInfo<Form>& info) { return info.param.name; });
} // namespace
