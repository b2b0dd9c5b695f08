/*
 * Checks the FIT checksum against a known value, in pieces and over its own result.
 */
#include "fit_export/fit_crc.h"
#include <gtest/gtest.h>
#include <string_view>

using namespace rideo;

namespace {
std::uint16_t crcOf(std::string_view text) {
  return FitCrc::of({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}
} // namespace

TEST(FitCrc, MatchesTheCheckValueOfItsPolynomial) {
  EXPECT_EQ(crcOf("123456789"), 0xBB3D);
  EXPECT_EQ(crcOf(""), 0x0000);
}

TEST(FitCrc, RunsOnAcrossPieces) {
  const std::string_view text = "123456789";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  // The first four bytes' result is the starting value for the other five, so a long file can be
  // summed in parts.
  EXPECT_EQ(FitCrc::update(FitCrc::of({bytes, 4}), {bytes + 4, 5}), 0xBB3D);
}

TEST(FitCrc, OfDataFollowedByItsOwnCrcIsZero) {
  std::vector<std::uint8_t> bytes{'.', 'F', 'I', 'T', 0x10, 0x54};
  const std::uint16_t crc = FitCrc::of(bytes);
  // Low byte first, as in the file; swapped bytes would not bring the sum to zero.
  bytes.push_back(static_cast<std::uint8_t>(crc));
  bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
  EXPECT_EQ(FitCrc::of(bytes), 0);
}
