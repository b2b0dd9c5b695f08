#include "console/backends/terminal/terminal_output.h"
#include "console/backends/terminal/kitty_encoder.h"
#include "console/glyphs/cp437.h"
#include "console/glyphs/utf8.h"
#include <algorithm>
#include <optional>

namespace {
constexpr std::string_view HideCursor = "\x1b[?25l";
constexpr std::string_view ShowCursor = "\x1b[?25h";

// ANSI numbers its eight colours red-first, the PC blue-first.
constexpr std::array<int, 8> AnsiOf{0, 4, 2, 6, 1, 5, 3, 7};

constexpr int Cells = Screen::Rows * Screen::Columns;

int indexOf(int row, int column) {
  return (row - 1) * Screen::Columns + (column - 1);
}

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
  return c.image ? false : c.symbol != 0 ? c.symbol == U' ' : c.code == 0 || c.code == ' ';
}

// Blanks look alike whatever their foreground.
bool sameLook(const ShownCell& a, const ShownCell& b) {
  return blank(a) && blank(b) ? a.bg == b.bg : a == b;
}

std::uint8_t resolved(const Screen& screen, int x, int y) {
  const std::uint8_t p = screen.pixel(x, y) & 15;
  return p == 0 ? (screen.background & 15) : p;
}

bool samePixels(const TerminalView& view, const Screen& screen, int row, int column) {
  for (int y = (row - 1) * 8; y < row * 8; ++y)
    for (int x = (column - 1) * 8; x < column * 8; ++x)
      if (view.pixels[y * Screen::Width + x] != resolved(screen, x, y))
        return false;
  return true;
}

void keepPixels(TerminalView& view, const Screen& screen, const CellBox& box) {
  for (int y = (box.top - 1) * 8; y < box.bottom * 8; ++y)
    for (int x = (box.left - 1) * 8; x < box.right * 8; ++x)
      view.pixels[y * Screen::Width + x] = resolved(screen, x, y);
}

// One frame's bytes as they are made, and what they have done to the terminal so far.
struct FrameWriter {
  explicit FrameWriter(TerminalView& v)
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
  void moveTo(int row, int column) { ::moveTo(out, row + view.top, column + view.left); }
  void hideCursor() {
    if (maybeVisible) {
      out += HideCursor;
      visible = maybeVisible = false;
    }
  }
};

// A terminal larger than the page shows it in the middle, the rest black like the margin
// of a letterboxed screen.
void paintMargin(FrameWriter& writer) {
  const TerminalView& view = writer.view;
  if (view.width <= Screen::Columns && view.height <= Screen::Rows)
    return;
  std::string& out = writer.out;
  out += "\x1b[0;30;40m";
  const int right = view.width - view.left - Screen::Columns;
  for (int row = 1; row <= view.height; ++row) {
    const bool page = row > view.top && row <= view.top + Screen::Rows;
    if (!page) {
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

// What each cell should show, which cells are drawn over and which of those are not
// shown yet.
struct Wanted {
  std::array<ShownCell, Cells> cells;
  CellFlags picture{};
  CellFlags changed{};
};

Wanted wantedCells(const TerminalView& view, const Screen& screen, bool images) {
  Wanted wanted;
  const bool redraw = !view.known;
  for (int row = 1; row <= Screen::Rows; ++row)
    for (int column = 1; column <= Screen::Columns; ++column) {
      const int i = indexOf(row, column);
      wanted.picture[i] = screen.mode == DisplayMode::Graphics && screen.cell(row, column).graphic;
      const ShownCell& shown = view.cells[i];
      if (!wanted.picture[i]) {
        wanted.cells[i] = TerminalOutput::shownCell(screen, row, column);
        continue;
      }
      const bool shownAsPicture = images ? shown.image : shown.symbol != 0;
      wanted.changed[i] = redraw || !shownAsPicture || !samePixels(view, screen, row, column);
      wanted.cells[i] = wanted.changed[i] ? ShownCell{} : shown;
      if (images)
        wanted.cells[i].image = true;
    }
  return wanted;
}

void putSymbols(TerminalView& view, const Screen& screen, const CellBox& box,
                const std::vector<SymbolCell>& symbols, std::array<ShownCell, Cells>& wanted) {
  std::size_t k = 0;
  for (int row = box.top; row <= box.bottom; ++row)
    for (int column = box.left; column <= box.right; ++column, ++k)
      wanted[indexOf(row, column)] = {' ',           symbols[k].symbol, false,
                                      symbols[k].fg, symbols[k].bg,     false};
  keepPixels(view, screen, box);
}

// Every cell that shows a character and differs from what the terminal shows.
void sendCells(FrameWriter& writer, const std::array<ShownCell, Cells>& wanted) {
  std::string& out = writer.out;
  for (int row = 1; row <= Screen::Rows; ++row)
    for (int column = 1; column <= Screen::Columns; ++column) {
      const int i = indexOf(row, column);
      ShownCell& shown = writer.view.cells[i];
      if (wanted[i].image || (!writer.redraw && sameLook(shown, wanted[i])))
        continue;
      writer.hideCursor();
      shown = wanted[i];
      writer.drew = true;
      if (writer.atRow != row || writer.atColumn != column)
        writer.moveTo(row, column);
      if (!writer.set ||
          (blank(shown) ? writer.set->bg != shown.bg : !sameColours(*writer.set, shown))) {
        colours(out, shown);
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

void sendImage(FrameWriter& writer, const Screen& screen, const CellBox& box,
               const std::string& image, const std::array<ShownCell, Cells>& wanted) {
  writer.hideCursor();
  writer.drew = true;
  writer.moveTo(box.top, box.left);
  writer.out += image;
  for (int row = box.top; row <= box.bottom; ++row)
    for (int column = box.left; column <= box.right; ++column)
      writer.view.cells[indexOf(row, column)] = wanted[indexOf(row, column)];
  keepPixels(writer.view, screen, box);
  writer.atRow = 0;
}

void placeCursor(FrameWriter& writer, const Screen& screen) {
  TerminalView& view = writer.view;
  const int cursorRow = screen.cursorRow;
  const int cursorColumn =
      screen.cursorColumn > Screen::Columns ? Screen::Columns : screen.cursorColumn;
  if (screen.cursorVisible) {
    if (writer.drew || !writer.visible || view.cursorRow != cursorRow ||
        view.cursorColumn != cursorColumn)
      writer.moveTo(cursorRow, cursorColumn);
    if (!writer.visible)
      writer.out += ShowCursor;
  } else if (writer.maybeVisible) {
    writer.out += HideCursor;
  }
  view.known = true;
  view.cursorVisible = screen.cursorVisible;
  view.cursorRow = cursorRow;
  view.cursorColumn = cursorColumn;
}

PictureSink& sinkOf(TerminalView& view) {
  if (!view.sink || view.sinkChoice != view.graphics) {
    view.sink = PictureSinks::make(view.graphics);
    view.sinkChoice = view.graphics;
  }
  return *view.sink;
}
} // namespace

namespace TerminalOutput {
ShownCell shownCell(const Screen& screen, int row, int column) {
  const Cell& cell = screen.cell(row, column);
  if (screen.mode == DisplayMode::Text)
    return {cell.ch,
            0,
            false,
            static_cast<std::uint8_t>(cell.fg & 15),
            static_cast<std::uint8_t>(cell.bg & 7),
            (cell.fg & 16) != 0};
  const auto background = static_cast<std::uint8_t>(screen.background & 15);
  auto fg = static_cast<std::uint8_t>(cell.fg & 15);
  return {cell.ch, 0, false, fg == 0 ? background : fg, background, false};
}

std::string frame(TerminalView& view, const Screen& screen) {
  FrameWriter writer{view};
  PictureSink& sink = sinkOf(view);
  if (writer.redraw) {
    writer.out += HideCursor;
    writer.out += sink.forget();
    writer.out += "\x1b[0m\x1b[2J";
    writer.maybeVisible = false;
    paintMargin(writer);
  }
  Wanted wanted = wantedCells(view, screen, sink.images());
  const std::vector<CellBox> boxes = sink.boxes(writer.out, wanted.picture, wanted.changed);
  if (!sink.images())
    for (const CellBox& box : boxes)
      putSymbols(view, screen, box, sink.draw(screen, box).symbols, wanted.cells);
  sendCells(writer, wanted.cells);
  if (sink.images())
    for (const CellBox& box : boxes)
      sendImage(writer, screen, box, sink.draw(screen, box).image, wanted.cells);
  placeCursor(writer, screen);
  return std::move(writer.out);
}

void placePage(TerminalView& view, int width, int height) {
  const int top = std::max(0, (height - Screen::Rows) / 2);
  const int left = std::max(0, (width - Screen::Columns) / 2);
  if (width != view.width || height != view.height || top != view.top || left != view.left)
    view.known = false;
  view.width = width;
  view.height = height;
  view.top = top;
  view.left = left;
}

std::string tooSmall(TerminalView& view, int width, int height) {
  view.known = false;
  const std::string message =
      "RIDEOMETRICS needs a terminal of at least 80x25 characters; this one is " +
      std::to_string(width) + "x" + std::to_string(height) + ".";
  std::string out{HideCursor};
  out += sinkOf(view).forget();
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

std::string_view kittyClear() {
  return KittyEncoder::deleteAll();
}

std::string_view restoreSequence() {
  return "\x1b[0m\x1b[?25h\x1b[?1049l";
}
} // namespace TerminalOutput
