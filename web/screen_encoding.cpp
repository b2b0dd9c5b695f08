/*
 * Turns screens, glyphs and sounds into binary messages whose first byte tells the kind, and
 * applies the two screen kinds back to a Screen. whole sends everything, while changes sends the
 * runs of cells and the 8x8 pixel blocks that differ from an earlier screen, or falls back to
 * whole when the differences would take as many bytes. The put functions for head, cell and block
 * have read counterparts, and each pair must keep the same order and widths. Pixels go two to a
 * byte, the left one in the high half.
 */
#include "web/screen_encoding.h"
#include "console/backends/common/palette.h"
#include "console/glyphs/cp437.h"
#include "console/glyphs/font.h"
#include "console/glyphs/utf8.h"
#include <cstring>
#include <stdexcept>

namespace rideo {

namespace ScreenEncoding {
namespace {
constexpr int Cells = Screen::Rows * Screen::Columns;
constexpr int BlockSide = 8;
constexpr int BlocksAcross = Screen::Width / BlockSide;
constexpr int Blocks = BlocksAcross * (Screen::Height / BlockSide);

// Low byte first: 0x1234 goes out as 34 12. Higher bits are dropped, so a value must stay below
// 65536.
void put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// A double holds whole nanoseconds exactly up to 2^53, about 104 days; beyond that times are
// rounded.
void putTime(std::string& out, double value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value); // little-endian on every machine we build for
  out.append(bytes, sizeof value);
}

// One byte a field, in the order readHead takes them; the size test in changes counts them as
// HeadBytes.
void putHead(std::string& out, const Screen& screen) {
  out += static_cast<char>(screen.mode == DisplayMode::Graphics ? 1 : 0);
  out += static_cast<char>(screen.background);
  out += static_cast<char>(screen.cursorRow);
  out += static_cast<char>(screen.cursorColumn);
  out += static_cast<char>(screen.cursorVisible ? 1 : 0);
}

void putCell(std::string& out, const Cell& cell) {
  out += static_cast<char>(cell.ch);
  out += static_cast<char>(cell.fg);
  out += static_cast<char>(cell.bg);
}

// Blocks are numbered row by row: block BlocksAcross + 1 starts at x 8, y 8. Its 64 pixels make 32
// bytes.
void putBlock(std::string& out, const Screen& screen, int block) {
  const int left = block % BlocksAcross * BlockSide;
  const int top = block / BlocksAcross * BlockSide;
  for (int y = top; y < top + BlockSide; ++y)
    for (int x = left; x < left + BlockSide; x += 2)
      out += static_cast<char>((screen.pixel(x, y) & 15) << 4 | (screen.pixel(x + 1, y) & 15));
}

bool blockDiffers(const Screen& a, const Screen& b, int block) {
  const int left = block % BlocksAcross * BlockSide;
  const int top = block / BlocksAcross * BlockSide;
  // BlockSide serves as a byte count here, which holds only while a pixel takes one byte.
  for (int y = top; y < top + BlockSide; ++y)
    if (std::memcmp(&a.pixels[y * Screen::Width + left], &b.pixels[y * Screen::Width + left],
                    BlockSide) != 0)
      return true;
  return false;
}

bool sameHead(const Screen& a, const Screen& b) {
  return a.mode == b.mode && a.background == b.background && a.cursorRow == b.cursorRow &&
         a.cursorColumn == b.cursorColumn && a.cursorVisible == b.cursorVisible;
}

// Reads a message from the front, failing on one cut short.
struct Reader {
  std::string_view rest;
  // The other reads all come down to this one, so its check covers a message cut short at any
  // point.
  std::uint8_t byte() {
    if (rest.empty())
      throw std::invalid_argument("message cut short");
    const auto b = static_cast<std::uint8_t>(rest.front());
    rest.remove_prefix(1);
    return b;
  }
  unsigned word() {
    // Read in a statement of its own, because C++ does not fix which operand of | is evaluated
    // first.
    const unsigned low = byte();
    return low | unsigned{byte()} << 8;
  }
};

void readHead(Reader& in, Screen& screen) {
  screen.mode = in.byte() ? DisplayMode::Graphics : DisplayMode::Text;
  screen.background = in.byte();
  screen.cursorRow = in.byte();
  screen.cursorColumn = in.byte();
  screen.cursorVisible = in.byte() != 0;
}

Cell readCell(Reader& in) {
  Cell cell;
  cell.ch = in.byte();
  cell.fg = in.byte();
  cell.bg = in.byte();
  return cell;
}

void readBlock(Reader& in, Screen& screen, int block) {
  const int left = block % BlocksAcross * BlockSide;
  const int top = block / BlocksAcross * BlockSide;
  for (int y = top; y < top + BlockSide; ++y)
    for (int x = left; x < left + BlockSide; x += 2) {
      const std::uint8_t b = in.byte();
      screen.pixel(x, y) = b >> 4;
      screen.pixel(x + 1, y) = b & 15;
    }
}
} // namespace

std::string glyphs() {
  std::string out = "G";
  for (int code = 0; code < 256; ++code)
    for (const std::uint8_t row : Font::glyph8x8(static_cast<std::uint8_t>(code)))
      out += static_cast<char>(row);
  for (const Rgb& c : Palette)
    out.append({static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)});
  // After the glyph rows and the palette comes one 16-bit code point for each code, which is
  // enough for the characters of code page 437. A code without text is sent as a space.
  for (int code = 0; code < 256; ++code) {
    const std::vector<char32_t> text = Utf8::decode(Cp437::utf8(static_cast<std::uint8_t>(code)));
    put16(out, text.empty() ? ' ' : static_cast<unsigned>(text.front()));
  }
  return out;
}

std::string whole(const Screen& screen) {
  std::string out;
  out.reserve(WholeBytes);
  out += 'W';
  putHead(out, screen);
  for (const Cell& cell : screen.cells)
    putCell(out, cell);
  for (std::size_t i = 0; i < screen.pixels.size(); i += 2)
    out += static_cast<char>((screen.pixels[i] & 15) << 4 | (screen.pixels[i + 1] & 15));
  return out;
}

std::string changes(const Screen& before, const Screen& after) {
  std::string runs;
  unsigned runCount = 0;
  for (int at = 0; at < Cells;) {
    if (before.cells[at] == after.cells[at]) {
      ++at;
      continue;
    }
    // If cells 3, 4 and 6 differ, the runs are 3 with length 2 and 6 with length 1. With 4 bytes
    // for position and length and 3 for a cell, they take 10 and 7 bytes.
    int end = at;
    while (end < Cells && !(before.cells[end] == after.cells[end]))
      ++end;
    put16(runs, static_cast<unsigned>(at));
    put16(runs, static_cast<unsigned>(end - at));
    for (int i = at; i < end; ++i)
      putCell(runs, after.cells[i]);
    ++runCount;
    at = end;
  }
  std::string blocks;
  unsigned blockCount = 0;
  for (int block = 0; block < Blocks; ++block) {
    if (!blockDiffers(before, after, block))
      continue;
    put16(blocks, static_cast<unsigned>(block));
    putBlock(blocks, after, block);
    ++blockCount;
  }
  // An empty string means there is nothing to send. The head is compared as well, since a moved
  // cursor alone changes no cell or pixel.
  if (runCount == 0 && blockCount == 0 && sameHead(before, after))
    return {};
  // The 1 is the kind byte and the 4 the two 16-bit counts. On a tie whole wins, which can be
  // applied without the earlier screen.
  if (1 + HeadBytes + 4 + runs.size() + blocks.size() >= WholeBytes)
    return whole(after);
  std::string out = "C";
  putHead(out, after);
  put16(out, runCount);
  out += runs;
  put16(out, blockCount);
  out += blocks;
  return out;
}

std::string tones(std::span<const ScheduledTone> tones, Nanos now) {
  std::string out = "T";
  putTime(out, static_cast<double>(now));
  put16(out, static_cast<unsigned>(tones.size()));
  for (const ScheduledTone& tone : tones) {
    // An inaudible tone is still sent, as 0 Hz with its start and length, so the count above stays
    // right.
    putTime(out, tone.audible ? tone.producedHz : 0.0);
    putTime(out, static_cast<double>(tone.start));
    putTime(out, static_cast<double>(stepsToNanos(tone.steps)));
  }
  return out;
}

std::string silence(Nanos at, Nanos now) {
  std::string out = "S";
  // The sending time comes first, as in tones, so that `at` can be read relative to it.
  putTime(out, static_cast<double>(now));
  putTime(out, static_cast<double>(at));
  return out;
}

// A 'C' message gives the right result only on a screen equal to the `before` it was made from.
// Fields are written as they are read, so a message that throws can leave the screen partly
// changed.
void apply(Screen& screen, std::string_view message) {
  Reader in{message};
  const char kind = static_cast<char>(in.byte());
  if (kind == 'W') {
    readHead(in, screen);
    for (Cell& cell : screen.cells)
      cell = readCell(in);
    for (std::size_t i = 0; i < screen.pixels.size(); i += 2) {
      const std::uint8_t b = in.byte();
      screen.pixels[i] = b >> 4;
      screen.pixels[i + 1] = b & 15;
    }
  } else if (kind == 'C') {
    readHead(in, screen);
    for (unsigned runs = in.word(); runs > 0; --runs) {
      const unsigned first = in.word();
      const unsigned length = in.word();
      // Checked before the run is written. Both words are 16 bits, so their sum cannot overflow.
      if (first + length > Cells)
        throw std::invalid_argument("cells past the screen");
      for (unsigned i = first; i < first + length; ++i)
        screen.cells[i] = readCell(in);
    }
    for (unsigned blocks = in.word(); blocks > 0; --blocks) {
      const unsigned block = in.word();
      if (block >= Blocks)
        throw std::invalid_argument("block past the screen");
      readBlock(in, screen, static_cast<int>(block));
    }
  } else {
    throw std::invalid_argument("not a screen message");
  }
  if (!in.rest.empty())
    throw std::invalid_argument("bytes after the message");
}
} // namespace ScreenEncoding
} // namespace rideo
