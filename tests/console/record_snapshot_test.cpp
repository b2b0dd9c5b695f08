/*
 * Checks RecordSnapshot::read, which takes a path, a record length and a limit, and returns the
 * records together with an error text that is empty on success. Reading must not create or change
 * the file. A missing file counts as having no records, while a folder or a pipe is an error.
 */
#include "console/record_snapshot.h"
#include "tests/support/test_paths.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace rideo;

namespace {
namespace fs = std::filesystem;

struct Place {
  explicit Place(const std::string& name) : root(TestPaths::freshFolder(name)) {}
  ~Place() { fs::remove_all(root); }
  // Gives a path without creating anything, so a test decides what stands there: bytes, nothing, a
  // folder or a pipe.
  std::string file() const { return (root / "records.dat").string(); }
  fs::path root;
};

TEST(RecordSnapshot, GivesTheRecordsPresentWithAShortLastOnePadded) {
  Place place("snapshot-records");
  std::ofstream(place.file(), std::ios::binary) << "abcdefg";
  // Seven bytes in records of three make 3 + 3 + 1, so there are three records, below the limit of
  // seven, and the last gets two zeros.
  const StoredRecords stored = RecordSnapshot::read(place.file(), 3, 7);
  EXPECT_EQ(stored.error, "");
  ASSERT_EQ(stored.records.size(), 3u);
  EXPECT_EQ(stored.records[1], (std::vector<std::uint8_t>{'d', 'e', 'f'}));
  EXPECT_EQ(stored.records[2], (std::vector<std::uint8_t>{'g', 0, 0}));
}

TEST(RecordSnapshot, ReadsNoMoreThanItIsAskedFor) {
  Place place("snapshot-cap");
  std::ofstream(place.file(), std::ios::binary) << std::string(100, 'x');
  // 100 bytes hold ten records of ten; the limit stops at four.
  EXPECT_EQ(RecordSnapshot::read(place.file(), 10, 4).records.size(), 4u);
}

TEST(RecordSnapshot, AMissingOrEmptyFileHasNoRecordsAndStaysAsItIs) {
  Place place("snapshot-missing");
  StoredRecords stored = RecordSnapshot::read(place.file(), 74, 7);
  EXPECT_EQ(stored.error, "");
  EXPECT_TRUE(stored.records.empty());
  // Checked before the empty file is made, since afterwards a file created by the read could not
  // be noticed.
  EXPECT_FALSE(fs::exists(place.file()));
  std::ofstream(place.file()).close();
  stored = RecordSnapshot::read(place.file(), 74, 7);
  EXPECT_EQ(stored.error, "");
  EXPECT_TRUE(stored.records.empty());
}

TEST(RecordSnapshot, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  Place place("snapshot-odd");
  fs::create_directory(place.file());
  EXPECT_EQ(RecordSnapshot::read(place.file(), 74, 7).error,
            "cannot read '" + place.file() + "': it is a folder");
  // The folder has to go first: mkfifo fails when the name is already taken.
  fs::remove(place.file());
  ASSERT_EQ(::mkfifo(place.file().c_str(), 0600), 0); // no writer: a blocking open would hang
  EXPECT_EQ(RecordSnapshot::read(place.file(), 74, 7).error,
            "cannot read '" + place.file() + "': not a regular file");
}
} // namespace
