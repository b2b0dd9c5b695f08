/*
 * Checks decodeCscMeasurement on raw byte strings, one named case per row of the table at the end.
 * The parameterised test compares the wheel and crank data separately, and a message that is cut
 * short must give no measurement at all.
 */
#include "bike/csc_measurement.h"
#include "tests/bike/revolution_printing.h"
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace rideo;

namespace {
struct Form {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // A nullopt means the bytes are refused; an empty CscMeasurement means they are accepted but
  // carry neither count.
  std::optional<CscMeasurement> expected;
  friend void PrintTo(const Form& c, std::ostream* os) { *os << c.name; }
};

class CscDecoding : public testing::TestWithParam<Form> {};

TEST_P(CscDecoding, ReadsTheRevolutions) {
  const auto got = decodeCscMeasurement(GetParam().bytes);
  const auto& expected = GetParam().expected;
  // Must be ASSERT: it leaves the test when only one side has a value, so got is not dereferenced
  // while empty.
  ASSERT_EQ(got.has_value(), expected.has_value());
  if (!expected)
    return;
  EXPECT_EQ(got->wheel, expected->wheel);
  EXPECT_EQ(got->crank, expected->crank);
}

// Bit 0 of the first byte announces the wheel, with a 4-byte count and 2-byte time, and bit 1 the
// crank, with 2 bytes each. Numbers are low byte first: 78 56 34 12 is 0x12345678 and 00 04 is
// 1024. Flags 0xfc leave both bits clear.
INSTANTIATE_TEST_SUITE_P(
    Forms, CscDecoding,
    testing::Values(Form{"Wheel",
                         {0x01, 0x78, 0x56, 0x34, 0x12, 0x00, 0x04},
                         CscMeasurement{RevolutionData{0x12345678, 1024}}},
                    Form{"Crank",
                         {0x02, 0x10, 0x00, 0x00, 0x08},
                         CscMeasurement{std::nullopt, RevolutionData{16, 2048}}},
                    Form{"WheelThenCrank",
                         {0x03, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe, 0xff},
                         CscMeasurement{RevolutionData{0xffffffff, 65535},
                                        RevolutionData{65535, 65534}}},
                    Form{"Neither", {0x00}, CscMeasurement{}},
                    Form{"ReservedFlagsIgnored", {0xfc}, CscMeasurement{}},
                    Form{"WheelCut", {0x01, 0x78, 0x56, 0x34, 0x12, 0x00}, std::nullopt},
                    Form{"CrankCut", {0x02, 0x10, 0x00, 0x00}, std::nullopt},
                    Form{"CrankCutAfterTheWheel",
                         {0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x10, 0x00, 0x00},
                         std::nullopt},
                    Form{"Empty", {}, std::nullopt}),
    [](const testing::TestParamInfo<Form>& info) { return info.param.name; });
} // namespace
