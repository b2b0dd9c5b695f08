#include "console/backends/frame/frame_render.h"
#include "console/glyphs/font.h"
#include <algorithm>
#include <array>

namespace rideo {

namespace {
constexpr int CellWidth = 8;
constexpr int CellHeight = Frame::Height / Screen::Rows; // 16
constexpr int CursorFirstLine = 14;                      // the last two lines of a cell

void renderText(const Screen& screen, Frame& frame) {
  for (int row = 1; row <= Screen::Rows; ++row) {
    for (int column = 1; column <= Screen::Columns; ++column) {
      const Cell& cell = screen.cell(row, column);
      const std::uint32_t fg = argbOf(Palette[cell.fg & 15]);
      const std::uint32_t bg = argbOf(Palette[cell.bg & 7]);
      const Glyph8x16& glyph = Font::glyph8x16(cell.ch);
      std::uint32_t* out =
          &frame.pixels[(row - 1) * CellHeight * Frame::Width + (column - 1) * CellWidth];
      for (int line = 0; line < CellHeight; ++line, out += Frame::Width) {
        const std::uint8_t bits = cell.ch == 0 ? 0 : glyph[line];
        for (int x = 0; x < CellWidth; ++x)
          out[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
}

void renderGraphics(const Screen& screen, Frame& frame) {
  std::array<std::uint32_t, 16> colours{};
  for (int v = 0; v < 16; ++v)
    colours[v] = argbOf(Palette[v == 0 ? screen.background & 15 : v]);
  for (int y = 0; y < Screen::Height; ++y) {
    std::uint32_t* out = &frame.pixels[2 * y * Frame::Width];
    const std::uint8_t* in = &screen.pixels[y * Screen::Width];
    for (int x = 0; x < Screen::Width; ++x)
      out[x] = colours[in[x] & 15];
    std::copy(out, out + Frame::Width, out + Frame::Width);
  }
}

void renderCursor(const Screen& screen, Frame& frame) {
  const int row = std::clamp(screen.cursorRow, 1, Screen::Rows);
  const int column = std::clamp(screen.cursorColumn, 1, Screen::Columns);
  const Cell& cell = screen.cell(row, column);
  std::uint8_t colour = cell.fg & 15;
  if (screen.mode == DisplayMode::Graphics && colour == 0)
    colour = screen.background & 15;
  const std::uint32_t argb = argbOf(Palette[colour]);
  for (int line = CursorFirstLine; line < CellHeight; ++line) {
    std::uint32_t* out =
        &frame.pixels[((row - 1) * CellHeight + line) * Frame::Width + (column - 1) * CellWidth];
    std::fill(out, out + CellWidth, argb);
  }
}
} // namespace

namespace FrameRender {
void render(const Screen& screen, Frame& frame) {
  frame.pixels.resize(Frame::Width * Frame::Height);
  if (screen.mode == DisplayMode::Text)
    renderText(screen, frame);
  else
    renderGraphics(screen, frame);
  if (screen.cursorVisible)
    renderCursor(screen, frame);
}

Frame render(const Screen& screen) {
  Frame frame;
  render(screen, frame);
  return frame;
}
} // namespace FrameRender
} // namespace rideo
