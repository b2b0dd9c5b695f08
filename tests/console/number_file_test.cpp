/*
 * Checks the reading of 16-bit integers from text twice: as a scan over bytes in memory, and
 * through NumberFile on a real file. A scan takes a position and returns a status, a value and the
 * next position, so readAll can chain scans until one is not Ok. NumberFile keeps its own place
 * between calls and reports the same two endings as fatal messages. Its open file is shared state,
 * which the fixture closes after each test.
 */
#include "console/fatal.h"
#include "console/files.h"
#include "console/number_file.h"
#include "console/number_items.h"
#include "tests/support/fatal_message.h"
#include "tests/support/test_paths.h"
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rideo;

namespace fs = std::filesystem;
using NumberItems::ScanStatus;

namespace {
// Every item of `bytes` up to the end or the first overflow, and how reading stopped.
struct Reading {
  std::vector<std::int16_t> values;
  ScanStatus end = ScanStatus::PastEnd;
  // Compares the values and the way reading stopped, so the right numbers with the wrong ending
  // still fail.
  bool operator==(const Reading&) const = default;
};

Reading readAll(std::string_view bytes) {
  Reading reading;
  std::size_t position = 0;
  // A scan that never advanced would loop for ever; the bound turns that into a failure.
  for (int guard = 0; guard < 1000; ++guard) {
    NumberItems::Scan scan = NumberItems::readInteger(bytes, position);
    if (scan.status != ScanStatus::Ok) {
      reading.end = scan.status;
      return reading;
    }
    // EXPECT is used because ASSERT returns without a value, which this function's return type
    // does not allow.
    EXPECT_GT(scan.next, position) << "no progress";
    position = scan.next;
    reading.values.push_back(scan.value);
  }
  ADD_FAILURE() << "does not end";
  return reading;
}

// Makes carriage returns and line feeds visible, since printed raw they would break up the failure
// message.
std::string shown(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    text += c == '\r' ? std::string("<CR>") : c == '\n' ? std::string("<LF>") : std::string(1, c);
  }
  return text;
}

struct ItemCase {
  std::string bytes;
  Reading reading;
};
TEST(NumberItemsTest, Items) {
  constexpr auto Past = ScanStatus::PastEnd;
  constexpr auto Over = ScanStatus::Overflow;
  // A separator closes an item, so "1,,2" has a 0 in the middle, but a final one opens no new
  // item: "1," is just 1. Halves round to the even neighbour: -12.5 gives -12 and 2.5 gives 2.
  // Hexadecimal digits fill the 16 bits directly, so &HFFFF is -1 while &H10000 no longer fits.
  // Digits join across line feeds: "100\n200\n300" becomes 100200300 and overflows.
  const ItemCase cases[] = {
      {"10\r\n\r\n20", {{10, 0, 20}, Past}},
      {"1,2 3", {{1, 2, 3}, Past}},
      {"10\r\n20\r\n", {{10, 20}, Past}},
      {"", {{}, Past}},
      {"7", {{7}, Past}},
      {"  7  ", {{7}, Past}},
      {"  ", {{0}, Past}},
      {"1 , 2", {{1, 2}, Past}},
      {"1,,2", {{1, 0, 2}, Past}},
      {",", {{0}, Past}},
      {"1,", {{1}, Past}},
      {"-5\r\n+6", {{-5, 6}, Past}},
      {"12.7,-12.5,2.5", {{13, -12, 2}, Past}},
      {"1E3,&H10,&O17,&HFFFF", {{1000, 16, 15, -1}, Past}},
      {"32767,-32768", {{32767, -32768}, Past}},
      {"32768", {{}, Over}},
      {"1,-32769,5", {{1}, Over}},
      {"&H10000", {{}, Over}},
      // No digits, or text after the number: read as far as the number goes.
      {"abc,12xyz,x5", {{0, 12, 0}, Past}},
      {"\t9", {{9}, Past}},
      // A carriage return alone ends the item; one after a line feed does not.
      {"4\r5", {{4, 5}, Past}},
      {"4\n\r5", {{45}, Past}},
      // Line feeds read as blanks inside an item.
      {"\n8", {{8}, Past}},
      {"1,\n2", {{1, 2}, Past}},
      {"1\n2\n3", {{123}, Past}},
      {"100\n200\n300", {{}, Over}},
      {"5\n", {{5}, Past}},
      {"\r\n", {{0}, Past}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readAll(c.bytes), c.reading) << "bytes [" << shown(c.bytes) << "]";
  }
}

TEST(NumberItemsTest, PastTheEndStaysPastTheEnd) {
  NumberItems::Scan scan = NumberItems::readInteger("12", 2);
  EXPECT_EQ(scan.status, ScanStatus::PastEnd);
  // A position far beyond the two bytes must give the same answer as one exactly at the end,
  // without reading there.
  EXPECT_EQ(NumberItems::readInteger("12", 99).status, ScanStatus::PastEnd);
}

class NumberFileTest : public ::testing::Test {
protected:
  // The order of the two members matters: the folder must exist before `inside` enters it, and
  // members are destroyed in reverse.
  fs::path folder = TestPaths::freshFolder("number-file");
  TestPaths::InFolder inside{folder};
  // Several tests end with the file still open; in the same process a leftover would make the next
  // open fail with "File already open".
  ~NumberFileTest() override { Files::closeAll(); }

  static void writeFile(const std::string& bytes) {
    // Binary mode keeps the line ends exactly as given, and the temporary stream closes at the end
    // of the statement, so the bytes are in the file before it is opened for reading.
    std::ofstream("numbers.txt", std::ios::binary) << bytes;
  }
};

TEST_F(NumberFileTest, ReadsOneIntegerPerLineThenFailsPastTheEnd) {
  // The empty middle line counts as an item and reads as 0.
  writeFile("10\r\n\r\n20");
  NumberFile::open("numbers.txt");
  EXPECT_EQ(NumberFile::readInteger(), 10);
  EXPECT_EQ(NumberFile::readInteger(), 0);
  EXPECT_EQ(NumberFile::readInteger(), 20);
  EXPECT_EQ(fatalMessage([] { NumberFile::readInteger(); }), "Input past end of file");
  NumberFile::close();
  EXPECT_FALSE(Files::anyOpen());
}

TEST_F(NumberFileTest, ReadsCommasAndSpaces) {
  writeFile("1,2 3");
  NumberFile::open("numbers.txt");
  EXPECT_EQ(NumberFile::readInteger(), 1);
  EXPECT_EQ(NumberFile::readInteger(), 2);
  EXPECT_EQ(NumberFile::readInteger(), 3);
  NumberFile::close();
}

TEST_F(NumberFileTest, AValueOutOfRangeIsOverflow) {
  writeFile("5,40000");
  NumberFile::open("numbers.txt");
  EXPECT_EQ(NumberFile::readInteger(), 5);
  EXPECT_EQ(fatalMessage([] { NumberFile::readInteger(); }), "Overflow");
}

TEST_F(NumberFileTest, LinesEndedByLineFeedsAloneRunTogether) {
  writeFile("1\n2\n3\n");
  NumberFile::open("numbers.txt");
  EXPECT_EQ(NumberFile::readInteger(), 123);
  // The last line feed adds no item, so the one joined number is followed directly by the end.
  EXPECT_EQ(fatalMessage([] { NumberFile::readInteger(); }), "Input past end of file");
}

TEST_F(NumberFileTest, AnEmptyFileIsAtItsEnd) {
  writeFile("");
  NumberFile::open("numbers.txt");
  EXPECT_EQ(fatalMessage([] { NumberFile::readInteger(); }), "Input past end of file");
}

TEST_F(NumberFileTest, OpenFailures) {
  // A folder under the wanted name exists, so it must be told apart from a missing file.
  fs::create_directory("folder.pic");
  EXPECT_EQ(fatalMessage([] { NumberFile::open("spinloge.pic"); }), "File not found");
  EXPECT_EQ(fatalMessage([] { NumberFile::open("absent/spinloge.pic"); }), "Path not found");
  EXPECT_EQ(fatalMessage([] { NumberFile::open("folder.pic"); }), "Path/File access error");
  EXPECT_FALSE(Files::anyOpen());
  // A failed open for reading must not create the file it looked for.
  EXPECT_FALSE(fs::exists("spinloge.pic"));
}

TEST_F(NumberFileTest, UseWithoutOpenIsAFault) {
  EXPECT_EQ(fatalMessage([] { NumberFile::readInteger(); }), "Bad file number");
}

TEST_F(NumberFileTest, OnlyOneFileOpensAtATime) {
  writeFile("3");
  NumberFile::open("numbers.txt");
  EXPECT_EQ(fatalMessage([] { NumberFile::open("numbers.txt"); }), "File already open");
  // The refused second open must leave the first file open and its reading place untouched.
  EXPECT_EQ(NumberFile::readInteger(), 3);
  Files::closeAll();
  // Closing through Files must also be seen by NumberFile, or the next open would be refused. The
  // new open starts again at the first item.
  EXPECT_FALSE(NumberFile::isOpen());
  NumberFile::open("numbers.txt");
  EXPECT_EQ(NumberFile::readInteger(), 3);
}
} // namespace
