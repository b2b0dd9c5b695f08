/*
 * Checks the file that holds one fixed-size record per slot, by saving, loading and updating
 * profiles and then looking at the raw bytes. A record's place follows from its slot alone, so
 * writing one must leave the others as they were and may lengthen the file but not shorten it.
 * What lies past the end loads as zero bytes. Expected records come from UserRecord::encode, so
 * these tests settle where a record goes, while its inner layout is tested with UserRecord.
 */
#include "profile/user_file.h"
#include "profile/user_record.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_paths.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

using namespace rideo;

namespace {
std::vector<std::uint8_t> fileBytes() {
  std::ifstream in(std::string(UserFile::Name), std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Slots count from 1, so slot 5 starts at byte 4 x 74 = 296. The file must reach the end of the
// slot, as the iterators are not checked; callers assert the size first.
std::vector<std::uint8_t> recordIn(const std::vector<std::uint8_t>& file, int slot) {
  const auto start = file.begin() + (slot - 1) * UserRecord::Size;
  return std::vector<std::uint8_t>(start, start + UserRecord::Size);
}

std::vector<std::uint8_t> encoded(const UserProfile& profile) {
  const auto record = UserRecord::encode(profile);
  return std::vector<std::uint8_t>(record.bytes.begin(), record.bytes.end());
}

UserProfile rider(std::string name, std::int16_t age, std::int16_t level) {
  UserProfile profile;
  profile.name = std::move(name);
  profile.age = age;
  profile.startDate = "12-01-2026";
  profile.level = level;
  profile.workoutDates = {"12-23-2026", "12-21-2026", "08-10-1990", "08-10-1990"};
  return profile;
}

// The folder is asked for under the running test's name and has to start without a user file: one
// test needs it missing, and the sizes checked in others assume no earlier records.
class UserFileTest : public testing::Test {
protected:
  HeadlessRun run;
  TestPaths::InFolder folder{
      TestPaths::freshFolder(testing::UnitTest::GetInstance()->current_test_info()->name())};
};

TEST_F(UserFileTest, LoadFromAMissingFileCreatesItEmpty) {
  // The profile starts out filled in, so the zeros below show that the load overwrote each field.
  UserProfile profile = rider("Ann", 35, 4);
  UserFile::load(7, profile);
  ASSERT_TRUE(std::filesystem::exists(UserFile::Name));
  EXPECT_EQ(std::filesystem::file_size(UserFile::Name), 0u);
  EXPECT_EQ(profile.slot, 7);
  EXPECT_EQ(profile.name, std::string(20, '\0'));
  EXPECT_EQ(profile.startDate, std::string(10, '\0'));
  for (const auto& date : profile.workoutDates)
    EXPECT_EQ(date, std::string(10, '\0'));
  EXPECT_EQ(profile.age, 0);
  EXPECT_EQ(profile.level, 0);
}

TEST_F(UserFileTest, SaveWritesTheRecordAtItsSlot) {
  const UserProfile ann = rider("Ann", 35, 12);
  UserFile::save(5, ann);
  const auto file = fileBytes();
  // Five records of 74 bytes: the four unwritten slots before it take up their room too.
  ASSERT_EQ(file.size(), 370u);
  EXPECT_EQ(recordIn(file, 5), encoded(ann));
  // Fixed offsets, independent of encode: the low bytes of the age and the level.
  EXPECT_EQ(file[296 + 30], 35);
  EXPECT_EQ(file[296 + 32], 12);

  // A lower slot fills its own bytes only; the file is never shortened.
  const UserProfile bob = rider("Bob", 41, 3);
  UserFile::save(2, bob);
  const auto after = fileBytes();
  ASSERT_EQ(after.size(), 370u);
  EXPECT_EQ(recordIn(after, 2), encoded(bob));
  EXPECT_EQ(recordIn(after, 5), encoded(ann));
}

TEST_F(UserFileTest, NamesComeBackAtTheirFieldWidth) {
  // An empty name that was saved comes back as blanks, which tells it apart from the zero bytes of
  // a slot never written.
  const struct {
    std::string typed, loaded;
  } cases[] = {
      {"Alexandra Montgomery-Smythe", "Alexandra Montgomery"},
      {"Ann", "Ann" + std::string(17, ' ')},
      {"", std::string(20, ' ')},
      {std::string(20, 'z'), std::string(20, 'z')},
  };
  for (const auto& c : cases) {
    // Every round writes over slot 1, so a short name would show any letters left from the longer
    // one before it.
    UserFile::save(1, rider(c.typed, 30, 2));
    UserProfile back;
    UserFile::load(1, back);
    EXPECT_EQ(back.name, c.loaded) << c.typed;
    EXPECT_EQ(back.age, 30);
    EXPECT_EQ(back.level, 2);
    EXPECT_EQ(back.startDate, "12-01-2026");
    EXPECT_EQ(back.workoutDates[0], "12-23-2026");
    EXPECT_EQ(back.workoutDates[3], "08-10-1990");
  }
}

TEST_F(UserFileTest, NeverWrittenSlotSavesBackAsZeroBytes) {
  UserFile::save(1, rider("Ann", 35, 4));
  UserProfile profile;
  UserFile::load(3, profile);
  EXPECT_EQ(std::filesystem::file_size(UserFile::Name), 74u); // a load writes nothing
  // Saving slot 3 takes the file from 74 to 222 bytes, with slot 2 as a gap between. The zeros
  // must not turn into blanks on the way.
  UserFile::save(3, profile);
  const auto file = fileBytes();
  ASSERT_EQ(file.size(), 3u * 74u);
  EXPECT_EQ(recordIn(file, 3), std::vector<std::uint8_t>(74, 0));
}

TEST_F(UserFileTest, DamagedLevelLoadsAsItStands) {
  // Neither value is brought into a range, on saving or on loading.
  UserFile::save(4, rider("Ann", -5, 200));
  UserProfile profile;
  UserFile::load(4, profile);
  EXPECT_EQ(profile.level, 200);
  EXPECT_EQ(profile.age, -5);
}
TEST_F(UserFileTest, AnUpdateChangesTheSlotAsItIsNowOrLeavesTheFileAsItWas) {
  UserFile::save(1, rider("Ann", 35, 4));
  UserFile::save(3, rider("Cy", 50, 7));
  const auto before = fileBytes();
  UserFile::update(1, [](UserProfile& now) {
    // The callback returns false, so this change to its copy must not reach the file.
    now.level = 5;
    return false;
  });
  EXPECT_EQ(fileBytes(), before);
  UserFile::update(1, [](UserProfile& now) {
    EXPECT_EQ(now.slot, 1);
    EXPECT_EQ(now.name, "Ann" + std::string(17, ' '));
    EXPECT_EQ(now.level, 4);
    now.level = 5;
    return true;
  });
  const auto after = fileBytes();
  ASSERT_EQ(after.size(), before.size()); // never shortened
  // Comparing the whole record shows that the other fields survived. The name now carries its
  // padding, which encodes to the same bytes as the plain "Ann".
  EXPECT_EQ(recordIn(after, 1), encoded(rider("Ann", 35, 5)));
  EXPECT_EQ(recordIn(after, 3), recordIn(before, 3));
}
} // namespace
