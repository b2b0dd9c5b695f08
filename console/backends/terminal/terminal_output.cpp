/*
 * Turns a Screen into the bytes that bring the terminal from what a TerminalView records to that
 * screen, and updates the view on the way. frame works out what is wanted in each cell, has the
 * picture sink gather picture cells into boxes, then sends text and pictures. Symbol pictures
 * become ordinary cells before the text goes out, while image pictures follow it. Clearing the
 * view's known flag, as placePage and tooSmall do, makes the next frame erase the terminal and
 * draw everything.
 */
#include "console/backends/terminal/terminal_output.h"
#include "console/backends/terminal/kitty_encoder.h"
#include "console/backends/terminal/text_cells.h"
#include <algorithm>

namespace rideo {

namespace {

constexpr int Cells = ShownCells;

// Rows and columns count from 1 and a cell is 8 by 8 pixels, so row 2, column 3 covers y 8 to 15
// and x 16 to 23. The colours compared come from PictureEncoder::shown, as do those keepPixels
// stores; the two must go on using the same source.
bool samePixels(const TerminalView& view, const Screen& screen, int row, int column) {
  for (int y = (row - 1) * 8; y < row * 8; ++y)
    for (int x = (column - 1) * 8; x < column * 8; ++x)
      if (view.pixels.at(x, y) != PictureEncoder::shown(screen, x, y))
        return false;
  return true;
}

void keepPixels(TerminalView& view, const Screen& screen, const CellBox& box) {
  for (int y = (box.top - 1) * 8; y < box.bottom * 8; ++y)
    for (int x = (box.left - 1) * 8; x < box.right * 8; ++x)
      view.pixels.set(x, y, PictureEncoder::shown(screen, x, y));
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
  // Where the text cells cannot have the images' colours, the images take them in.
  const bool allPicture = images && view.colours == CellColours::Pictured;
  for (int row = 1; row <= Screen::Rows; ++row)
    for (int column = 1; column <= Screen::Columns; ++column) {
      const int i = cellIndex(row, column);
      // In graphics mode a cell counts as picture when it was drawn over, or whatever its content
      // when images must bring the colours. Rows below pageRows stay out, as TextCells::send
      // leaves them alone too.
      wanted.picture[i] = screen.mode == DisplayMode::Graphics && row <= view.pageRows &&
                          (allPicture || screen.cell(row, column).graphic);
      const ShownCell& shown = view.cells[i];
      if (!wanted.picture[i]) {
        wanted.cells[i] = TerminalOutput::shownCell(screen, row, column);
        continue;
      }
      // The view's pixels go stale once text replaces a picture, so equal pixels prove nothing
      // unless the cell was last shown as a picture.
      const bool shownAsPicture = images ? shown.image : shown.symbol != 0;
      wanted.changed[i] = redraw || !shownAsPicture || !samePixels(view, screen, row, column);
      // An unchanged symbol cell keeps its recorded content, so TextCells::send finds no
      // difference and skips it. A changed one is a blank placeholder until putSymbols fills it
      // in.
      wanted.cells[i] = wanted.changed[i] ? ShownCell{} : shown;
      if (images)
        wanted.cells[i].image = true;
    }
  return wanted;
}

void putSymbols(TerminalView& view, const Screen& screen, const CellBox& box,
                const std::vector<SymbolCell>& symbols, std::array<ShownCell, Cells>& wanted) {
  // The symbols are taken row by row, so there must be one for each cell of the box, in that
  // order.
  std::size_t k = 0;
  for (int row = box.top; row <= box.bottom; ++row)
    for (int column = box.left; column <= box.right; ++column, ++k)
      wanted[cellIndex(row, column)] = {' ',           symbols[k].symbol, false,
                                        symbols[k].fg, symbols[k].bg,     false};
  keepPixels(view, screen, box);
}

void sendImage(CellWriter& writer, const Screen& screen, const CellBox& box,
               const std::string& image, const std::array<ShownCell, Cells>& wanted) {
  writer.hideCursor();
  writer.drew = true;
  writer.moveTo(box.top, box.left);
  writer.out += image;
  for (int row = box.top; row <= box.bottom; ++row)
    for (int column = box.left; column <= box.right; ++column)
      writer.view.cells[cellIndex(row, column)] = wanted[cellIndex(row, column)];
  keepPixels(writer.view, screen, box);
  // Where the image leaves the cursor is not tracked, so its position counts as unknown. The drew
  // flag set above makes placeCursor move it again.
  writer.atRow = 0;
}

PictureSink& sinkOf(TerminalView& view) {
  // Replacing the sink destroys the old one, so a reference from an earlier call is dead once the
  // graphics choice changes.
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
  // In text mode bit 16 of the foreground is the blink flag: 30 gives colour 14, blinking.
  // Backgrounds keep three bits, 0 to 7.
  if (screen.mode == DisplayMode::Text)
    return {cell.ch,
            0,
            false,
            static_cast<std::uint8_t>(cell.fg & 15),
            static_cast<std::uint8_t>(cell.bg & 7),
            (cell.fg & 16) != 0};
  // Graphics mode has one background for the whole screen and no blink. A character in colour 0
  // takes that background: on background 1 it is drawn 1 on 1 and cannot be seen.
  const auto background = static_cast<std::uint8_t>(screen.background & 15);
  auto fg = static_cast<std::uint8_t>(cell.fg & 15);
  return {cell.ch, 0, false, fg == 0 ? background : fg, background, false};
}

std::string frame(TerminalView& view, const Screen& screen) {
  CellWriter writer{view};
  PictureSink& sink = sinkOf(view);
  // The attributes are reset before the erase, since many terminals fill erased cells with the
  // current background. The margin has to follow the erase or it would be wiped out.
  if (writer.redraw) {
    writer.out += TextCells::HideCursor;
    writer.out += sink.forget();
    writer.out += "\x1b[0m\x1b[2J";
    writer.maybeVisible = false;
    TextCells::paintMargin(writer);
  }
  Wanted wanted = wantedCells(view, screen, sink.images());
  const std::vector<CellBox> boxes = sink.boxes(writer.out, wanted.picture, wanted.changed);
  // Must run before send, which writes the symbols out like any other character.
  if (!sink.images())
    for (const CellBox& box : boxes)
      putSymbols(view, screen, box, sink.draw(screen, box).symbols, wanted.cells);
  TextCells::send(writer, wanted.cells);
  // send passes image cells by, so the view records them only here, together with their bytes.
  if (sink.images())
    for (const CellBox& box : boxes)
      sendImage(writer, screen, box, sink.draw(screen, box).image, wanted.cells);
  TextCells::placeCursor(writer, screen);
  // out is a member of writer, not a local variable, so without the move it would be copied.
  return std::move(writer.out);
}

void placePage(TerminalView& view, int width, int height) {
  // For an 80 by 25 page, a terminal of 100 by 30 gives top 2 and left 10; a smaller one gives 0,
  // not a negative offset.
  const int top = std::max(0, (height - Screen::Rows) / 2);
  const int left = std::max(0, (width - Screen::Columns) / 2);
  // Compares with the old values, so it has to come before they are overwritten.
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
  std::string out{TextCells::HideCursor};
  out += sinkOf(view).forget();
  out += "\x1b[0m\x1b[2J";
  // Broken at spaces to fit the width, one line below the other.
  std::size_t start = 0;
  for (int row = 1; start < message.size(); ++row) {
    std::size_t end = message.size();
    // The search starts one past the last character that fits, so a space right there still ends a
    // full line: width 20 gives "RIDEOMETRICS needs a", exactly 20 characters. Where no space is
    // found, as at width 10, the word itself is cut.
    if (end - start > static_cast<std::size_t>(width)) {
      std::size_t space = message.rfind(' ', start + static_cast<std::size_t>(width));
      end = space != std::string::npos && space > start ? space
                                                        : start + static_cast<std::size_t>(width);
    }
    TextCells::moveTo(out, row, 1);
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

// Colours, cursor and alternate screen, in that order. It returns a view of a literal and
// allocates nothing, which the signal handlers that send it depend on.
std::string_view restoreSequence() {
  return "\x1b[0m\x1b[?25h\x1b[?1049l";
}
} // namespace TerminalOutput
} // namespace rideo
