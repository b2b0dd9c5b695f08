#include "console/backends/terminal/terminal_output.h"
#include "console/backends/terminal/block_cell.h"
#include "console/glyphs/cp437.h"
#include <optional>

namespace {
constexpr std::string_view HideCursor = "\x1b[?25l";
constexpr std::string_view ShowCursor = "\x1b[?25h";

// ANSI numbers its eight colours red-first, the PC blue-first.
constexpr std::array<int, 8> AnsiOf{0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<std::string_view, 16> BlockGlyphs{
    " ",      "\u2598", "\u259D", "\u2580", "\u2596", "\u258C", "\u259E", "\u259B",
    "\u2597", "\u259A", "\u2590", "\u259C", "\u2584", "\u2599", "\u259F", "\u2588"};

void moveTo(std::string& out, int row, int column) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

void colours(std::string& out, const ShownCell& cell) {
  int fg = AnsiOf[cell.fg & 7] + (cell.fg >= 8 ? 90 : 30);
  int bg = AnsiOf[cell.bg & 7] + (cell.bg >= 8 ? 100 : 40);
  out += "\x1b[0;";
  out += std::to_string(fg);
  out += ';';
  out += std::to_string(bg);
  if (cell.blink)
    out += ";5";
  out += 'm';
}

bool sameColours(const ShownCell& a, const ShownCell& b) {
  return a.fg == b.fg && a.bg == b.bg && a.blink == b.blink;
}

bool blank(const ShownCell& c) {
  return c.block ? c.code == 0 : c.code == 0 || c.code == ' ';
}

// Blanks look alike whatever their foreground.
bool sameLook(const ShownCell& a, const ShownCell& b) {
  return blank(a) && blank(b) ? a.bg == b.bg : a == b;
}
} // namespace

namespace TerminalOutput {
ShownCell shownCell(const Screen& screen, int row, int column) {
  const Cell& cell = screen.cell(row, column);
  if (screen.mode == DisplayMode::Text)
    return {cell.ch, false, static_cast<std::uint8_t>(cell.fg & 15),
            static_cast<std::uint8_t>(cell.bg & 7), (cell.fg & 16) != 0};
  const auto background = static_cast<std::uint8_t>(screen.background & 15);
  if (!cell.graphic) {
    auto fg = static_cast<std::uint8_t>(cell.fg & 15);
    return {cell.ch, false, fg == 0 ? background : fg, background, false};
  }
  BlockCell b = BlockCells::fromPixels(screen, row, column);
  return {b.quadrants, true, b.fg, b.bg, false};
}

std::string frame(TerminalView& view, const Screen& screen) {
  std::string out;
  const bool redraw = !view.known;
  bool visible = view.known && view.cursorVisible;
  bool maybeVisible = !view.known || view.cursorVisible;
  if (redraw) {
    out += HideCursor;
    out += "\x1b[0m\x1b[2J";
    maybeVisible = false;
  }

  int atRow = 0, atColumn = 0;  // where the terminal's cursor stands; 0: not known
  std::optional<ShownCell> set; // the colours last set in this frame
  bool drew = false;
  for (int row = 1; row <= Screen::Rows; ++row)
    for (int column = 1; column <= Screen::Columns; ++column) {
      ShownCell& shown = view.cells[(row - 1) * Screen::Columns + (column - 1)];
      ShownCell wanted = shownCell(screen, row, column);
      if (!redraw && sameLook(shown, wanted))
        continue;
      if (maybeVisible) {
        out += HideCursor;
        visible = maybeVisible = false;
      }
      shown = wanted;
      drew = true;
      if (atRow != row || atColumn != column)
        moveTo(out, row, column);
      if (!set || (blank(shown) ? set->bg != shown.bg : !sameColours(*set, shown))) {
        colours(out, shown);
        set = shown;
      }
      out += shown.block ? BlockGlyphs[shown.code & 15] : Cp437::utf8(shown.code);
      // After the last column the terminal's wrap is pending: move explicitly.
      atRow = column < Screen::Columns ? row : 0;
      atColumn = column + 1;
    }

  const int cursorRow = screen.cursorRow;
  const int cursorColumn =
      screen.cursorColumn > Screen::Columns ? Screen::Columns : screen.cursorColumn;
  if (screen.cursorVisible) {
    if (drew || !visible || view.cursorRow != cursorRow || view.cursorColumn != cursorColumn)
      moveTo(out, cursorRow, cursorColumn);
    if (!visible)
      out += ShowCursor;
  } else if (maybeVisible) {
    out += HideCursor;
  }
  view.known = true;
  view.cursorVisible = screen.cursorVisible;
  view.cursorRow = cursorRow;
  view.cursorColumn = cursorColumn;
  return out;
}

std::string tooSmall(TerminalView& view, int width, int height) {
  view.known = false;
  const std::string message =
      "RIDEOMETRICS needs a terminal of at least 80x25 characters; this one is " +
      std::to_string(width) + "x" + std::to_string(height) + ".";
  std::string out{HideCursor};
  out += "\x1b[0m\x1b[2J";
  // Broken at spaces to fit the width, one line below the other.
  std::size_t start = 0;
  for (int row = 1; start < message.size(); ++row) {
    std::size_t end = message.size();
    if (end - start > static_cast<std::size_t>(width)) {
      std::size_t space = message.rfind(' ', start + static_cast<std::size_t>(width));
      end = space != std::string::npos && space > start ? space
                                                        : start + static_cast<std::size_t>(width);
    }
    moveTo(out, row, 1);
    out.append(message, start, end - start);
    start = end;
    while (start < message.size() && message[start] == ' ')
      ++start;
  }
  return out;
}

std::string_view enterSequence() {
  return "\x1b[?1049h";
}

std::string_view restoreSequence() {
  return "\x1b[0m\x1b[?25h\x1b[?1049l";
}
} // namespace TerminalOutput
