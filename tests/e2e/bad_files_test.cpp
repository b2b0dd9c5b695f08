#include "console/glyphs/cp437.h"
#include "tests/e2e/program_run.h"
#include "tests/screens/frame_fixtures.h"
#include "tests/support/safe_text.h"
#include "tests/users/screen_text.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>
#include <vector>

using namespace rideo;

namespace {
using Bytes = std::vector<unsigned char>;

const Bytes Riders = [] {
  Bytes bytes = riderRecord("Ann", 35, 4, "12-01-2026", {"12-22-2026", "12-20-2026"});
  const Bytes bea = riderRecord("Bea", 52, 9, "11-02-2026", {"12-21-2026"});
  bytes.insert(bytes.end(), bea.begin(), bea.end());
  return bytes;
}();

// The 2000 values of four frames, as the texts a picture file holds.
std::vector<std::string> pictureValues(const RiderFrames& frames) {
  std::vector<std::string> values;
  for (const RiderFrame& frame : frames)
    for (std::int16_t word : frame)
      values.push_back(std::to_string(word));
  return values;
}

std::vector<std::string> pictureValues(int width = 8, int height = 4) {
  return pictureValues(FrameFixtures::colouredFrames(width, height));
}

std::string pictureText(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& value : values)
    text += value + "\r\n";
  return text;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// True when one row is the whole report line of `message`.
bool showsReport(const HeadlessBackend& backend, const std::string& message) {
  const std::regex line(message + " in module SPINLOGE at address [0-9A-F]{4}:[0-9A-F]{4} *");
  for (int row = 1; row <= Screen::Rows; ++row)
    if (std::regex_match(backend.row(row), line))
      return true;
  return false;
}

bool allRowsSafe(const HeadlessBackend& backend) {
  for (int row = 1; row <= Screen::Rows; ++row)
    if (!isSafeText(backend.row(row)))
      return false;
  return true;
}

// The warning's Enter, when the program gets that far, then the key for the report.
void scriptUpToReport(HeadlessBackend& backend) {
  backend.at(10);
  backend.type("\r");
  backend.at(60);
  backend.type("k");
}

struct BadPicture {
  const char* name;
  std::optional<std::string> contents; // nothing: no picture file at all
  const char* message;
  bool afterWarning; // the load passes; the workout screen refuses the fourth frame
};

std::vector<std::string> withValue(std::size_t index, const std::string& value) {
  auto values = pictureValues();
  values[index] = value;
  return values;
}

std::vector<std::string> withoutLastValue() {
  auto values = pictureValues();
  values.pop_back();
  return values;
}

std::vector<std::string> withFourthFrame(int width, int height) {
  RiderFrames frames = FrameFixtures::colouredFrames();
  frames[3] = FrameFixtures::solidFrame(width, height, 14);
  return pictureValues(frames);
}

const BadPicture BadPictures[] = {
    {"Missing", std::nullopt, "File not found", false},
    {"Empty", "", "Input past end of file", false},
    {"Short", pictureText(withoutLastValue()), "Input past end of file", false},
    {"ValueTooLarge", pictureText(withValue(700, "40000")), "Overflow", false},
    {"ValueTooSmall", pictureText(withValue(1999, "-32769")), "Overflow", false},
    {"FrameWiderThanTheCourse", pictureText(withFourthFrame(641, 1)), "Illegal function call",
     true},
    {"FrameTooTall", pictureText(withFourthFrame(8, 48)), "Illegal function call", true},
    // 72 by 47 lies inside the course but claims more bytes than its 500 words hold.
    {"FrameLargerThanItsWords", pictureText(withFourthFrame(72, 47)), "Illegal function call",
     true},
};

class BadPictureFile : public testing::TestWithParam<BadPicture> {};

TEST_P(BadPictureFile, EndsWithItsReport) {
  const BadPicture& bad = GetParam();
  ProgramRun p(std::string("pic") + bad.name, false);
  if (bad.contents)
    writeFile(p.folder / "spinloge.pic", *bad.contents);
  p.writeProfileBytes(Riders);
  scriptUpToReport(p.backend);
  ASSERT_TRUE(p.run());
  EXPECT_EQ(p.status, 1);
  EXPECT_TRUE(showsReport(p.backend, bad.message)) << p.backend.textDump();
  EXPECT_TRUE(p.backend.restored());
  EXPECT_EQ(p.profileBytes(), Riders);
  // A load failure stops the program on the title screen, before the warning.
  EXPECT_EQ(p.backend.screen().mode, bad.afterWarning ? DisplayMode::Graphics : DisplayMode::Text);
}

INSTANTIATE_TEST_SUITE_P(Pictures, BadPictureFile, testing::ValuesIn(BadPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// The course area of the workout screen drawn from a picture file, up to the rider choice.
std::vector<std::uint8_t> courseWithPictures(const std::string& name, const std::string& text,
                                             int& status) {
  ProgramRun p(name, false);
  writeFile(p.folder / "spinloge.pic", text);
  p.backend.type("\r1\rx\r");
  EXPECT_TRUE(p.run());
  status = p.status;
  const Screen& s = p.backend.screen();
  std::vector<std::uint8_t> course;
  for (int y = 10; y <= 60; ++y)
    for (int x = 0; x < 80; ++x)
      course.push_back(s.pixel(x, y));
  return course;
}

// An item without digits reads as 0 and one with letters after its digits as the digits.
TEST(BadPictureFile, LettersInPlaceOfAValueAreNoError) {
  const std::size_t word = 1500 + 5; // a data word of the resting frame
  struct Case {
    const char* letters;
    const char* sameAs;
  } cases[] = {{"abc", "0"}, {"x12", "0"}, {"12abc", "12"}, {"&Hzz", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    int lettersStatus = -1, numberStatus = -1;
    const auto withLetters =
        courseWithPictures("letters", pictureText(withValue(word, c.letters)), lettersStatus);
    const auto withNumber =
        courseWithPictures("number", pictureText(withValue(word, c.sameAs)), numberStatus);
    EXPECT_EQ(lettersStatus, 0);
    EXPECT_EQ(numberStatus, 0);
    EXPECT_EQ(withLetters, withNumber);
  }
}

// Letters holding a blank are two items: a file of 1999 numbers with them is 2001 values
// and loads; the last value is never read.
TEST(BadPictureFile, LettersWithABlankAreTwoItems) {
  auto values = pictureValues();
  values[1990] = "no value"; // past the resting frame's pixels
  values.back() = "40000";   // would overflow, were it read
  ProgramRun p("lettersblank", false);
  writeFile(p.folder / "spinloge.pic", pictureText(values));
  p.backend.type("\r1\rx\r");
  ASSERT_TRUE(p.run());
  EXPECT_EQ(p.status, 0);
}

// A frame 73 pixels wide fits at the start of the course but not at its finish (x 568):
// the ride stops in its last steps, before the save.
TEST(BadPictureFile, FramesTooWideForTheFinishStopTheWorkoutBeforeAnySave) {
  auto ride = [](const std::string& name, int width, std::size_t& tones) {
    RiderFrames frames;
    frames.fill(FrameFixtures::solidFrame(width, 20, 14));
    ProgramRun p(name, false);
    writeFile(p.folder / "spinloge.pic", pictureText(pictureValues(frames)));
    p.writeProfileBytes(Riders);
    p.backend.type("\r1\rs\r");
    p.backend.at(3000);
    p.backend.type("x\r");
    EXPECT_TRUE(p.run());
    EXPECT_TRUE(p.backend.restored());
    tones = p.backend.tones().size();
    if (width > 72) {
      EXPECT_TRUE(showsReport(p.backend, "Illegal function call")) << p.backend.textDump();
      EXPECT_EQ(p.profileBytes(), Riders);
    }
    return p.status;
  };
  std::size_t wholeRide = 0, cutRide = 0;
  EXPECT_EQ(ride("picfits", 72, wholeRide), 0);
  EXPECT_EQ(ride("picwide", 73, cutRide), 1);
  // Of Ann's 2400 quarter-steps, 2398 is the first at x 568; it fails before its tone.
  EXPECT_EQ(wholeRide - cutRide, 3u);
}

TEST(BadProfileFile, ADirectoryIsRefused) {
  ProgramRun p("profiledir");
  std::filesystem::create_directory(p.folder / "spinlog.dat");
  scriptUpToReport(p.backend);
  ASSERT_TRUE(p.run());
  EXPECT_NE(p.status, 0);
  EXPECT_TRUE(showsReport(p.backend, "Path/File access error")) << p.backend.textDump();
  EXPECT_TRUE(p.backend.restored());
  EXPECT_TRUE(std::filesystem::is_directory(p.folder / "spinlog.dat"));
  EXPECT_TRUE(std::filesystem::is_empty(p.folder / "spinlog.dat"));
}

// Menu E, edit type E, and every entry left unchanged, or only the age changed.
const std::string UnchangedEdit = "e\re\r\r0\r0\r";
const std::string AgeEdit = "e\re\r\r40\r0\r";

std::string slotText(int slot) {
  return std::to_string(slot);
}

// The first record whole, the second cut in the middle of its start date.
const Bytes CutFile(Riders.begin(), Riders.begin() + 74 + 25);

TEST(BadProfileFile, ARecordCutShortReadsAsZeroBytes) {
  ProgramRun p("cutshown");
  p.writeProfileBytes(CutFile);
  p.backend.type("\r2\r");
  ASSERT_FALSE(p.run()); // stops at the menu
  EXPECT_EQ(p.backend.row(12), rowOf("NAME   : Bea", "AGE    :  0"));
  EXPECT_EQ(p.backend.row(13), rowOf("St.DATE: 11-02", "Lt.DATE:"));
  EXPECT_EQ(p.profileBytes(), CutFile); // nothing is written by a load
}

TEST(BadProfileFile, SavingBesideACutRecordWritesOnlyItsSlot) {
  struct Case {
    int slot;
    Bytes expected;
  } cases[] = {
      // The cut record comes back whole: its present bytes, then zeros.
      {2,
       [] {
         Bytes b = CutFile;
         b.resize(148, 0);
         return b;
       }()},
      {1, CutFile},
      // A slot past the end leaves the bytes between as the file system fills them.
      {4,
       [] {
         Bytes b = CutFile;
         b.resize(296, 0);
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    ProgramRun p("cutsave");
    p.writeProfileBytes(CutFile);
    p.backend.type("\r" + slotText(c.slot) + "\r" + UnchangedEdit + "x\r");
    ASSERT_TRUE(p.run());
    EXPECT_EQ(p.status, 0);
    const Bytes bytes = p.profileBytes();
    EXPECT_EQ(bytes, c.expected);
  }
}

// Seven records, then 500 more bytes that no slot reaches.
const Bytes LongFile = [] {
  Bytes bytes;
  for (int slot = 1; slot <= 7; ++slot) {
    const Bytes r = riderRecord("Rider " + slotText(slot), 30 + slot, slot, "12-01-2026",
                                {"12-22-2026", "12-21-2026", "12-20-2026", "12-19-2026"});
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  for (int i = 0; i < 500; ++i)
    bytes.push_back(static_cast<unsigned char>(i * 7));
  return bytes;
}();

TEST(BadProfileFile, AFileLongerThanSevenRecordsIsNeverShortened) {
  for (int slot : {3, 7}) {
    SCOPED_TRACE(slot);
    ProgramRun p("longfile");
    p.writeProfileBytes(LongFile);
    p.backend.type("\r" + slotText(slot) + "\r" + AgeEdit + "x\r");
    ASSERT_TRUE(p.run());
    EXPECT_EQ(p.status, 0);
    Bytes expected = LongFile;
    expected[(slot - 1) * 74 + 30] = 40;
    EXPECT_EQ(p.profileBytes(), expected);
  }
}

// Every byte value, control codes and the escape among them, across all seven records.
const Bytes GarbageFile = [] {
  Bytes bytes(7 * 74);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<unsigned char>((i * 37 + 11) % 256);
  return bytes;
}();

TEST(BadProfileFile, GarbageNamesShowAsGlyphsOnTheSelectionScreen) {
  ProgramRun p("garbagelist");
  p.writeProfileBytes(GarbageFile);
  p.backend.type("\r");
  ASSERT_FALSE(p.run()); // stops at the slot prompt
  EXPECT_TRUE(allRowsSafe(p.backend)) << p.backend.textDump();
  for (int slot = 1; slot <= 7; ++slot) {
    const std::string name(GarbageFile.begin() + (slot - 1) * 74,
                           GarbageFile.begin() + (slot - 1) * 74 + 20);
    EXPECT_NE(p.backend.row(12 + slot).find(Cp437::toUtf8(name)), std::string::npos) << slot;
  }
  EXPECT_EQ(p.profileBytes(), GarbageFile);
}

TEST(BadProfileFile, GarbageLoadsShowsSafelyAndSavesOnlyItsSlot) {
  for (int slot = 1; slot <= 7; ++slot) {
    SCOPED_TRACE(slot);
    ProgramRun p("garbagesave");
    p.writeProfileBytes(GarbageFile);
    bool safe = true;
    p.backend.onPresent = [&](const Screen&) { safe = safe && allRowsSafe(p.backend); };
    p.backend.type("\r" + slotText(slot) + "\r" + UnchangedEdit + "x\r");
    ASSERT_TRUE(p.run());
    EXPECT_EQ(p.status, 0);
    EXPECT_TRUE(safe);
    const Bytes bytes = p.profileBytes();
    // The record is stored as it stood, but for its level: a last date that is no date
    // is long past, so the decay took one level off.
    const auto first = static_cast<std::size_t>(slot - 1) * 74;
    const auto loaded =
        static_cast<std::int16_t>(GarbageFile[first + 32] | GarbageFile[first + 33] << 8);
    const auto decayed = static_cast<std::uint16_t>(loaded > 1 ? loaded - 1 : loaded);
    Bytes expected = GarbageFile;
    expected[first + 32] = static_cast<unsigned char>(decayed & 0xFF);
    expected[first + 33] = static_cast<unsigned char>(decayed >> 8);
    EXPECT_EQ(bytes, expected);
  }
}
} // namespace
