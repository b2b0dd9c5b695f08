/*
 * Writes the text part of a frame into a CellWriter. send compares the wanted cells with the view
 * and writes those that look different, tracking cursor position and colours so that moves and
 * colour codes go out only when needed. On a full redraw paintMargin comes first, after the erase;
 * placeCursor ends the frame and marks the view as known.
 */
#include "console/backends/terminal/text_cells.h"
#include "console/glyphs/cp437.h"
#include "console/glyphs/utf8.h"

namespace rideo {

namespace {
using CellColourChoice::AnsiOf;

// 38;2;R;G;B or 48;2;R;G;B, in the colours of the mode's images
void rgb(std::string& out, int selector, GraphicsMode mode, std::uint8_t colour) {
  const Rgb c = CellColourChoice::imageColour(mode, colour);
  out += std::to_string(selector);
  for (int channel : {2, int{c.r}, int{c.g}, int{c.b}}) {
    out += ';';
    out += std::to_string(channel);
  }
}

void colours(std::string& out, const ShownCell& cell, const TerminalView& view) {
  // The leading 0 resets every attribute, so a blink set for an earlier cell does not carry over.
  out += "\x1b[0;";
  if (view.colours == CellColours::Rgb) {
    rgb(out, 38, view.graphics.mode, cell.fg);
    out += ';';
    rgb(out, 48, view.graphics.mode, cell.bg);
  } else {
    // The low three bits choose the hue and 8 adds brightness: foreground 12 gives AnsiOf[4] + 90,
    // foreground 4 gives AnsiOf[4] + 30.
    out += std::to_string(AnsiOf[cell.fg & 7] + (cell.fg >= 8 ? 90 : 30));
    out += ';';
    out += std::to_string(AnsiOf[cell.bg & 7] + (cell.bg >= 8 ? 100 : 40));
  }
  if (cell.blink)
    out += ";5";
  out += 'm';
}

bool sameColours(const ShownCell& a, const ShownCell& b) {
  return a.fg == b.fg && a.bg == b.bg && a.blink == b.blink;
}

bool blank(const ShownCell& c) {
  // A symbol takes precedence over the code, and code 0 looks like a space. An image cell is not
  // blank, whatever its other fields hold.
  return c.image ? false : c.symbol != 0 ? c.symbol == U' ' : c.code == 0 || c.code == ' ';
}

// Blanks look alike whatever their foreground.
bool sameLook(const ShownCell& a, const ShownCell& b) {
  return blank(a) && blank(b) ? a.bg == b.bg : a == b;
}
} // namespace

namespace TextCells {
void moveTo(std::string& out, int row, int column) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

void paintMargin(CellWriter& writer) {
  const TerminalView& view = writer.view;
  if (view.width <= Screen::Columns && view.height <= Screen::Rows)
    return;
  std::string& out = writer.out;
  out += view.colours == CellColours::Rgb ? "\x1b[0;38;2;0;0;0;48;2;0;0;0m" : "\x1b[0;30;40m";
  // Takes the odd column when the page cannot be centred exactly: with 80 page columns, width 101
  // and left 10 leave 11 on the right.
  const int right = view.width - view.left - Screen::Columns;
  for (int row = 1; row <= view.height; ++row) {
    const bool page = row > view.top && row <= view.top + Screen::Rows;
    if (!page) {
      // This moveTo takes terminal coordinates; writer.moveTo would add the page's offset and miss
      // the margin.
      moveTo(out, row, 1);
      out.append(static_cast<std::size_t>(view.width), ' ');
      continue;
    }
    if (view.left > 0) {
      moveTo(out, row, 1);
      out.append(static_cast<std::size_t>(view.left), ' ');
    }
    if (right > 0) {
      moveTo(out, row, view.left + Screen::Columns + 1);
      out.append(static_cast<std::size_t>(right), ' ');
    }
  }
}

void send(CellWriter& writer, const std::array<ShownCell, ShownCells>& wanted) {
  std::string& out = writer.out;
  for (int row = 1; row <= writer.view.pageRows; ++row)
    for (int column = 1; column <= Screen::Columns; ++column) {
      const int i = cellIndex(row, column);
      ShownCell& shown = writer.view.cells[i];
      // Image cells are left to sendImage. On a redraw the view's cells are out of date, so every
      // other cell is sent without comparing.
      if (wanted[i].image || (!writer.redraw && sameLook(shown, wanted[i])))
        continue;
      writer.hideCursor();
      shown = wanted[i];
      writer.drew = true;
      if (writer.atRow != row || writer.atColumn != column)
        writer.moveTo(row, column);
      // A blank needs only the right background: after yellow on blue, a space on blue sends no
      // colours. set then still holds the yellow, so the next character is compared with what the
      // terminal really has.
      if (!writer.set ||
          (blank(shown) ? writer.set->bg != shown.bg : !sameColours(*writer.set, shown))) {
        colours(out, shown, writer.view);
        writer.set = shown;
      }
      if (shown.symbol != 0)
        Utf8::append(out, shown.symbol);
      else
        out += Cp437::utf8(shown.code);
      // After the last column the terminal's wrap is pending: move explicitly.
      writer.atRow = column < Screen::Columns ? row : 0;
      writer.atColumn = column + 1;
    }
}

void placeCursor(CellWriter& writer, const Screen& screen) {
  TerminalView& view = writer.view;
  const int cursorRow = screen.cursorRow;
  // A cursor beyond the page is held at the last column: on 80 columns, 81 becomes 80.
  const int cursorColumn =
      screen.cursorColumn > Screen::Columns ? Screen::Columns : screen.cursorColumn;
  if (screen.cursorVisible) {
    // Writing cells or images moves the terminal's cursor, so after any drawing it must be put
    // back even if its place on the page is unchanged.
    if (writer.drew || !writer.visible || view.cursorRow != cursorRow ||
        view.cursorColumn != cursorColumn)
      writer.moveTo(cursorRow, cursorColumn);
    if (!writer.visible)
      writer.out += ShowCursor;
  } else if (writer.maybeVisible) {
    writer.out += HideCursor;
  }
  // From here the view matches the bytes sent; left false, known would make the next frame draw
  // everything again.
  view.known = true;
  view.cursorVisible = screen.cursorVisible;
  view.cursorRow = cursorRow;
  view.cursorColumn = cursorColumn;
}
} // namespace TextCells
} // namespace rideo
