/*
 * Checks decodeIndoorBikeData on raw byte strings whose two flag bytes tell which fields follow.
 * The rows cover fields that must be skipped to reach later ones, values at and just past their
 * limits, and messages that end too soon. An implausible value drops only its own field, whereas a
 * missing byte refuses the whole message.
 */
#include "bike/indoor_bike_data.h"
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace rideo;

namespace {
struct Form {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // Fields not named in an expected value stay empty and are compared too, so a decoder that fills
  // in an unannounced field fails.
  std::optional<IndoorBikeData> expected;
  friend void PrintTo(const Form& c, std::ostream* os) { *os << c.name; }
};

class IndoorBikeDataDecoding : public testing::TestWithParam<Form> {};

TEST_P(IndoorBikeDataDecoding, ReadsTheFieldsTheFlagsAnnounce) {
  const auto got = decodeIndoorBikeData(GetParam().bytes);
  const auto& expected = GetParam().expected;
  ASSERT_EQ(got.has_value(), expected.has_value());
  if (!expected)
    return;
  // Compared exactly, without a tolerance: 3000 hundredths must give precisely 30.0, and 11 half
  // turns precisely 5.5.
  EXPECT_EQ(got->speedKmh, expected->speedKmh);
  EXPECT_EQ(got->cadenceRpm, expected->cadenceRpm);
  EXPECT_EQ(got->distanceMetres, expected->distanceMetres);
  EXPECT_EQ(got->resistance, expected->resistance);
  EXPECT_EQ(got->powerWatts, expected->powerWatts);
  EXPECT_EQ(got->heartRateBpm, expected->heartRateBpm);
}

// Every field, each with a value of its own: speed 30.00 km/h, average 25.60, cadence 90,
// average 80, distance 123456 m, resistance -5, power 150 W, average 128, energy 300 kcal,
// 600 an hour, 10 a minute, 140 bpm, 8.0 METs, 3600 s gone, none left.
const std::vector<std::uint8_t> EveryField{
    0xfe, 0x1f, 0xb8, 0x0b, 0x00, 0x0a, 0xb4, 0x00, 0xa0, 0x00, 0x40, 0xe2, 0x01, 0xfb, 0xff,
    0x96, 0x00, 0x80, 0x00, 0x2c, 0x01, 0x58, 0x02, 0x0a, 0x8c, 0x50, 0x10, 0x0e, 0x00, 0x00};

// Works on its own copy, so EveryField stays whole for the other rows. The cut must not exceed the
// size, or the unsigned subtraction wraps. Cutting 6 of the 30 bytes takes the heart rate and all
// after it; cutting 1 takes half of the last time, which is refused although that time is not part
// of the result.
std::vector<std::uint8_t> allBut(std::vector<std::uint8_t> bytes, std::size_t cut) {
  bytes.resize(bytes.size() - cut);
  return bytes;
}

// Bit 0 works in reverse: clear means the speed is present, so flags of 0 still need two more
// bytes. With flags 0x1b the average speed and average cadence, 2 bytes each, are passed over
// before the 3-byte distance 10 27 00, which is 10000. Limits are inclusive: cadence 500 halves is
// 250 and kept, 502 is 251 and dropped; speed 12000 hundredths is 120 and kept. A power of f6 ff
// is -10 and becomes 0, while 4001 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Forms, IndoorBikeDataDecoding,
    testing::Values(
        // Cadence and power flagged, More Data clear: the speed comes first.
        Form{"ThirtyKmhNinetyRpm150Watts",
             {0x44, 0x00, 0xb8, 0x0b, 0xb4, 0x00, 0x96, 0x00},
             IndoorBikeData{.speedKmh = 30.0, .cadenceRpm = 90.0, .powerWatts = 150}},
        Form{"SpeedOnly", {0x00, 0x00, 0xb8, 0x0b}, IndoorBikeData{.speedKmh = 30.0}},
        Form{"MoreDataCarriesNoSpeed",
             {0x45, 0x00, 0xb4, 0x00, 0x96, 0x00},
             IndoorBikeData{.cadenceRpm = 90.0, .powerWatts = 150}},
        Form{"MoreDataAlone", {0x01, 0x00}, IndoorBikeData{}},
        Form{"NoFlagsStillAnnounceTheSpeed", {0x00, 0x00}, std::nullopt},
        Form{"EveryField", EveryField,
             IndoorBikeData{.speedKmh = 30.0,
                            .cadenceRpm = 90.0,
                            .distanceMetres = 123456,
                            .resistance = -5,
                            .powerWatts = 150,
                            .heartRateBpm = 140}},
        Form{"EveryFieldLastByteCut", allBut(EveryField, 1), std::nullopt},
        Form{"EveryFieldHeartRateCut", allBut(EveryField, 6), std::nullopt},
        Form{"AveragesSkippedBeforeTheDistance",
             {0x1b, 0x00, 0x00, 0x0a, 0xa0, 0x00, 0x10, 0x27, 0x00},
             IndoorBikeData{.distanceMetres = 10000}},
        Form{"HeartRateAfterTheEnergy",
             {0x01, 0x03, 0x2c, 0x01, 0x58, 0x02, 0x0a, 72},
             IndoorBikeData{.heartRateBpm = 72}},
        Form{"ZeroHeartRateIsNone", {0x01, 0x02, 0}, IndoorBikeData{}},
        Form{"HalfRpm", {0x05, 0x00, 0x0b, 0x00}, IndoorBikeData{.cadenceRpm = 5.5}},
        Form{"HighestCadence", {0x05, 0x00, 0xf4, 0x01}, IndoorBikeData{.cadenceRpm = 250.0}},
        Form{"WildCadenceIsNone", {0x05, 0x00, 0xf6, 0x01}, IndoorBikeData{}},
        Form{"HighestSpeed", {0x00, 0x00, 0xe0, 0x2e}, IndoorBikeData{.speedKmh = 120.0}},
        Form{"WildSpeedIsNone",
             {0x04, 0x00, 0xff, 0xff, 0xb4, 0x00},
             IndoorBikeData{.cadenceRpm = 90.0}},
        Form{"BackwardsPowerIsZero", {0x41, 0x00, 0xf6, 0xff}, IndoorBikeData{.powerWatts = 0}},
        Form{"WildPowerIsNone", {0x41, 0x00, 0xa1, 0x0f}, IndoorBikeData{}},
        Form{"ReservedFlagsIgnored", {0x01, 0xe0}, IndoorBikeData{}},
        Form{"PowerCut", {0x41, 0x00, 0x96}, std::nullopt}, Form{"Empty", {}, std::nullopt},
        Form{"HalfTheFlags", {0x01}, std::nullopt}),
    [](const testing::TestParamInfo<Form>& info) { return info.param.name; });
} // namespace
