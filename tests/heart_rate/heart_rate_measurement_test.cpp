/*
 * Feeds raw heart-rate notifications to decodeHeartRateMeasurement and compares what comes out,
 * field by field. One test body serves a table of byte strings, each a flags byte followed by the
 * fields it announces. A row without an expected value is one the decoder has to refuse as a
 * whole.
 */
#include "heart_rate/heart_rate_measurement.h"
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace rideo;

namespace {
struct Form {
  // Becomes the end of the test's name, so it has to be unique in the table and made of letters
  // and digits.
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::optional<HeartRateMeasurement> expected;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
  // raw bytes.
  friend void PrintTo(const Form& c, std::ostream* os) { *os << c.name; }
};

HeartRateMeasurement rate(std::uint16_t bpm, std::optional<std::uint16_t> energy = std::nullopt,
                          std::vector<std::uint16_t> rr = {}) {
  return {bpm, energy, std::move(rr)};
}

class Decoding : public testing::TestWithParam<Form> {};

TEST_P(Decoding, ReadsTheFlagsAndFields) {
  const auto got = decodeHeartRateMeasurement(GetParam().bytes);
  const auto& expected = GetParam().expected;
  // Has to be an ASSERT: going on after a mismatch would dereference an empty optional below.
  ASSERT_EQ(got.has_value(), expected.has_value());
  if (!expected)
    return;
  EXPECT_EQ(got->bpm, expected->bpm);
  EXPECT_EQ(got->energyKilojoules, expected->energyKilojoules);
  // Intervals are compared in the units they were sent in: bytes 0x00 0x04 stay 1024, with no
  // conversion to milliseconds.
  EXPECT_EQ(got->rrIntervals, expected->rrIntervals);
}

// Fields are low byte first. Flag 0x01 widens the rate: 0x2c 0x01 is 300 and refused, where the
// low byte alone would pass as 44. Flag 0x08 adds energy: 0x10 0x27 is 10000. Flag 0x10 adds
// intervals up to the end. Flag 0x04 without 0x02 means no skin contact, which voids the rate. A
// cut rate or energy voids everything, but half an interval is just dropped. 0x1f sets all five:
// rate 180, energy 1, interval 512.
INSTANTIATE_TEST_SUITE_P(
    HeartRateMeasurement, Decoding,
    testing::Values(
        Form{"EightBit", {0x00, 72}, rate(72)}, Form{"SixteenBit", {0x01, 0xb4, 0x00}, rate(180)},
        Form{"SixteenBitLowByteOnly", {0x01, 0x48, 0x00}, rate(72)},
        // Only a rate a heart can beat at, 25 to 250, in either form.
        Form{"EightBitBelowThePlausible", {0x00, 24}, std::nullopt},
        Form{"EightBitLowestPlausible", {0x00, 25}, rate(25)},
        Form{"EightBitHighestPlausible", {0x00, 250}, rate(250)},
        Form{"EightBitAboveThePlausible", {0x00, 251}, std::nullopt},
        Form{"EightBitOne", {0x00, 1}, std::nullopt},
        Form{"EightBitHighest", {0x00, 255}, std::nullopt},
        Form{"SixteenBitBelowThePlausible", {0x01, 24, 0x00}, std::nullopt},
        Form{"SixteenBitLowestPlausible", {0x01, 25, 0x00}, rate(25)},
        Form{"SixteenBitHighestPlausible", {0x01, 250, 0x00}, rate(250)},
        Form{"SixteenBitAboveThePlausible", {0x01, 251, 0x00}, std::nullopt},
        Form{"SixteenBitThreeHundred", {0x01, 0x2c, 0x01}, std::nullopt},
        Form{"SixteenBitHighByteOnly", {0x01, 0x00, 0x01}, std::nullopt},
        Form{"ImplausibleWithEnergyAndIntervals",
             {0x19, 0x2c, 0x01, 0x01, 0x00, 0x00, 0x02},
             std::nullopt},
        Form{"ContactNotSupported", {0x02, 72}, rate(72)},
        Form{"ContactDetected", {0x06, 72}, rate(72)},
        Form{"ContactNotDetected", {0x04, 72}, std::nullopt},
        Form{"ContactNotDetectedWide", {0x05, 0x48, 0x00}, std::nullopt},
        Form{"Energy", {0x08, 72, 0x10, 0x27}, rate(72, 10000)},
        Form{"EnergyCut", {0x08, 72, 0x10}, std::nullopt},
        Form{"OneInterval", {0x10, 72, 0x00, 0x04}, rate(72, std::nullopt, {1024})},
        Form{"TwoIntervals",
             {0x10, 72, 0x00, 0x04, 0x55, 0x03},
             rate(72, std::nullopt, {1024, 853})},
        Form{"HalfAnInterval", {0x10, 72, 0x00, 0x04, 0x55}, rate(72, std::nullopt, {1024})},
        Form{"NoIntervalYet", {0x10, 72}, rate(72)},
        Form{"EverythingWide", {0x1f, 0xb4, 0x00, 0x01, 0x00, 0x00, 0x02}, rate(180, 1, {512})},
        Form{"ZeroRate", {0x00, 0}, std::nullopt}, Form{"Empty", {}, std::nullopt},
        Form{"FlagsOnly", {0x00}, std::nullopt}, Form{"WideCut", {0x01, 0x2c}, std::nullopt},
        Form{"ReservedBitsIgnored", {0xe0, 72}, rate(72)}),
    [](const testing::TestParamInfo<Form>& info) { return info.param.name; });
} // namespace
