/*
 * Turns a Screen into 640x400 ARGB pixels, one frame row at a time. For each row, renderRow picks
 * the text cells or the graphics page by the screen's mode, then lays the cursor over the result.
 * render fills a whole Frame from top to bottom; in graphics mode it copies each odd row from the
 * even one above.
 */
#include "console/backends/frame/frame_render.h"
#include "console/glyphs/font.h"
#include <algorithm>
#include <array>

namespace rideo {

namespace {
constexpr int CellWidth = 8;
constexpr int CellHeight = Frame::Height / Screen::Rows; // 16
// Has to be even: in graphics mode render copies odd rows from the row above, so an odd start
// would lose its first line.
constexpr int CursorFirstLine = 14;                      // the last two lines of a cell

// Line `line` (0 to 15) of the cells of text row `row`.
void textRow(const Screen& screen, int row, int line, std::uint32_t* out) {
  for (int column = 1; column <= Screen::Columns; ++column, out += CellWidth) {
    const Cell& cell = screen.cell(row, column);
    const std::uint32_t fg = argbOf(Palette[cell.fg & 15]);
    const std::uint32_t bg = argbOf(Palette[cell.bg & 7]);
    const std::uint8_t bits = cell.ch == 0 ? 0 : Font::glyph8x16(cell.ch)[line];
    // The high bit is the leftmost pixel: 0xC0 lights x 0 and 1.
    for (int x = 0; x < CellWidth; ++x)
      out[x] = (bits & (0x80 >> x)) ? fg : bg;
  }
}

void graphicsRow(const Screen& screen, int y, std::uint32_t* out) {
  std::array<std::uint32_t, 16> colours{};
  // Pixel value 0 shows the screen's background: with background 1, zeros come out in Palette[1].
  for (int v = 0; v < 16; ++v)
    colours[v] = argbOf(Palette[v == 0 ? screen.background & 15 : v]);
  const std::uint8_t* in = &screen.pixels[y * Screen::Width];
  for (int x = 0; x < Screen::Width; ++x)
    out[x] = colours[in[x] & 15];
}

// The cursor's part of frame row `y`, when it is there.
void cursorRow(const Screen& screen, int y, std::uint32_t* out) {
  const int row = std::clamp(screen.cursorRow, 1, Screen::Rows);
  if (y / CellHeight != row - 1 || y % CellHeight < CursorFirstLine)
    return;
  const int column = std::clamp(screen.cursorColumn, 1, Screen::Columns);
  std::uint8_t colour = screen.cell(row, column).fg & 15;
  if (screen.mode == DisplayMode::Graphics && colour == 0)
    colour = screen.background & 15;
  std::fill_n(out + (column - 1) * CellWidth, CellWidth, argbOf(Palette[colour]));
}
} // namespace

namespace FrameRender {
void renderRow(const Screen& screen, int y, std::uint32_t* out) {
  if (screen.mode == DisplayMode::Text)
    textRow(screen, y / CellHeight + 1, y % CellHeight, out);
  else
    graphicsRow(screen, y / 2, out);
  if (screen.cursorVisible)
    cursorRow(screen, y, out);
}

void render(const Screen& screen, Frame& frame) {
  frame.pixels.resize(Frame::Width * Frame::Height);
  for (int y = 0; y < Frame::Height; ++y) {
    std::uint32_t* out = &frame.pixels[static_cast<std::size_t>(y) * Frame::Width];
    // The graphics page's rows are doubled, the cursor's two lines among them.
    if (screen.mode == DisplayMode::Graphics && y % 2 == 1)
      std::copy(out - Frame::Width, out, out);
    else
      renderRow(screen, y, out);
  }
}

Frame render(const Screen& screen) {
  Frame frame;
  render(screen, frame);
  return frame;
}
} // namespace FrameRender
} // namespace rideo
