/*
 * Checks the 74-byte record a profile is stored in: 20 bytes of name, 10 of start date, two each
 * for age and level, then four dates of 10. Encoding cuts or pads texts to their width, and
 * decoding hands back the full width, padding included. That is why any record, even a blank or
 * damaged one, can be decoded and encoded again without changing a byte.
 */
#include "profile/user_record.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rideo;

namespace {
std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

UserProfile knownRider() {
  UserProfile profile;
  profile.name = "Ann";
  profile.age = 35;
  profile.startDate = "08-10-1990";
  profile.level = 12;
  profile.workoutDates = {"12-23-2026", "12-21-2026", "12-19-2026", "08-10-1990"};
  return profile;
}

TEST(UserRecord, EncodesEveryFieldAtItsPlace) {
  // Written out by hand and not taken from the code under test: the name with 17 blanks after it,
  // then the date, with no terminator or separator.
  std::vector<std::uint8_t> expected = bytesOf("Ann                 08-10-1990");
  expected.insert(expected.end(), {35, 0, 12, 0});
  for (auto date : {"12-23-2026", "12-21-2026", "12-19-2026", "08-10-1990"}) {
    const auto field = bytesOf(date);
    expected.insert(expected.end(), field.begin(), field.end());
  }
  ASSERT_EQ(expected.size(), 74u);
  const UserRecord record = UserRecord::encode(knownRider());
  EXPECT_EQ(std::vector<std::uint8_t>(record.bytes.begin(), record.bytes.end()), expected);
}

TEST(UserRecord, StoresWordsLowByteFirst) {
  // 300 is 1 x 256 + 44, so it needs both bytes. The negative values show that the sign survives:
  // -2 is stored as FE FF.
  const struct {
    std::int16_t value;
    std::uint8_t low, high;
  } cases[] = {{35, 35, 0}, {12, 12, 0}, {300, 44, 1}, {-2, 0xFE, 0xFF}, {-32768, 0, 0x80}};
  for (const auto& c : cases) {
    UserProfile profile;
    profile.age = c.value;
    profile.level = c.value;
    const UserRecord record = UserRecord::encode(profile);
    EXPECT_EQ(record.bytes[30], c.low) << c.value;
    EXPECT_EQ(record.bytes[31], c.high) << c.value;
    EXPECT_EQ(record.bytes[32], c.low) << c.value;
    EXPECT_EQ(record.bytes[33], c.high) << c.value;
    UserProfile back;
    UserRecord::decode(record, back);
    EXPECT_EQ(back.age, c.value);
    EXPECT_EQ(back.level, c.value);
  }
}

TEST(UserRecord, CutsLongTextsAndPadsShortOnes) {
  UserProfile profile;
  profile.name = "Alexandra Montgomery-Smythe";
  profile.startDate = "1-2-90";
  profile.workoutDates = {"08-10-1990 and more", "", "x", "12-23-2026"};
  UserProfile back;
  UserRecord::decode(UserRecord::encode(profile), back);
  EXPECT_EQ(back.name, "Alexandra Montgomery");
  EXPECT_EQ(back.startDate, "1-2-90    ");
  const std::array<std::string, 4> dates = {"08-10-1990", "          ", "x         ", "12-23-2026"};
  EXPECT_EQ(back.workoutDates, dates);

  // The profile decoded into still holds the long name, so this also shows that a shorter one
  // replaces it entirely.
  profile.name = "Bob";
  UserRecord::decode(UserRecord::encode(profile), back);
  EXPECT_EQ(back.name, "Bob" + std::string(17, ' '));
}

TEST(UserRecord, NeverWrittenRecordComesBackUnchanged) {
  const UserRecord zeros{};
  UserProfile profile = knownRider();
  UserRecord::decode(zeros, profile);
  EXPECT_EQ(profile.name, std::string(20, '\0'));
  EXPECT_EQ(profile.startDate, std::string(10, '\0'));
  for (const auto& date : profile.workoutDates)
    EXPECT_EQ(date, std::string(10, '\0'));
  EXPECT_EQ(profile.age, 0);
  EXPECT_EQ(profile.level, 0);
  // A text of 20 zero characters already has the full width, so encoding adds no blanks to it. If
  // decoding stopped at the first zero, the record would come back filled with blanks.
  EXPECT_EQ(UserRecord::encode(profile).bytes, zeros.bytes);
}

TEST(UserRecord, KeepsEveryByteOfADamagedRecord) {
  // The bytes run from 255 down to 36 in steps of 3, all different, so a swapped or dropped byte
  // cannot go unnoticed. Many are above 127, outside plain ASCII.
  UserRecord record;
  for (int i = 0; i < UserRecord::Size; ++i)
    record.bytes[i] = static_cast<std::uint8_t>(255 - i * 3);
  UserProfile profile;
  UserRecord::decode(record, profile);
  EXPECT_EQ(UserRecord::encode(profile).bytes, record.bytes);
}

TEST(UserRecord, LeavesTheSlotAlone) {
  UserProfile profile;
  // The slot is not among the stored bytes, so decoding cannot know it and must leave the caller's
  // value.
  profile.slot = 6;
  UserRecord::decode(UserRecord{}, profile);
  EXPECT_EQ(profile.slot, 6);
}
} // namespace
