/*
 * Draws a Screen into a 640x400 frame and compares pixels with the palette and the font. Text mode
 * is checked cell by cell through expectCell, which works out each pixel from the glyph's bits;
 * graphics mode is checked at chosen pixels and their neighbours. The cursor test renders the same
 * screen with and without the cursor, so the difference between the two frames is the cursor
 * alone.
 */
#include "console/backends/frame/frame_render.h"
#include "console/glyphs/font.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
constexpr int CellHeight = 16;

Rgb at(const Frame& frame, int x, int y) {
  return rgbOf(frame.at(x, y));
}

// Every pixel of the 8x16 cell: the glyph's bits in `fg`, the rest in `bg`.
void expectCell(const Frame& frame, int row, int column, std::uint8_t code, Rgb fg, Rgb bg) {
  const Glyph8x16& glyph = Font::glyph8x16(code);
  for (int line = 0; line < CellHeight; ++line)
    for (int x = 0; x < 8; ++x) {
      // The top bit of a glyph line is its leftmost pixel. Code 0 counts as blank whatever the
      // font holds for it.
      const bool on = code != 0 && (glyph[line] & (0x80 >> x));
      // Rows and columns count from 1: the cell at row 3, column 5 has its top left pixel at x 32,
      // y 32.
      ASSERT_EQ(at(frame, (column - 1) * 8 + x, (row - 1) * CellHeight + line), on ? fg : bg)
          << "code " << int(code) << " line " << line << " x " << x;
    }
}

TEST(FrameRender, TextCellsShowTheirGlyphInTheirColours) {
  Screen screen;
  screen.cell(3, 5) = Cell{'A', 14, 1};
  screen.cell(1, 1) = Cell{0xDB, 12, 0};
  screen.cell(25, 80) = Cell{'g', 15, 4};
  const Frame frame = FrameRender::render(screen);
  expectCell(frame, 3, 5, 'A', Palette[14], Palette[1]);
  expectCell(frame, 1, 1, 0xDB, Palette[12], Palette[0]);
  expectCell(frame, 25, 80, 'g', Palette[15], Palette[4]);
  // A cell never written shows as a space in colour 7 on 0.
  expectCell(frame, 3, 6, ' ', Palette[7], Palette[0]);
}

TEST(FrameRender, TextColoursOutsideTheSteadyRangeFoldIntoIt) {
  struct Case {
    Cell cell;
    int fg, bg;
  };
  // The foreground keeps its low four bits, so 30 gives 14 and 31 gives 15. The background keeps
  // three, so 9 gives 1 and 15 gives 7.
  const Case cases[] = {
      {{'X', 16 + 14, 2}, 14, 2}, // blinking shows steady
      {{'X', 31, 0}, 15, 0},
      {{'X', 7, 9}, 7, 1}, // bright backgrounds show as the dark one
      {{'X', 0, 15}, 0, 7},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.cell(10, 40) = c.cell;
    expectCell(FrameRender::render(screen), 10, 40, 'X', Palette[c.fg], Palette[c.bg]);
  }
}

TEST(FrameRender, CodeZeroIsBlank) {
  Screen screen;
  screen.cell(2, 2) = Cell{0, 15, 4};
  const Frame frame = FrameRender::render(screen);
  for (int line = 0; line < CellHeight; ++line)
    for (int x = 8; x < 16; ++x)
      ASSERT_EQ(at(frame, x, CellHeight + line), Palette[4]);
}

TEST(FrameRender, GraphicsRowsAreDoubledAndPixelZeroShowsTheBackground) {
  Screen screen;
  screen.mode = DisplayMode::Graphics;
  // Screen row 50 becomes frame rows 100 and 101, while x stays as it is. Rows 99 and 102 must
  // therefore still show the background.
  for (int v = 0; v < 16; ++v)
    screen.pixel(100 + v, 50) = static_cast<std::uint8_t>(v);
  for (std::uint8_t background : {0, 2, 5, 15}) {
    screen.background = background;
    const Frame frame = FrameRender::render(screen);
    for (int v = 0; v < 16; ++v) {
      // The background is looked up at render time: the same stored zeros change colour with each
      // pass of the loop, and the other fifteen values do not.
      const Rgb expected = Palette[v == 0 ? background : v];
      EXPECT_EQ(at(frame, 100 + v, 100), expected) << v;
      EXPECT_EQ(at(frame, 100 + v, 101), expected) << v;
    }
    EXPECT_EQ(at(frame, 0, 0), Palette[background]);
    EXPECT_EQ(at(frame, 639, 399), Palette[background]);
    EXPECT_EQ(at(frame, 100, 99), Palette[background]);
    EXPECT_EQ(at(frame, 101, 102), Palette[background]);
  }
}

TEST(FrameRender, GraphicsModeIgnoresTheCellsCharacters) {
  Screen screen;
  screen.mode = DisplayMode::Graphics;
  screen.background = 1;
  // A full block in bright white would fill the corner if the cells were drawn in this mode.
  screen.cell(1, 1) = Cell{0xDB, 15, 0};
  const Frame frame = FrameRender::render(screen);
  for (int y = 0; y < CellHeight; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(at(frame, x, y), Palette[1]);
}

TEST(FrameRender, CursorIsAnUnderlineInItsCell) {
  struct Case {
    DisplayMode mode;
    int row, column;
    int shownColumn;
  };
  const Case cases[] = {
      {DisplayMode::Text, 5, 10, 10},
      {DisplayMode::Text, 24, 81, 80}, // wrap pending: stays on the last column
      {DisplayMode::Graphics, 12, 1, 1},
      {DisplayMode::Graphics, 25, 81, 80},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.mode = c.mode;
    screen.background = 1;
    // A space sets no pixel in the foreground colour, so colour 14 can come from the underline
    // alone. The cell's foreground colours the cursor in graphics mode too.
    screen.cell(c.row, c.shownColumn) = Cell{' ', 14, 0};
    screen.cursorRow = c.row;
    screen.cursorColumn = c.column;
    const Frame hidden = FrameRender::render(screen);
    screen.cursorVisible = true;
    const Frame shown = FrameRender::render(screen);
    // The position comes from the column expected to show: column 81 is drawn in column 80, at x
    // 632.
    const int left = (c.shownColumn - 1) * 8, top = (c.row - 1) * CellHeight;
    for (int line = 0; line < CellHeight; ++line)
      for (int x = 0; x < 8; ++x) {
        const bool underline = line >= 14;
        ASSERT_EQ(shown.at(left + x, top + line) == argbOf(Palette[14]), underline)
            << c.row << "," << c.column << " line " << line;
        if (!underline) {
          ASSERT_EQ(shown.at(left + x, top + line), hidden.at(left + x, top + line));
        }
      }
    // Nothing else changes.
    int differing = 0;
    for (std::size_t i = 0; i < shown.pixels.size(); ++i)
      differing += shown.pixels[i] != hidden.pixels[i];
    // Two lines of eight pixels. A cursor that also marked another cell, or spilled over the edge,
    // would raise the count.
    EXPECT_EQ(differing, 16);
  }
}
} // namespace
