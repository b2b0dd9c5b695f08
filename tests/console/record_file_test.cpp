/*
 * Exercises RecordFile, which keeps records of one fixed length in a file and finds them by
 * number, counting from 1. It also checks that RecordFile and NumberFile share one place for an
 * open file, which Files can close from outside. Results are compared with the raw bytes on disk,
 * mostly after a close. The last tests hold a lock through a second descriptor to see how
 * RecordFile::lock waits, gives up and lets go.
 */
#include "console/fatal.h"
#include "console/files.h"
#include "console/number_file.h"
#include "console/record_file.h"
#include "console/text_field.h"
#include "tests/support/fatal_message.h"
#include "tests/support/test_paths.h"
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace rideo;

namespace fs = std::filesystem;

namespace {
// Record n starts at byte (n - 1) * 74: record 1 at 0, record 2 at 74, record 3 at 148.
constexpr int Length = 74;

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::uint8_t> filled(std::uint8_t byte) {
  return std::vector<std::uint8_t>(Length, byte);
}

class RecordFileTest : public ::testing::Test {
protected:
  fs::path folder = TestPaths::freshFolder("record-file");
  TestPaths::InFolder inside{folder};
  // The body runs before the members are destroyed, so the file is closed while the test's folder
  // is still the current one.
  ~RecordFileTest() override { Files::closeAll(); }
};

TEST_F(RecordFileTest, OpenCreatesAnEmptyFileAndReadsZeroRecords) {
  RecordFile::open("spinlog.dat", Length);
  // Reading beyond the end gives zeros and does not make the file longer; the size is checked
  // below.
  std::vector<std::uint8_t> record = RecordFile::read(3);
  RecordFile::close();
  EXPECT_TRUE(fs::is_regular_file("spinlog.dat"));
  EXPECT_EQ(fs::file_size("spinlog.dat"), 0u);
  EXPECT_EQ(record, filled(0));
  // The field keeps its 20 zero bytes as characters; they are neither cut off nor turned into
  // blanks.
  EXPECT_EQ(TextField::read(std::span(record).first(20)), std::string(20, '\0'));
}

TEST_F(RecordFileTest, WritingRecordTwoOfAnEmptyFileGrowsItTo148Bytes) {
  RecordFile::open("spinlog.dat", Length);
  // Writing starts at byte 74 of an empty file, so the skipped first record is filled with zeros:
  // 74 + 74 = 148.
  RecordFile::write(2, filled('B'));
  RecordFile::close();
  EXPECT_EQ(fileBytes("spinlog.dat"), std::string(74, '\0') + std::string(74, 'B'));
}

TEST_F(RecordFileTest, RecordsGoToTheirOffsetsAndReadBack) {
  writeBytes("spinlog.dat", std::string(3 * 74, 'x'));
  RecordFile::open("spinlog.dat", Length);
  // The records are written in reverse order, so a writer that simply appended or went on from its
  // last place would fail. Record 3 stays as it was, and so opening must not empty an existing
  // file.
  RecordFile::write(2, filled('2'));
  RecordFile::write(1, filled('1'));
  EXPECT_EQ(RecordFile::read(2), filled('2'));
  RecordFile::close();
  EXPECT_EQ(fileBytes("spinlog.dat"),
            std::string(74, '1') + std::string(74, '2') + std::string(74, 'x'));
  // A second open shows that the records come from the file and not from memory.
  RecordFile::open("spinlog.dat", Length);
  EXPECT_EQ(RecordFile::read(1), filled('1'));
  EXPECT_EQ(RecordFile::read(3), filled('x'));
  RecordFile::close();
}

TEST_F(RecordFileTest, ARecordCutShortByTheEndIsCompletedWithZeros) {
  writeBytes("spinlog.dat", std::string(100, 'a'));
  RecordFile::open("spinlog.dat", Length);
  // Record 2 covers bytes 74 to 147, but the file stops after byte 99: 26 bytes are real and the
  // other 48 are zeros.
  std::vector<std::uint8_t> record = RecordFile::read(2);
  RecordFile::close();
  std::vector<std::uint8_t> expected(74, 0);
  std::fill_n(expected.begin(), 26, 'a');
  EXPECT_EQ(record, expected);
  EXPECT_EQ(fs::file_size("spinlog.dat"), 100u);
}

TEST_F(RecordFileTest, RecordNumbersBelowOneAreBad) {
  RecordFile::open("spinlog.dat", Length);
  // INT32_MIN is here because taking 1 from it overflows, so the number has to be checked before
  // an offset is worked out.
  const std::int32_t numbers[] = {0, -1, INT32_MIN};
  for (std::int32_t number : numbers) {
    EXPECT_EQ(fatalMessage([&] { RecordFile::read(number); }), "Bad record number") << number;
    EXPECT_EQ(fatalMessage([&] { RecordFile::write(number, filled(1)); }), "Bad record number")
        << number;
  }
  RecordFile::close();
  EXPECT_EQ(fs::file_size("spinlog.dat"), 0u);
}

TEST_F(RecordFileTest, TheFailureNamesTheCallersPlace) {
  RecordFile::open("spinlog.dat", Length);
  // The place is passed explicitly, so the error must carry this very line and not one inside
  // RecordFile.
  Where here = Where::current();
  try {
    RecordFile::read(0, here);
    FAIL() << "no failure";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.where.line(), here.line());
    EXPECT_STREQ(error.where.file_name(), here.file_name());
  }
}

TEST_F(RecordFileTest, ADirectoryUnderTheNameIsRefusedAndLeftAlone) {
  fs::create_directory("spinlog.dat");
  EXPECT_EQ(fatalMessage([] { RecordFile::open("spinlog.dat", Length); }),
            "Path/File access error");
  EXPECT_FALSE(RecordFile::isOpen());
  EXPECT_TRUE(fs::is_directory("spinlog.dat"));
  EXPECT_TRUE(fs::is_empty("spinlog.dat"));
  // One entry, the folder itself: the refused open left no other file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(RecordFileTest, AMissingFolderIsPathNotFoundAndCreatesNothing) {
  // Opening creates a missing file but not a missing folder.
  EXPECT_EQ(fatalMessage([] { RecordFile::open("absent/spinlog.dat", Length); }), "Path not found");
  EXPECT_FALSE(fs::exists("absent"));
  EXPECT_FALSE(RecordFile::isOpen());
}

TEST_F(RecordFileTest, OnlyOneFileOpensAtATime) {
  writeBytes("numbers.txt", "1");
  RecordFile::open("spinlog.dat", Length);
  EXPECT_EQ(fatalMessage([] { RecordFile::open("other.dat", Length); }), "File already open");
  // The limit covers both kinds of file, so a number file is refused while a record file is open.
  EXPECT_EQ(fatalMessage([] { NumberFile::open("numbers.txt"); }), "File already open");
  // Opening would normally create this file, so its absence shows that the refusal comes first.
  EXPECT_FALSE(fs::exists("other.dat"));
  // The first file stays open and usable.
  RecordFile::write(1, filled('k'));
  RecordFile::close();
  EXPECT_EQ(fileBytes("spinlog.dat"), std::string(74, 'k'));
}

TEST_F(RecordFileTest, UseWithoutOpenIsAFault) {
  EXPECT_EQ(fatalMessage([] { RecordFile::read(1); }), "Bad file number");
  EXPECT_EQ(fatalMessage([] { RecordFile::write(1, filled(0)); }), "Bad file number");
  RecordFile::close(); // closing nothing is fine
}

TEST_F(RecordFileTest, ARecordOfTheWrongLengthIsRefused) {
  RecordFile::open("spinlog.dat", Length);
  // One byte short. The write must be refused whole, without padding the record or storing part of
  // it.
  std::vector<std::uint8_t> shortRecord(73, 1);
  EXPECT_EQ(fatalMessage([&] { RecordFile::write(1, shortRecord); }), "Illegal function call");
  RecordFile::close();
  EXPECT_EQ(fs::file_size("spinlog.dat"), 0u);
}

TEST_F(RecordFileTest, CloseAllClosesTheOpenFileAndKeepsWhatWasWritten) {
  RecordFile::open("spinlog.dat", Length);
  RecordFile::write(1, filled('w'));
  Files::closeAll();
  EXPECT_FALSE(Files::anyOpen());
  // The bytes must be on disk after closeAll alone, without a call to RecordFile::close.
  EXPECT_EQ(fileBytes("spinlog.dat"), std::string(74, 'w'));
  Files::closeAll(); // nothing open: still fine
  RecordFile::open("spinlog.dat", Length);
  EXPECT_TRUE(RecordFile::isOpen());
}
// Another holder of the file's lock: a description of its own, as another program's open.
struct HeldLock {
  // flock belongs to the open file description, so this second open competes with RecordFile's
  // even within one process.
  int descriptor = ::open("spinlog.dat", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // LOCK_NB makes a taken lock fail at once; without it the test would hang.
  HeldLock() { EXPECT_EQ(::flock(descriptor, LOCK_EX | LOCK_NB), 0); }
  ~HeldLock() { ::close(descriptor); }
  void letGo() const { ::flock(descriptor, LOCK_UN); }
  // A success also takes the lock and keeps it until letGo or the destructor.
  bool couldTake() const { return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0; }
};

TEST_F(RecordFileTest, ALockHeldPastTheWaitIsPermissionDeniedAndTheFileStaysAsItWas) {
  writeBytes("spinlog.dat", std::string(74, 'a'));
  const HeldLock other;
  // Opening succeeds although the lock is held elsewhere; it is lock() that waits for it.
  RecordFile::open("spinlog.dat", Length);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(fatalMessage([] { RecordFile::lock(std::chrono::milliseconds(300)); }),
            "Permission denied");
  // There is a lower limit only, since a busy machine may take longer. The steady clock is not
  // moved by changes to the system time.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  Files::closeAll();
  EXPECT_EQ(fileBytes("spinlog.dat"), std::string(74, 'a'));
}

TEST_F(RecordFileTest, ALockLetGoWithinTheWaitIsWaitedForAndHeldUntilTheClose) {
  writeBytes("spinlog.dat", std::string(74, 'a'));
  const HeldLock other;
  std::thread lettingGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.letGo();
  });
  RecordFile::open("spinlog.dat", Length);
  // The limit is far above the 300 ms delay, so a slow machine does not turn the wait into a
  // failure.
  RecordFile::lock(std::chrono::seconds(20));
  lettingGo.join();
  RecordFile::write(1, filled('b'));
  // The lock has to outlast the write and go with the close. Failing here also means that `other`
  // takes nothing, so it cannot disturb the rest.
  EXPECT_FALSE(other.couldTake());
  RecordFile::close();
  EXPECT_TRUE(other.couldTake());
  EXPECT_EQ(fileBytes("spinlog.dat"), std::string(74, 'b'));
}
} // namespace
