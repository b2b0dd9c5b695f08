#pragma once
#include "console/backend/screen.h"
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// What one terminal cell shows.
struct ShownCell {
  std::uint8_t code = ' '; // code page 437 character; the quadrant bits of a block
  bool block = false;
  std::uint8_t fg = 7; // colours 0 to 15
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
};

// Screens as the bytes a terminal needs to show them. Pure: nothing here touches the tty.
namespace TerminalOutput {
ShownCell shownCell(const Screen& screen, int row, int column);
// The bytes that take the terminal from `view` to `screen`; `view` then shows `screen`.
// Only cells that differ from the view are sent.
std::string frame(TerminalView& view, const Screen& screen);
// Shown instead of the screen while the terminal is too small; the next frame draws all.
std::string tooSmall(TerminalView& view, int width, int height);
std::string_view enterSequence();
std::string_view restoreSequence();
} // namespace TerminalOutput
