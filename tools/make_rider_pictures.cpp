// Turns the editable drawing of the rider frames into the picture file the program loads.
//
//   make_rider_pictures <rider_frames.txt> <spinloge.pic>
//
// The drawing: lines starting with '#' are comments and blank lines are skipped;
// "colour <character> <value 0 to 15> [what it shows]" gives a character its pixel value;
// "frame <n>" (1 to 4, in order) starts a frame, whose rows follow, one character per pixel.
#include "screens/course_geometry.h"
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace rideo;

namespace {
constexpr int FrameCount = 4;
// The limit counts the two words of width and height as well as the pixels, just as frameBytes
// does, so the two can be compared directly.
constexpr int MaxFrameBytes = 2 * WordsPerFrame;
// Where the frames are put: from course y CourseY, and from course x 0 up to CourseLength
// (72 by 47 pixels at most).
constexpr int MaxWidth = CourseWidth - CourseLength;
constexpr int MaxHeight = CourseHeight - CourseY;
constexpr int ValuesPerLine = 10;

struct BadDrawing {
  std::string message;
};

// One frame as drawn, a string to a row. parseRow holds all rows to the width of the first, so
// rows.front() gives the width of the whole frame.
struct FrameDrawing {
  int line = 0; // of its "frame" line, for messages
  std::vector<std::string> rows;
};

struct Drawing {
  // A value of 0 is a real pixel value, so it cannot mark a missing colour. The braces fill the
  // table with 0, and parseDrawing has to set it to -1 before the first line is read.
  std::array<int, 256> valueOf{}; // -1: no colour line for the character
  std::vector<FrameDrawing> frames;
};

using FrameWords = std::array<std::int16_t, WordsPerFrame>;

// Rounds up to whole bytes: 72 pixels take 9 bytes and 73 take 10, the unused low bits of the last
// byte staying 0.
int bytesPerRow(int width) {
  return (width + 7) / 8;
}

// Four bytes for width and height, then four planes for each row. A frame of 72 by 47 takes 4 + 4
// * 47 * 9 = 1696 bytes.
int frameBytes(int width, int height) {
  return 4 + 4 * height * bytesPerRow(width);
}

// The drawing is read in binary mode, so a CR before the line end is still there and would
// otherwise count as a pixel.
std::string trimmedRight(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
    text.pop_back();
  return text;
}

// A second line for the same character replaces its value in all frames, since encoding starts
// only after the whole drawing is read. Words after the value are ignored.
void parseColour(Drawing& drawing, std::istringstream& words) {
  std::string character;
  int value = -1;
  // '#' is refused because a row starting with it would be skipped as a comment.
  if (!(words >> character) || character.size() != 1 || character == "#")
    throw BadDrawing{"a colour line needs one character other than '#', then its value"};
  // The stream must be tested as well as the range: reading a word such as "x" as a number sets
  // value to 0, which is in range.
  if (!(words >> value) || value < 0 || value > 15)
    throw BadDrawing{"the value of '" + character + "' must be a number from 0 to 15"};
  // The cast keeps the index within 0 to 255 where char is signed.
  drawing.valueOf[static_cast<unsigned char>(character[0])] = value;
}

void parseFrameLine(Drawing& drawing, std::istringstream& words, int line) {
  int number = 0;
  std::string rest;
  // The second read has to fail: anything after the number makes the line invalid.
  if (!(words >> number) || (words >> rest))
    throw BadDrawing{"a frame line is \"frame\" and its number"};
  int expected = static_cast<int>(drawing.frames.size()) + 1;
  if (number != expected)
    throw BadDrawing{"frame " + std::to_string(number) + " where frame " +
                     std::to_string(expected) + " comes next"};
  // Reached only when the number is the next in order, so "frame 5" after four frames gives this
  // message and "frame 7" the one above.
  if (expected > FrameCount)
    throw BadDrawing{"more than " + std::to_string(FrameCount) + " frames"};
  drawing.frames.push_back({line, {}});
}

void parseRow(Drawing& drawing, const std::string& row) {
  if (drawing.frames.empty())
    throw BadDrawing{"a row before the first \"frame\" line"};
  FrameDrawing& frame = drawing.frames.back();
  // Characters are checked as the row is read, so a colour line must come before the first row
  // that uses it.
  for (char c : row)
    if (drawing.valueOf[static_cast<unsigned char>(c)] < 0)
      throw BadDrawing{std::string("character '") + c + "' has no colour line"};
  if (!frame.rows.empty() && row.size() != frame.rows.front().size())
    throw BadDrawing{"a row of " + std::to_string(row.size()) + " characters in a frame " +
                     std::to_string(frame.rows.front().size()) + " wide"};
  frame.rows.push_back(row);
}

// Runs once the drawing is complete, since a frame's height is known only then. encodeFrame relies
// on these checks: it takes the first row without asking and fills a fixed array without testing
// the size.
void checkFrame(const FrameDrawing& frame, int number) {
  std::string name = "frame " + std::to_string(number);
  if (frame.rows.empty())
    throw BadDrawing{name + " has no rows"};
  int width = static_cast<int>(frame.rows.front().size());
  int height = static_cast<int>(frame.rows.size());
  if (width > MaxWidth)
    throw BadDrawing{name + " is " + std::to_string(width) + " pixels wide; at most " +
                     std::to_string(MaxWidth) + " fit the course"};
  if (height > MaxHeight)
    throw BadDrawing{name + " is " + std::to_string(height) + " rows high; at most " +
                     std::to_string(MaxHeight) + " fit the course"};
  if (frameBytes(width, height) > MaxFrameBytes)
    throw BadDrawing{name + " takes " + std::to_string(frameBytes(width, height)) +
                     " bytes; a frame holds " + std::to_string(MaxFrameBytes)};
}

Drawing parseDrawing(std::istream& in, const std::string& name) {
  Drawing drawing;
  drawing.valueOf.fill(-1);
  std::string text;
  int line = 0;
  try {
    while (std::getline(in, text)) {
      ++line;
      text = trimmedRight(text);
      if (text.empty() || text[0] == '#')
        continue;
      std::istringstream words(text);
      std::string first;
      words >> first;
      if (first == "colour")
        parseColour(drawing, words);
      else if (first == "frame")
        parseFrameLine(drawing, words, line);
      else
        parseRow(drawing, text);
    }
  } catch (const BadDrawing& bad) {
    // The parse functions throw only the reason; the file name and the current line are put in
    // front here.
    throw BadDrawing{name + ":" + std::to_string(line) + ": " + bad.message};
  }
  // Only too few frames can get here, as parseFrameLine refuses a fifth.
  if (drawing.frames.size() != FrameCount)
    throw BadDrawing{name + ": " + std::to_string(drawing.frames.size()) + " frames; " +
                     std::to_string(FrameCount) + " are needed"};
  for (int i = 0; i < FrameCount; ++i) {
    try {
      checkFrame(drawing.frames[static_cast<std::size_t>(i)], i + 1);
    } catch (const BadDrawing& bad) {
      // The line reached by now is the last of the file, so the message points to the frame's own
      // "frame" line instead.
      throw BadDrawing{name + ":" +
                       std::to_string(drawing.frames[static_cast<std::size_t>(i)].line) + ": " +
                       bad.message};
    }
  }
  return drawing;
}

// Width, height, then each row as planes 0 to 3, the leftmost pixel in the top bit of a
// byte, and the bytes two to a word, low byte first.
FrameWords encodeFrame(const FrameDrawing& frame, const std::array<int, 256>& valueOf) {
  int width = static_cast<int>(frame.rows.front().size());
  int height = static_cast<int>(frame.rows.size());
  int stride = bytesPerRow(width);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(4 * height * stride), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Value 5 at x 10 has bits 0 and 2 set, so it sets 0x80 >> 2 = 0x20 in byte 1 of the row's
      // planes 0 and 2.
      int value = valueOf[static_cast<unsigned char>(
          frame.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])];
      for (int plane = 0; plane < 4; ++plane)
        if ((value >> plane) & 1)
          bytes[static_cast<std::size_t>((y * 4 + plane) * stride + x / 8)] |=
              static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  // Words past the last pixel stay 0, so a small frame still takes the full WordsPerFrame.
  FrameWords words{};
  words[0] = static_cast<std::int16_t>(width);
  words[1] = static_cast<std::int16_t>(height);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Joined as unsigned and stored as signed: bytes 0x34, 0x12 give 0x1234, and 0x00, 0x80 give
    // -32768. The byte count is a multiple of 4, so no word is left half filled.
    auto word = static_cast<std::uint16_t>(words[2 + i / 2]);
    word |= static_cast<std::uint16_t>(bytes[i] << (i % 2 == 0 ? 0 : 8));
    words[2 + i / 2] = static_cast<std::int16_t>(word);
  }
  return words;
}

// Decimal values, several to a line, each line ending in CR LF.
std::string pictureText(const std::vector<FrameWords>& frames) {
  std::string text;
  // Not reset between frames, so one line may hold the end of a frame and the start of the next.
  int onLine = 0;
  for (const FrameWords& frame : frames)
    for (std::int16_t word : frame) {
      if (onLine > 0)
        text += ',';
      text += std::to_string(word);
      if (++onLine == ValuesPerLine) {
        text += "\r\n";
        onLine = 0;
      }
    }
  if (onLine > 0)
    text += "\r\n";
  return text;
}

// The drawing is parsed and encoded before the output is opened, so a faulty drawing leaves an
// existing picture file as it was.
int run(const std::string& drawingPath, const std::string& picturePath) {
  std::ifstream in(drawingPath, std::ios::binary);
  if (!in)
    throw BadDrawing{"cannot read " + drawingPath};
  Drawing drawing = parseDrawing(in, drawingPath);
  std::vector<FrameWords> frames;
  for (const FrameDrawing& frame : drawing.frames)
    frames.push_back(encodeFrame(frame, drawing.valueOf));
  std::ofstream out(picturePath, std::ios::binary | std::ios::trunc);
  out << pictureText(frames);
  // Closing writes out what is still buffered, so the test below also sees a failure at that
  // point; the partial file is then removed.
  out.close();
  if (!out) {
    std::remove(picturePath.c_str());
    throw BadDrawing{"cannot write " + picturePath};
  }
  return 0;
}
} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_rider_pictures <rider_frames.txt> <spinloge.pic>\n";
    return 2;
  }
  try {
    return run(argv[1], argv[2]);
  } catch (const BadDrawing& bad) {
    std::cerr << "make_rider_pictures: " << bad.message << "\n";
    return 1;
  }
}
