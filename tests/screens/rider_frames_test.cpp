/*
 * Writes picture files into fresh folders and checks how loadRiderFrames reads their numbers into
 * four frames. The loader takes no path, so each test first enters a folder that holds
 * spinloge.pic, or lacks it on purpose. Bad files must end in a FatalError with a particular
 * message. The last tests put a loaded frame on the graphics screen and check the limits of the
 * generated picture file.
 */
#include "console/fatal.h"
#include "console/graphics_screen.h"
#include "screens/rider_frames.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_paths.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace rideo;

namespace {
constexpr int Words = WordsPerFrame;
constexpr int AllWords = 4 * Words;

// Every 16-bit value class: negatives, zero, both ends of the range.
std::vector<int> sampleValues(int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) {
    // 7919 is odd, so the remainders do not repeat within 65536 values, and subtracting 32768
    // moves them into the signed 16-bit range. The first value is therefore -32768.
    values.push_back((i * 7919) % 65536 - 32768);
  }
  // These writes need a count of at least 4.
  values[1] = 32767;
  values[2] = -1;
  values[3] = 0;
  return values;
}

// The last value is followed by a line end whatever the separator, so pieces can be joined one
// after another. No values give an empty text.
std::string joined(const std::vector<int>& values, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += std::to_string(values[i]);
    text += i + 1 < values.size() ? separator : "\r\n";
  }
  return text;
}

struct PictureFolder {
  explicit PictureFolder(const std::string& name, const std::string& content)
      : folder(TestPaths::freshFolder(name)), inFolder(folder) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a test loads it.
    std::ofstream(folder / "spinloge.pic", std::ios::binary) << content;
  }
  // Must stay declared before inFolder, which is initialised from it: members are initialised in
  // order of declaration.
  std::filesystem::path folder;
  TestPaths::InFolder inFolder;
};

RiderFrames load(std::int16_t wordsPerFrame = Words) {
  // The frames start as zeros, so words that a short load does not reach read as 0.
  RiderFrames frames{};
  loadRiderFrames(frames[0], frames[1], frames[2], frames[3], wordsPerFrame);
  return frames;
}

// Turns the fatal stop into its message for comparison. A load that succeeds gives a text that
// matches none of the expected messages.
std::string loadFailure() {
  try {
    load();
  } catch (const FatalError& error) {
    return error.message;
  }
  return "no failure";
}

void expectFrames(const RiderFrames& frames, const std::vector<int>& values) {
  for (int i = 0; i < AllWords; ++i) {
    // The file holds the frames one after another, so value Words is word 0 of the second frame.
    ASSERT_EQ(frames[i / Words][i % Words], values[i]) << "value " << i;
  }
}
} // namespace

TEST(RiderFrames, LoadTheSameFramesWhateverSeparatesTheValues) {
  const std::vector<int> values = sampleValues(AllWords);
  const std::vector<std::pair<std::string, std::string>> layouts = {
      {"one-per-line", "\r\n"},
      {"commas", ","},
      {"blanks", "   "},
      {"comma-and-blanks", ", "},
  };
  for (const auto& [name, separator] : layouts) {
    SCOPED_TRACE(name);
    HeadlessRun run;
    // The separator's name goes into the folder name, which gives each layout a folder of its own.
    PictureFolder pictures("frames-" + name, joined(values, separator));
    expectFrames(load(), values);
  }
}

TEST(RiderFrames, IgnoreValuesAfterTheLastFrame) {
  HeadlessRun run;
  // The five extra values are in the file, but expectFrames compares only the first AllWords.
  std::vector<int> values = sampleValues(AllWords + 5);
  PictureFolder pictures("frames-extra", joined(values, "\r\n"));
  expectFrames(load(), values);
}

TEST(RiderFrames, ReadAnEmptyLineAsZeroAndShiftTheRest) {
  HeadlessRun run;
  std::vector<int> values;
  for (int i = 1; i <= AllWords; ++i) {
    values.push_back(i);
  }
  std::string text = joined(std::vector<int>(values.begin(), values.begin() + 10), "\r\n");
  // The tenth value has already ended its line, so this adds an empty line that is read as one
  // more value.
  text += "\r\n";
  text += joined(std::vector<int>(values.begin() + 10, values.end()), "\r\n");
  PictureFolder pictures("frames-empty-line", text);

  const RiderFrames frames = load();
  EXPECT_EQ(frames[0][9], 10);
  EXPECT_EQ(frames[0][10], 0);
  EXPECT_EQ(frames[0][11], 11);
  EXPECT_EQ(frames[3][Words - 1], AllWords - 1); // the last value is never read
}

TEST(RiderFrames, ReadOnlyTheWordsAskedForIntoEachFrame) {
  HeadlessRun run;
  // With two words a frame the values pair up as 1 2, 3 4, 5 6 and 7 8, without gaps for the
  // unused words.
  PictureFolder pictures("frames-short", joined({1, 2, 3, 4, 5, 6, 7, 8}, "\r\n"));
  const RiderFrames frames = load(2);
  EXPECT_EQ(frames[0][0], 1);
  EXPECT_EQ(frames[1][1], 4);
  EXPECT_EQ(frames[3][0], 7);
  EXPECT_EQ(frames[3][1], 8);
  EXPECT_EQ(frames[3][2], 0);
}

TEST(RiderFrames, StopTheProgramOnABadFile) {
  struct Case {
    const char* name;
    std::string content;
    const char* message;
  };
  std::vector<int> overflowing = sampleValues(AllWords);
  // 32768 is one more than a 16-bit signed word can hold.
  overflowing[1234] = 32768;
  const std::vector<Case> cases = {
      {"one-value-short", joined(sampleValues(AllWords - 1), "\r\n"), "Input past end of file"},
      {"empty", "", "Input past end of file"},
      {"value-too-big", joined(overflowing, ","), "Overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun run;
    PictureFolder pictures(std::string("frames-bad-") + c.name, c.content);
    EXPECT_EQ(loadFailure(), c.message);
  }
}

TEST(RiderFrames, RefuseMoreWordsThanAFrameHolds) {
  HeadlessRun run;
  // The file has enough values for four frames of Words + 1, so running out of input cannot be
  // what stops the load.
  PictureFolder pictures("frames-too-many-words", joined(sampleValues(AllWords + 4), "\r\n"));
  try {
    load(Words + 1);
    // A load that returns normally has to fail the test, since the check in the handler would
    // never run.
    ADD_FAILURE() << "loaded";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message, "Subscript out of range");
  }
}

TEST(RiderFrames, StopTheProgramWhenThePictureFileIsMissing) {
  HeadlessRun run;
  const auto folder = TestPaths::freshFolder("frames-missing");
  TestPaths::InFolder inFolder(folder);
  EXPECT_EQ(loadFailure(), "File not found");
}

TEST(RiderFrames, SetEveryBitOfAWordWrittenAsMinusOne) {
  HeadlessRun run;
  std::vector<int> values(AllWords, 0);
  values[0] = 8; // one row of 8 pixels: planes 0 and 1, then planes 2 and 3
  values[1] = 1;
  // Two words are four bytes, one for each colour plane of the 8 pixels. With all bits set, each
  // pixel gets colour 15.
  values[2] = -1;
  values[3] = -1;
  PictureFolder pictures("frames-minus-one", joined(values, "\r\n"));
  const RiderFrames frames = load();
  EXPECT_EQ(static_cast<std::uint16_t>(frames[0][2]), 0xFFFF);

  GraphicsScreen::enter();
  GraphicsScreen::putImage(0, 0, imageOf(frames[0]), PutMode::Xor);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(run.screen().pixel(x, 0), 15) << x;
  }
  // The neighbours to the right and below show that the stated width and height bound the drawing.
  EXPECT_EQ(run.screen().pixel(8, 0), 0);
  EXPECT_EQ(run.screen().pixel(0, 1), 0);
}

TEST(RiderFrames, OurPictureFileHoldsFourFramesThatFitTheCourse) {
  const std::filesystem::path picture = RIDEO_PICTURE_FILE;
  ASSERT_TRUE(std::filesystem::exists(picture)) << "no generated picture file at " << picture;
  HeadlessRun run;
  const auto folder = TestPaths::freshFolder("frames-ours");
  std::filesystem::copy_file(picture, folder / "spinloge.pic");
  TestPaths::InFolder inFolder(folder);

  const RiderFrames frames = load();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    const int width = frames[i][0];
    const int height = frames[i][1];
    EXPECT_GE(width, 1);
    EXPECT_LE(width, 72);
    EXPECT_GE(height, 1);
    EXPECT_LE(height, 47);
    // The size in bytes is 4 for width and height plus four planes of whole-byte rows. A frame of
    // 72 by 47 needs 4 + 4 * 47 * 9 = 1696, which must fit the two bytes of each word.
    EXPECT_LE(4 + 4 * height * ((width + 7) / 8), 2 * Words);
    if (i > 0) {
      // Only neighbouring frames are compared, so the first and third may be equal.
      EXPECT_NE(frames[i], frames[i - 1]);
    }
  }
}
