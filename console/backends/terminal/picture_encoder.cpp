#include "console/backends/terminal/picture_encoder.h"
#include "console/backends/common/palette.h"
#include "console/backends/terminal/chafa_loader.h"
#include "console/backends/terminal/symbol_fit.h"
#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace rideo {

namespace {
// The page pixels [first, end) of one axis that target pixel `at` of a cell `size` pixels
// long covers; at least one.
std::pair<int, int> span(int at, int size) {
  const int cell = at / size, inCell = at % size;
  const int first = cell * 8 + inCell * 8 / size;
  const int end = cell * 8 + (inCell + 1) * 8 / size;
  return {first, end > first ? end : first + 1};
}

// One colour for the pixels of a span: the first that differs from the pixel before the
// span, so that a line one pixel thin survives a cell narrower than eight pixels.
template <typename At> std::uint8_t pick(int first, int end, At at) {
  const std::uint8_t before = first > 0 ? at(first - 1) : at(first);
  for (int i = first; i < end; ++i)
    if (at(i) != before)
      return at(i);
  return at(first);
}

// Each cell's pixels as cellWidth by cellHeight. Nothing is blended: a pixel shows one of
// the page's colours.
std::vector<std::uint8_t> scaledColours(const Screen& screen, const CellBox& box, int cellWidth,
                                        int cellHeight) {
  const int width = (box.right - box.left + 1) * cellWidth;
  const int height = (box.bottom - box.top + 1) * cellHeight;
  const int left = (box.left - 1) * 8, top = (box.top - 1) * 8;
  const int pageRows = (box.bottom - box.top + 1) * 8;
  // Across first, row by row of the page; then down.
  std::vector<std::uint8_t> across(static_cast<std::size_t>(width) * pageRows);
  for (int y = 0; y < pageRows; ++y)
    for (int x = 0; x < width; ++x) {
      const auto [first, end] = span(x, cellWidth);
      across[static_cast<std::size_t>(y) * width + x] =
          pick(first, end, [&](int i) { return PictureEncoder::shown(screen, left + i, top + y); });
    }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto [first, end] = span(y, cellHeight);
    for (int x = 0; x < width; ++x)
      out[static_cast<std::size_t>(y) * width + x] =
          pick(first, end, [&](int i) { return across[static_cast<std::size_t>(i) * width + x]; });
  }
  return out;
}

// A pixel of a mark one pixel wide: unlike both its neighbours across, which are alike.
bool thin(const std::vector<std::uint8_t>& colours, int width, int x, int y) {
  if (x == 0 || x + 1 >= width)
    return false;
  const std::size_t at = static_cast<std::size_t>(y) * width + x;
  return colours[at] != colours[at - 1] && colours[at - 1] == colours[at + 1];
}

// The symbols are chosen for the least error, which a mark one pixel wide never outweighs,
// and a dotted one even less. A mark that runs down a whole cell or more, solid or dotted
// (the course's minute ticks), is drawn for the choice solid, from the edge of its cell
// nearer to it and at least two pixels wide: the shape of a block every font has (one to
// four eighths of the cell from its left or right), which the choice then finds exactly.
// Shorter marks, the rider's, stay as they are: widened, they would blot out the picture.
// Only the columns [fromX, toX) are looked at; `original` is `colours` as they came.
void widenThinMarks(std::vector<std::uint8_t>& colours, const std::vector<std::uint8_t>& original,
                    int width, int height, int fromX, int toX) {
  constexpr int Gap = 2;        // of a dotted mark
  constexpr int LongEnough = 8; // a cell's height
  for (int x = std::max(1, fromX); x + 1 < std::min(width, toX + 1); ++x)
    for (int y = 0; y < height;) {
      if (!thin(original, width, x, y)) {
        ++y;
        continue;
      }
      const std::uint8_t colour = original[static_cast<std::size_t>(y) * width + x];
      int last = y;
      for (int k = y + 1; k < height && k - last <= Gap + 1; ++k)
        if (thin(original, width, x, k) &&
            original[static_cast<std::size_t>(k) * width + x] == colour)
          last = k;
      if (last - y + 1 >= LongEnough) {
        const int inCell = x % 8, cell = x - inCell;
        const int from = inCell < 4 ? cell : cell + std::min(inCell, 6);
        const int to = inCell < 4 ? cell + std::max(inCell, 1) : cell + 7;
        for (int k = y; k <= last; ++k)
          for (int i = std::max(0, from); i <= std::min(width - 1, to); ++i)
            colours[static_cast<std::size_t>(k) * width + i] = colour;
      }
      y = last + 1;
    }
}

// The rows of a mark one or two pixels high whose top row is y: unlike the rows above and
// below it, which are alike; 0 where there is none.
int thinAcross(const std::vector<std::uint8_t>& colours, int width, int height, int x, int y) {
  if (y == 0)
    return 0;
  const auto at = [&](int row) { return colours[static_cast<std::size_t>(row) * width + x]; };
  const std::uint8_t colour = at(y), above = at(y - 1);
  if (colour == above)
    return 0;
  for (int rows = 1; rows <= 2 && y + rows < height; ++rows) {
    if (at(y + rows) == above)
      return rows;
    if (at(y + rows) != colour)
      return 0;
  }
  return 0;
}

// The same for marks that run across two cells or more, solid or dashed (the progress
// page's target and level lines): drawn solid from the edge of the cell row nearer to them,
// at least three pixels high, so that an eighth block and a half block find them; a mark
// across two cell rows goes to the upper one's foot. A dashed mark stays dashed in cells:
// every other cell of it is drawn whole and the cells between cleared, since a dash of half
// a cell shows as nothing. Where the mark meets another (a bar's foot, an axis's notch) it
// stays as it is, and a solid line on a box line's row is one already.
// Only the rows [fromY, toY) are looked at.
void widenThinRuns(std::vector<std::uint8_t>& colours, const std::vector<std::uint8_t>& original,
                   int width, int height, int fromY, int toY) {
  constexpr int Gap = 4;         // of a dashed mark
  constexpr int LongEnough = 16; // shorter runs are the rider's
  constexpr int BoxLineRow = 3;
  const auto index = [&](int x, int y) { return static_cast<std::size_t>(y) * width + x; };
  for (int y = std::max(1, fromY); y + 1 < std::min(height, toY + 1); ++y)
    for (int x = 0; x < width;) {
      const int rows = thinAcross(original, width, height, x, y);
      if (rows == 0) {
        ++x;
        continue;
      }
      const std::uint8_t colour = original[index(x, y)];
      const auto on = [&](int k) {
        return original[index(k, y)] == colour && thinAcross(original, width, height, k, y) == rows;
      };
      int last = x;
      bool dashed = false;
      for (int k = x + 1; k < width && k - last <= Gap + 1; ++k) {
        if (!on(k))
          continue;
        for (int i = last + 1; i < k; ++i)
          dashed = dashed || original[index(i, y)] != colour;
        last = k;
      }
      const bool line = !dashed && rows == 1 && y % 8 == BoxLineRow;
      if (last - x + 1 >= LongEnough && !line) {
        const int bottom = y + rows - 1, cell = y - y % 8;
        int from = cell + std::min(y % 8, 5), to = cell + 7;
        if (bottom / 8 == y / 8 && y % 8 < 4) {
          from = cell;
          to = cell + std::max(bottom % 8, 2);
        }
        const int first = dashed ? x - x % 8 : x;
        const int end = dashed ? std::min(width - 1, last | 7) : last;
        for (int i = first; i <= end; ++i) {
          if (original[index(i, y)] == colour && !on(i))
            continue;
          for (int k = y; k <= bottom; ++k)
            if (original[index(i, k)] == colour)
              colours[index(i, k)] = original[index(i, bottom + 1)];
          if (!dashed || (i / 8 - first / 8) % 2 == 0)
            for (int k = from; k <= to; ++k)
              colours[index(i, k)] = colour;
        }
      }
      x = last + 1;
    }
}

// The box's pixels with the long thin marks widened: whether a mark is long, and where
// its neighbours are, the whole page tells.
std::vector<std::uint8_t> markedPixels(const Screen& screen, const CellBox& box) {
  constexpr int width = Screen::Width;
  std::vector<std::uint8_t> page(static_cast<std::size_t>(width) * Screen::Height);
  for (int y = 0; y < Screen::Height; ++y)
    for (int x = 0; x < width; ++x)
      page[static_cast<std::size_t>(y) * width + x] = PictureEncoder::shown(screen, x, y);
  const std::vector<std::uint8_t> original = page;
  // A mark changes only its own cell, and one across two cell rows the upper one: the cells
  // next to the box's are looked at for its sake.
  widenThinMarks(page, original, width, Screen::Height, (box.left - 2) * 8, (box.right + 1) * 8);
  widenThinRuns(page, original, width, Screen::Height, (box.top - 2) * 8, (box.bottom + 1) * 8);
  const int columns = box.right - box.left + 1;
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(columns) * 8 * (box.bottom - box.top + 1) * 8);
  for (int y = (box.top - 1) * 8; y < box.bottom * 8; ++y)
    for (int x = (box.left - 1) * 8; x < box.right * 8; ++x)
      out.push_back(page[static_cast<std::size_t>(y) * width + x]);
  return out;
}

} // namespace

namespace PictureEncoder {
std::vector<std::uint8_t> scaled(const Screen& screen, const CellBox& box, int cellWidth,
                                 int cellHeight) {
  return scaledColours(screen, box, cellWidth, cellHeight);
}

std::string iterm(const Screen& screen, const CellBox& box, int cellWidth, int cellHeight) {
  const std::vector<std::uint8_t> colours = scaledColours(screen, box, cellWidth, cellHeight);
  // Four bytes a pixel: libchafa 1.12 skews rows of three-byte pixels whose width is not a
  // multiple of four.
  return ChafaPlugin::iterm(paletteBytes(colours, true), box.right - box.left + 1,
                            box.bottom - box.top + 1, cellWidth, cellHeight)
      .value_or(std::string{});
}

std::vector<SymbolCell> symbols(const Screen& screen, const CellBox& box, GraphicsMode mode) {
  const int columns = box.right - box.left + 1, rows = box.bottom - box.top + 1;
  const std::vector<std::uint8_t> colours = markedPixels(screen, box);
  std::vector<SymbolCell> out;
  out.reserve(static_cast<std::size_t>(columns) * rows);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      std::array<std::uint8_t, 64> cell{};
      for (int i = 0; i < 64; ++i)
        cell[i] = colours[static_cast<std::size_t>(y * 8 + i / 8) * columns * 8 + x * 8 + i % 8];
      out.push_back(SymbolFit::fit(cell, mode == GraphicsMode::Blocks));
    }
  return out;
}
} // namespace PictureEncoder
} // namespace rideo
