#pragma once
#include "console/backend/screen.h"
#include "console/backends/terminal/graphics_mode.h"
#include "console/backends/terminal/picture_encoder.h"
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// What the terminal shows, as far as the output sent to it tells.
struct TerminalView {
  bool known = false; // false: the next frame draws every cell
  std::array<ShownCell, Screen::Rows * Screen::Columns> cells{};
  bool cursorVisible = false;
  int cursorRow = 1;
  int cursorColumn = 1;
  GraphicsChoice graphics;                                           // how picture cells are shown
  std::array<std::uint8_t, Screen::Width * Screen::Height> pixels{}; // colours of picture cells
  // Kitty: the image over each cell (0: none), and where each live image was put.
  std::array<std::uint32_t, Screen::Rows * Screen::Columns> placement{};
  std::vector<std::pair<std::uint32_t, CellBox>> kittyImages;
  std::uint32_t lastImage = 0;
};

// Screens as the bytes a terminal needs to show them. Pure: nothing here touches the tty.
namespace TerminalOutput {
ShownCell shownCell(const Screen& screen, int row, int column);
// The bytes that take the terminal from `view` to `screen`; `view` then shows `screen`.
// Only cells that differ from the view are sent; the pixels of cells that were drawn over
// (Cell::graphic) are sent as the view's graphics mode shows them, as images of only the
// cells whose pixels changed.
std::string frame(TerminalView& view, const Screen& screen);
// Shown instead of the screen while the terminal is too small; the next frame draws all.
std::string tooSmall(TerminalView& view, int width, int height);
std::string_view enterSequence();
std::string_view restoreSequence();
// Takes every kitty image off the screen.
std::string_view kittyClear();
} // namespace TerminalOutput
