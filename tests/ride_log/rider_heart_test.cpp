/*
 * Takes a rider's heart settings through the log in both directions. The first test writes with
 * RiderHeart and checks by plain SQL and by reading back; the others have plain SQL write the file
 * and RiderHeart read it. Values are optional throughout, so an absent one means "not set" and
 * never zero.
 */
#include "ride_log/rider_heart.h"
#include "tests/support/folder_contents.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/test_paths.h"
#include <gtest/gtest.h>

using namespace rideo;

// The heart settings through the log, written by the program and read back by plain SQL, and
// written by another tool and read by the program.
namespace {
namespace fs = std::filesystem;

// An unset value equals only another unset one, so a setting read as 0 would not pass for a
// missing one.
bool same(const SetHeart& a, const SetHeart& b) {
  return a.maximum == b.maximum && a.resting == b.resting && a.threshold == b.threshold &&
         a.female == b.female;
}

TEST(RiderHeart, AValueSetKeepsTheOthersAndEachRiderHasTheirOwn) {
  const fs::path log = TestPaths::freshFolder("heart-write") / "ridelog.db";
  {
    const auto db = RideLogSchema::openForWriting(log);
    RiderHeart::write(*db, {1, "Ann"}, {190, std::nullopt, std::nullopt, true});
    // Only the resting rate is given; the empty fields leave the stored 190 and the sex as they
    // were instead of clearing them.
    RiderHeart::write(*db, {1, "Ann"}, {std::nullopt, 52, std::nullopt, std::nullopt});
    RiderHeart::write(*db, {1, "Bob"}, {std::nullopt, std::nullopt, 160, false});
  }
  EXPECT_EQ(PlainSqlite::query(log, "SELECT slot, rider, max_heart_rate, resting_heart_rate, "
                                    "threshold_heart_rate, sex FROM heart_settings ORDER BY rider"),
            (PlainSqlite::Rows{{"1", "Ann", "190", "52", "NULL", "female"},
                               {"1", "Bob", "NULL", "NULL", "160", "male"}}));
  const RideLogSchema::ReadableLog read = RideLogSchema::openForReading(log);
  EXPECT_TRUE(same(RiderHeart::read(read, {1, "Ann"}), {190, 52, std::nullopt, true}));
  // Slot and name together are the key: the same name in slot 2 has no settings, which is an empty
  // result and not an error.
  EXPECT_TRUE(same(RiderHeart::read(read, {2, "Ann"}), {}));
  EXPECT_EQ(RiderHeart::readAll(read).size(), 2u);
}

TEST(RiderHeart, WhatAnotherToolStoredThatIsNoSettingIsNotSet) {
  const fs::path log = TestPaths::freshFolder("heart-other") / "ridelog.db";
  RideLogSchema::openForWriting(log);
  // SQLite keeps 185.5 and 'sixty' as they are even in an INTEGER column. Of Cy's values only 160
  // is usable, and each bad one is dropped by itself; Ed's slot is text, so his whole row is
  // passed over, leaving two riders.
  PlainSqlite::run(log, "INSERT INTO heart_settings VALUES (3, 'Cy', 185.5, 'sixty', 160, "
                        "'other'), (4, 'Di', 180, 55, NULL, 'female'), ('x', 'Ed', 1, 1, 1, "
                        "'male')");
  const RideLogSchema::ReadableLog read = RideLogSchema::openForReading(log);
  EXPECT_TRUE(same(RiderHeart::read(read, {3, "Cy"}), {std::nullopt, std::nullopt, 160, {}}));
  const auto all = RiderHeart::readAll(read);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(same(all.at({4, "Di"}), {180, 55, std::nullopt, true}));
}

TEST(RiderHeart, AnOlderLogHasNoSettingsAndReadingItChangesNoByte) {
  const fs::path log = TestPaths::freshFolder("heart-old") / "ridelog.db";
  PlainSqlite::run(log, std::string(PlainSqlite::VersionOneSchema) +
                            "INSERT INTO rides (slot, rider) VALUES (1, 'Ann');"
                            "PRAGMA user_version = 1;");
  const std::string before = FolderContents::bytesOf(log);
  {
    const RideLogSchema::ReadableLog read = RideLogSchema::openForReading(log);
    // A version-1 log is opened without upgrading it, and this flag says that it has no settings
    // to query; both reading calls must then give nothing instead of failing.
    EXPECT_FALSE(read.heartSettings);
    EXPECT_TRUE(same(RiderHeart::read(read, {1, "Ann"}), {}));
    EXPECT_TRUE(RiderHeart::readAll(read).empty());
  }
  EXPECT_EQ(FolderContents::bytesOf(log), before);
}
} // namespace
