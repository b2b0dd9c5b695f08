#pragma once
#include "console/backends/terminal/terminal_output.h"
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace rideo {

constexpr int ShownCells = Screen::Rows * Screen::Columns;

namespace TextCells {
constexpr std::string_view HideCursor = "\x1b[?25l";
constexpr std::string_view ShowCursor = "\x1b[?25h";
void moveTo(std::string& out, int row, int column);
} // namespace TextCells

// One frame's bytes as they are made, and what they have done to the terminal so far.
struct CellWriter {
  explicit CellWriter(TerminalView& v)
      : view(v), redraw(!v.known), visible(v.known && v.cursorVisible),
        maybeVisible(!v.known || v.cursorVisible) {}
  TerminalView& view;
  const bool redraw;
  bool visible;      // the cursor is visible for sure
  bool maybeVisible; // it may be
  std::string out;
  bool drew = false;
  int atRow = 0, atColumn = 0;  // where the terminal's cursor stands; 0: not known
  std::optional<ShownCell> set; // the colours last set in this frame

  // A page cell, moved to the page's place on the terminal.
  void moveTo(int row, int column) { TextCells::moveTo(out, row + view.top, column + view.left); }
  void hideCursor() {
    if (maybeVisible) {
      out += TextCells::HideCursor;
      visible = maybeVisible = false;
    }
  }
};

// The terminal's text: the cells as characters in colours, the margin and the cursor.
namespace TextCells {
// A terminal larger than the page shows it in its middle, the rest black like the margin
// of a letterboxed screen.
void paintMargin(CellWriter& writer);
// Every cell that shows a character and differs from what the terminal shows.
void send(CellWriter& writer, const std::array<ShownCell, ShownCells>& wanted);
void placeCursor(CellWriter& writer, const Screen& screen);
} // namespace TextCells
} // namespace rideo
