/*
 * Exports fixture rides to real files and has an independent decoder compare them with
 * expectations written as JSON. Status 0 means that the file agrees. Two tests run the whole way
 * from exportFit to the decoder, and two use the stored golden file, one of them with false
 * expectations to show that a mismatch is noticed.
 */
#include "fit_export/fit_export.h"
#include "tests/fit_export/ride_fixtures.h"
#include "tests/support/fit_decoder.h"
#include "tests/support/test_paths.h"
#include <gtest/gtest.h>
#include <sstream>

using namespace rideo;

// What we write, read back by Garmin's own decoder.
TEST(FitDecoder, ACompletedRideWithAPulseDecodesWithItsThreeLaps) {
  // Stands first in each test, ahead of any export or decoding.
  RIDEO_REQUIRE_FIT_DECODER();
  std::string notes;
  const auto written = exportFit(
      {RideFixtures::completed()}, [](std::int64_t) { return RideFixtures::pulse(5, 835); },
      TestPaths::freshFolder("fit_decoded_completed"), notes);
  ASSERT_EQ(written.size(), 1u);
  // Second 0 counts too, so 840 s make 841 records.
  const auto result = FitDecoder::decode(
      written[0],
      R"({"seconds": 840, "laps": [240, 360, 240], "year": 2026, "heartRate": true, "records": 841})");
  EXPECT_EQ(result.status, 0) << result.output;
}

TEST(FitDecoder, AnEscStoppedRideDecodesWithTwoLapsAndNoPulse) {
  RIDEO_REQUIRE_FIT_DECODER();
  std::string notes;
  const auto written = exportFit(
      {RideFixtures::stoppedInWorkout()},
      [](std::int64_t) { return std::vector<HeartRateSample>{}; },
      TestPaths::freshFolder("fit_decoded_stopped"), notes);
  ASSERT_EQ(written.size(), 1u);
  // The half second shows in the ride's length and its last lap, 300.5 - 240 = 60.5, but adds no
  // record: seconds 0 to 300 make 301.
  const auto result = FitDecoder::decode(
      written[0],
      R"({"seconds": 300.5, "laps": [240, 60.5], "year": 2026, "heartRate": false, "records": 301})");
  EXPECT_EQ(result.status, 0) << result.output;
}

TEST(FitDecoder, TheGoldenFileDecodes) {
  RIDEO_REQUIRE_FIT_DECODER();
  const auto result = FitDecoder::decode(
      RIDEO_SOURCE_DIR "/tests/fit_export/golden/tiny_ride.fit",
      R"({"seconds": 1.5, "laps": [1.5], "year": 2026, "heartRate": true, "records": 2})");
  EXPECT_EQ(result.status, 0) << result.output;
}

// The checker itself refuses a file that is not what the log says.
TEST(FitDecoder, AWrongExpectationFails) {
  RIDEO_REQUIRE_FIT_DECODER();
  // The two laps add up to the 3 s claimed, so the expectation agrees with itself and only the
  // file contradicts it.
  const auto result =
      FitDecoder::decode(RIDEO_SOURCE_DIR "/tests/fit_export/golden/tiny_ride.fit",
                         R"({"seconds": 3, "laps": [1.5, 1.5], "year": 2025, "heartRate": false})");
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find("1 laps, not 2"), std::string::npos) << result.output;
}
