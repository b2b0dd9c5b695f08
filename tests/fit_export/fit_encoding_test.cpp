#include "fit_export/fit_activity.h"
#include "fit_export/fit_crc.h"
#include "fit_export/fit_encoding.h"
#include "tests/fit_export/ride_fixtures.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace rideo;

namespace {
using Bytes = std::vector<std::uint8_t>;

Bytes golden() {
  std::ifstream in(RIDEO_SOURCE_DIR "/tests/fit_export/golden/tiny_ride.fit", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes tinyRide() {
  const LoggedRide ride = RideFixtures::tiny();
  return FitEncoding::file(
      fitActivity(ride, *StartTime::parse(ride.started), RideFixtures::tinyHeartRate()));
}

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(from),
          bytes.begin() + static_cast<std::ptrdiff_t>(from + count)};
}
} // namespace

TEST(FitEncoding, TheTinyRideIsTheGoldenFile) {
  const Bytes expected = golden();
  ASSERT_EQ(expected.size(), 377u);
  EXPECT_EQ(tinyRide(), expected);
}

// The golden file's opening, byte by byte as the protocol lays it out.
TEST(FitEncoding, GoldenFileHeaderAndFirstMessages) {
  const Bytes file = golden();
  ASSERT_EQ(file.size(), 377u);
  // Header: size 14, protocol 1.0, profile 21.32, data size 361 = 377 - 14 - 2, ".FIT".
  EXPECT_EQ(slice(file, 0, 12),
            (Bytes{0x0E, 0x10, 0x54, 0x08, 0x69, 0x01, 0x00, 0x00, '.', 'F', 'I', 'T'}));
  // The header's CRC covers its first 12 bytes; the file's last two cover all before them.
  EXPECT_EQ(file[12] | file[13] << 8, FitCrc::of(slice(file, 0, 12)));
  EXPECT_EQ(file[375] | file[376] << 8, FitCrc::of(slice(file, 0, 375)));
  // Definition of local type 0 as file_id (global 0), little-endian, five fields:
  // type enum, manufacturer uint16, product uint16, time_created uint32, product_name string[13].
  EXPECT_EQ(slice(file, 14, 21),
            (Bytes{0x40, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x01, 0x00, 0x01, 0x02,
                   0x84, 0x02, 0x02, 0x84, 0x04, 0x04, 0x86, 0x08, 0x0D, 0x07}));
  // Its data: activity (4), development (255), product 1, 2026-12-24T17:30:05Z as
  // 1798133405 - 631065600 = 1167067805 = 0x45900A9D, then the name and its zero.
  EXPECT_EQ(slice(file, 35, 10),
            (Bytes{0x00, 0x04, 0xFF, 0x00, 0x01, 0x00, 0x9D, 0x0A, 0x90, 0x45}));
  EXPECT_EQ(slice(file, 45, 13),
            (Bytes{'R', 'I', 'D', 'E', 'O', 'M', 'E', 'T', 'R', 'I', 'C', 'S', 0}));
  // Local type 1, file_creator (49): software_version uint16, 100 for version 1.0.
  EXPECT_EQ(slice(file, 58, 12),
            (Bytes{0x41, 0x00, 0x00, 0x31, 0x00, 0x01, 0x00, 0x02, 0x84, 0x01, 0x64, 0x00}));
  // Local type 2, device_info (23) of the creator (device index 0): timestamp, index,
  // manufacturer, product, software_version, source_type local (5), product_name.
  EXPECT_EQ(slice(file, 70, 27), (Bytes{0x42, 0x00, 0x00, 0x17, 0x00, 0x07, 0xFD, 0x04, 0x86,
                                        0x00, 0x01, 0x02, 0x02, 0x02, 0x84, 0x04, 0x02, 0x84,
                                        0x05, 0x02, 0x84, 0x19, 0x01, 0x00, 0x1B, 0x0D, 0x07}));
  EXPECT_EQ(slice(file, 97, 13),
            (Bytes{0x02, 0x9D, 0x0A, 0x90, 0x45, 0x00, 0xFF, 0x00, 0x01, 0x00, 0x64, 0x00, 0x05}));
  EXPECT_EQ(slice(file, 110, 13),
            (Bytes{'R', 'I', 'D', 'E', 'O', 'M', 'E', 'T', 'R', 'I', 'C', 'S', 0}));
  // Local type 3, event (21): timestamp, event, event_type; then timer (0) start (0).
  EXPECT_EQ(slice(file, 123, 15), (Bytes{0x43, 0x00, 0x00, 0x15, 0x00, 0x03, 0xFD, 0x04, 0x86, 0x00,
                                         0x01, 0x00, 0x01, 0x01, 0x00}));
  EXPECT_EQ(slice(file, 138, 7), (Bytes{0x03, 0x9D, 0x0A, 0x90, 0x45, 0x00, 0x00}));
  // Record (20) without a pulse at second 0, then one with heart_rate (field 3) 90 at second 1.
  EXPECT_EQ(slice(file, 145, 14), (Bytes{0x44, 0x00, 0x00, 0x14, 0x00, 0x01, 0xFD, 0x04, 0x86, 0x04,
                                         0x9D, 0x0A, 0x90, 0x45}));
  EXPECT_EQ(slice(file, 159, 18), (Bytes{0x45, 0x00, 0x00, 0x14, 0x00, 0x02, 0xFD, 0x04, 0x86, 0x03,
                                         0x01, 0x02, 0x05, 0x9E, 0x0A, 0x90, 0x45, 0x5A}));
  // The timer's stop_all (4) at second 1 takes event's local type 3 again, with no definition.
  EXPECT_EQ(slice(file, 177, 7), (Bytes{0x03, 0x9E, 0x0A, 0x90, 0x45, 0x00, 0x04}));
}

TEST(FitEncoding, ALayoutSeenBeforeKeepsItsLocalType) {
  FitRecordWriter writer;
  const FitMessage a{20, {{253, FitBaseType::Uint32, 1, {}}}};
  const FitMessage b{20, {{253, FitBaseType::Uint32, 2, {}}, {3, FitBaseType::Uint8, 80, {}}}};
  FitEncoding::append(writer, a);
  FitEncoding::append(writer, b);
  const std::size_t twoDefinitions = writer.bytes.size();
  FitEncoding::append(writer, a);
  FitEncoding::append(writer, b);
  EXPECT_EQ(writer.bytes.size(), twoDefinitions + 5 + 6);
  EXPECT_EQ(slice(writer.bytes, twoDefinitions, 11),
            (Bytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x50}));
}

TEST(FitEncoding, MoreThanSixteenLayoutsReuseLocalTypesWithANewDefinition) {
  FitRecordWriter writer;
  for (std::uint8_t n = 0; n < 17; ++n)
    FitEncoding::append(writer,
                        {static_cast<std::uint16_t>(100 + n), {{0, FitBaseType::Uint8, n, {}}}});
  // Each: definition (6 + 3) and data (2); the 17th redefines local type 0.
  ASSERT_EQ(writer.bytes.size(), 17u * 11);
  EXPECT_EQ(writer.bytes[16 * 11], 0x40);
  EXPECT_EQ(writer.bytes[16 * 11 + 3], 116);
  EXPECT_EQ(writer.bytes[16 * 11 + 9], 0x00);
  EXPECT_EQ(writer.bytes[15 * 11], 0x4F);
}
