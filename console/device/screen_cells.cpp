/*
 * Keeps the character cells and, in the graphics mode, the pixels under them in step. put,
 * blankRows and scrollUp take rows counted from 1 and change both, whereas markGraphic takes pixel
 * coordinates counted from 0 and only flags cells. Each of them raises the screen version through
 * touch.
 */
#include "console/device/screen_cells.h"
#include "console/glyphs/font.h"
#include <algorithm>
#include <cstring>

namespace rideo {

namespace ScreenCells {
namespace {
// Text mode keeps the low three bits of the background; the graphics mode stores 0. The graphic
// flag is false, so writing or blanking a cell removes its mark.
Cell blankCell(const DeviceState& state) {
  const bool text = state.screen.mode == DisplayMode::Text;
  return Cell{' ', static_cast<std::uint8_t>(state.foreground),
              static_cast<std::uint8_t>(text ? state.background & 7 : 0), false};
}
} // namespace

void put(DeviceState& state, int row, int column, std::uint8_t code) {
  Screen& screen = state.screen;
  Cell cell = blankCell(state);
  cell.ch = code;
  screen.cell(row, column) = cell;
  if (screen.mode == DisplayMode::Graphics) {
    const Glyph8x8& glyph = Font::glyph8x8(code);
    const int x0 = (column - 1) * 8, y0 = (row - 1) * 8;
    // Bit 7 of a glyph row is its leftmost pixel. Clear bits are painted 0, which wipes the
    // picture under the character.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        screen.pixel(x0 + x, y0 + y) =
            (glyph[y] & (0x80 >> x)) ? static_cast<std::uint8_t>(state.foreground) : 0;
  }
  touch(state);
}

void blankRows(DeviceState& state, int top, int bottom) {
  Screen& screen = state.screen;
  const Cell blank = blankCell(state);
  // The bottom row is included: row 25 alone covers cells 1920 to 1999.
  std::fill(screen.cells.begin() + (top - 1) * Screen::Columns,
            screen.cells.begin() + bottom * Screen::Columns, blank);
  if (screen.mode == DisplayMode::Graphics)
    std::fill(screen.pixels.begin() + (top - 1) * 8 * Screen::Width,
              screen.pixels.begin() + bottom * 8 * Screen::Width, std::uint8_t{0});
  touch(state);
}

void scrollUp(DeviceState& state, int top, int bottom) {
  Screen& screen = state.screen;
  if (bottom > top) {
    // The ranges overlap; a forward copy works because the target starts one row before the
    // source.
    std::copy(screen.cells.begin() + top * Screen::Columns,
              screen.cells.begin() + bottom * Screen::Columns,
              screen.cells.begin() + (top - 1) * Screen::Columns);
    if (screen.mode == DisplayMode::Graphics)
      std::memmove(screen.pixels.data() + (top - 1) * 8 * Screen::Width,
                   screen.pixels.data() + top * 8 * Screen::Width,
                   static_cast<std::size_t>((bottom - top) * 8 * Screen::Width));
  }
  blankRows(state, bottom, bottom);
}

void markGraphic(DeviceState& state, int left, int top, int right, int bottom) {
  for (int row = top / 8; row <= bottom / 8; ++row)
    for (int column = left / 8; column <= right / 8; ++column)
      state.screen.cells[row * Screen::Columns + column].graphic = true;
  touch(state);
}
} // namespace ScreenCells
} // namespace rideo
