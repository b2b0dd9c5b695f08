#include "console/backends/terminal/terminal_output.h"
#include "console/backends/terminal/picture_boxes.h"
#include "console/backends/terminal/picture_encoder.h"
#include "console/glyphs/cp437.h"
#include "console/glyphs/utf8.h"
#include <algorithm>
#include <optional>
#include <set>

namespace {
constexpr std::string_view HideCursor = "\x1b[?25l";
constexpr std::string_view ShowCursor = "\x1b[?25h";

// ANSI numbers its eight colours red-first, the PC blue-first.
constexpr std::array<int, 8> AnsiOf{0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::string_view KittyClear = "\x1b_Ga=d,d=A,q=2\x1b\\";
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

void kittyDelete(std::string& out, std::uint32_t id) {
  out += "\x1b_Ga=d,d=I,i=";
  out += std::to_string(id);
  out += ",q=2\x1b\\";
}

bool allPicture(const CellFlags& picture, const CellBox& box) {
  for (int row = box.top; row <= box.bottom; ++row)
    for (int column = box.left; column <= box.right; ++column)
      if (!picture[indexOf(row, column)])
        return false;
  return true;
}

// A moving picture would leave a trail of kitty images, each holding on to a cell or two:
// boxes grow to a fixed grid of 8 by 8 cells where the cells are picture cells, so that
// the boxes of the next frames cover each other whole.
CellBox kittyAligned(const CellFlags& picture, CellBox box) {
  const CellBox tile{(box.top - 1) / 8 * 8 + 1, (box.left - 1) / 8 * 8 + 1,
                     std::min(Screen::Rows, ((box.bottom - 1) / 8 + 1) * 8),
                     std::min(Screen::Columns, ((box.right - 1) / 8 + 1) * 8)};
  while (box.left > tile.left &&
         allPicture(picture, {box.top, box.left - 1, box.bottom, box.left - 1}))
    --box.left;
  while (box.right < tile.right &&
         allPicture(picture, {box.top, box.right + 1, box.bottom, box.right + 1}))
    ++box.right;
  while (box.top > tile.top && allPicture(picture, {box.top - 1, box.left, box.top - 1, box.right}))
    --box.top;
  while (box.bottom < tile.bottom &&
         allPicture(picture, {box.bottom + 1, box.left, box.bottom + 1, box.right}))
    ++box.bottom;
  return box;
}

// Whether another of the boxes holds the box whole (of equal boxes, the first stays).
bool within(std::size_t index, const std::vector<CellBox>& boxes) {
  const CellBox& box = boxes[index];
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const CellBox& other = boxes[i];
    const bool holds = other.left <= box.left && other.right >= box.right && other.top <= box.top &&
                       other.bottom >= box.bottom;
    if (i != index && holds && (other != box || i < index))
      return true;
  }
  return false;
}

// A new kitty image over earlier ones: an earlier one left with no cell of its own is
// deleted.
void kittyCover(std::string& out, TerminalView& view, const CellBox& box, std::uint32_t id) {
  for (int row = box.top; row <= box.bottom; ++row)
    for (int column = box.left; column <= box.right; ++column)
      view.placement[indexOf(row, column)] = id;
  std::erase_if(view.kittyImages, [&](const auto& image) {
    const bool gone = std::find(view.placement.begin(), view.placement.end(), image.first) ==
                      view.placement.end();
    if (gone)
      kittyDelete(out, image.first);
    return gone;
  });
  view.kittyImages.emplace_back(id, box);
}

// A kitty image lies over text: one whose cell now shows text is deleted, and the rest of
// its cells are sent again.
void kittyUncover(std::string& out, TerminalView& view, const CellFlags& picture,
                  CellFlags& changed) {
  std::set<std::uint32_t> broken;
  for (int i = 0; i < Cells; ++i)
    if (view.placement[i] != 0 && !picture[i])
      broken.insert(view.placement[i]);
  for (std::uint32_t id : broken)
    kittyDelete(out, id);
  std::erase_if(view.kittyImages, [&](const auto& image) { return broken.count(image.first); });
  for (int i = 0; i < Cells; ++i)
    if (view.placement[i] != 0 && broken.count(view.placement[i])) {
      view.placement[i] = 0;
      changed[i] = changed[i] || picture[i];
    }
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
  std::string out;
  const bool redraw = !view.known;
  const GraphicsMode mode = view.graphics.mode;
  const bool images = GraphicsModes::isImage(mode);
  bool visible = view.known && view.cursorVisible;
  bool maybeVisible = !view.known || view.cursorVisible;
  if (redraw) {
    out += HideCursor;
    if (mode == GraphicsMode::Kitty)
      out += KittyClear;
    out += "\x1b[0m\x1b[2J";
    maybeVisible = false;
    view.placement.fill(0);
    view.kittyImages.clear();
  }

  // The cells drawn over, and those of them whose pixels are not shown yet.
  CellFlags picture{}, changed{};
  std::array<ShownCell, Cells> wanted;
  for (int row = 1; row <= Screen::Rows; ++row)
    for (int column = 1; column <= Screen::Columns; ++column) {
      const int i = indexOf(row, column);
      picture[i] = screen.mode == DisplayMode::Graphics && screen.cell(row, column).graphic;
      const ShownCell& shown = view.cells[i];
      if (!picture[i]) {
        wanted[i] = shownCell(screen, row, column);
        continue;
      }
      const bool shownAsPicture = images ? shown.image : shown.symbol != 0;
      changed[i] = redraw || !shownAsPicture || !samePixels(view, screen, row, column);
      wanted[i] = changed[i] ? ShownCell{} : shown;
      if (images)
        wanted[i].image = true;
    }
  if (mode == GraphicsMode::Kitty)
    kittyUncover(out, view, picture, changed);
  std::vector<CellBox> boxes = PictureBoxes::covering(changed, picture);
  if (mode == GraphicsMode::Kitty) {
    for (CellBox& box : boxes)
      box = kittyAligned(picture, box);
    std::vector<CellBox> kept;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (!within(i, boxes))
        kept.push_back(boxes[i]);
    boxes = std::move(kept);
  }
  if (!images)
    for (const CellBox& box : boxes) {
      std::vector<SymbolCell> symbols = PictureEncoder::symbols(screen, box, mode);
      std::size_t k = 0;
      for (int row = box.top; row <= box.bottom; ++row)
        for (int column = box.left; column <= box.right; ++column, ++k)
          wanted[indexOf(row, column)] = {' ',           symbols[k].symbol, false,
                                          symbols[k].fg, symbols[k].bg,     false};
      keepPixels(view, screen, box);
    }

  int atRow = 0, atColumn = 0;  // where the terminal's cursor stands; 0: not known
  std::optional<ShownCell> set; // the colours last set in this frame
  bool drew = false;
  auto hideCursor = [&] {
    if (maybeVisible) {
      out += HideCursor;
      visible = maybeVisible = false;
    }
  };
  for (int row = 1; row <= Screen::Rows; ++row)
    for (int column = 1; column <= Screen::Columns; ++column) {
      const int i = indexOf(row, column);
      ShownCell& shown = view.cells[i];
      if (wanted[i].image || (!redraw && sameLook(shown, wanted[i])))
        continue;
      hideCursor();
      shown = wanted[i];
      drew = true;
      if (atRow != row || atColumn != column)
        moveTo(out, row, column);
      if (!set || (blank(shown) ? set->bg != shown.bg : !sameColours(*set, shown))) {
        colours(out, shown);
        set = shown;
      }
      if (shown.symbol != 0)
        Utf8::append(out, shown.symbol);
      else
        out += Cp437::utf8(shown.code);
      // After the last column the terminal's wrap is pending: move explicitly.
      atRow = column < Screen::Columns ? row : 0;
      atColumn = column + 1;
    }

  if (images)
    for (const CellBox& box : boxes) {
      hideCursor();
      drew = true;
      moveTo(out, box.top, box.left);
      const std::uint32_t id = mode != GraphicsMode::Kitty ? 0
                               : ++view.lastImage == 0     ? ++view.lastImage
                                                           : view.lastImage;
      out += PictureEncoder::image(screen, box, mode, view.graphics.cellWidth,
                                   view.graphics.cellHeight, id);
      if (mode == GraphicsMode::Kitty)
        kittyCover(out, view, box, id);
      for (int row = box.top; row <= box.bottom; ++row)
        for (int column = box.left; column <= box.right; ++column)
          view.cells[indexOf(row, column)] = wanted[indexOf(row, column)];
      keepPixels(view, screen, box);
      atRow = 0;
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
  if (view.graphics.mode == GraphicsMode::Kitty)
    out += KittyClear;
  view.placement.fill(0);
  view.kittyImages.clear();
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
  return KittyClear;
}

std::string_view restoreSequence() {
  return "\x1b[0m\x1b[?25h\x1b[?1049l";
}
} // namespace TerminalOutput
