#pragma once
#include "console/backend/screen.h"
#include "console/backends/terminal/cell_colours.h"
#include "console/backends/terminal/graphics_mode.h"
#include "console/backends/terminal/picture_sink.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rideo {

// What one terminal cell shows.
struct ShownCell {
  std::uint8_t code = ' '; // code page 437 character
  char32_t symbol = 0;     // a picture cell's character in the symbol modes; 0: text
  bool image = false;      // a picture cell under an image of the image modes
  std::uint8_t fg = 7;     // colours 0 to 15
  std::uint8_t bg = 0;
  bool blink = false;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

// The colours (0 to 15) of the page's pixels, two to a byte: half a page rather than a page.
struct ShownPixels {
  std::array<std::uint8_t, Screen::Width * Screen::Height / 2> packed{};
  std::uint8_t at(int x, int y) const {
    const int i = y * Screen::Width + x;
    return static_cast<std::uint8_t>((packed[i / 2] >> (i % 2 * 4)) & 0x0F);
  }
  void set(int x, int y, std::uint8_t colour) {
    const int i = y * Screen::Width + x;
    const int shift = i % 2 * 4;
    packed[i / 2] =
        static_cast<std::uint8_t>((packed[i / 2] & ~(0x0F << shift)) | (colour & 0x0F) << shift);
  }
};

// What the terminal shows, as far as the output sent to it tells.
struct TerminalView {
  bool known = false; // false: the next frame draws every cell
  std::array<ShownCell, Screen::Rows * Screen::Columns> cells{};
  bool cursorVisible = false;
  int cursorRow = 1;
  int cursorColumn = 1;
  GraphicsChoice graphics;                     // how picture cells are shown
  CellColours colours = CellColours::Terminal; // how text cells get the page's colours
  ShownPixels pixels;                          // colours of picture cells
  std::unique_ptr<PictureSink> sink; // made for `sinkChoice`, and made anew when it changes
  GraphicsChoice sinkChoice;
  // The terminal's size in cells, and the rows and columns above and left of the page,
  // which stands in its middle.
  int width = Screen::Columns;
  int height = Screen::Rows;
  int top = 0;
  int left = 0;
  // The page's rows sent, from the first; those below are left as the terminal has them.
  int pageRows = Screen::Rows;
};

// Screens as the bytes a terminal needs to show them. Pure: nothing here touches the tty.
namespace TerminalOutput {
ShownCell shownCell(const Screen& screen, int row, int column);
// The bytes that take the terminal from `view` to `screen`; `view` then shows `screen`.
// Only cells that differ from the view are sent; the pixels of cells that were drawn over
// (Cell::graphic) are sent as the view's graphics mode shows them, as images of only the
// cells whose pixels changed.
std::string frame(TerminalView& view, const Screen& screen);
// Puts the page in the middle of a terminal of `width` by `height` cells; a new place
// draws everything at the next frame.
void placePage(TerminalView& view, int width, int height);
// Shown instead of the screen while the terminal is too small; the next frame draws all.
std::string tooSmall(TerminalView& view, int width, int height);
std::string_view enterSequence();
std::string_view restoreSequence();
// Takes every kitty image off the screen.
std::string_view kittyClear();
} // namespace TerminalOutput
} // namespace rideo
