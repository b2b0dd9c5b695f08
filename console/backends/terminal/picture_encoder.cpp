#include "console/backends/terminal/picture_encoder.h"
#include "console/backends/chafa/chafa_loader.h"
#include "console/backends/common/palette.h"
#include "console/backends/terminal/symbol_fit.h"
#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace {
std::uint8_t shown(const Screen& screen, int x, int y) {
  std::uint8_t p = screen.pixel(x, y) & 15;
  return p == 0 ? (screen.background & 15) : p;
}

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
          pick(first, end, [&](int i) { return shown(screen, left + i, top + y); });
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
void widenThinMarks(std::vector<std::uint8_t>& colours, int width, int height, int pageLeft) {
  constexpr int Gap = 2;        // of a dotted mark
  constexpr int LongEnough = 8; // a cell's height
  const std::vector<std::uint8_t> original = colours;
  for (int x = 1; x + 1 < width; ++x)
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
        const int inCell = (pageLeft + x) % 8, cell = x - inCell;
        const int from = inCell < 4 ? cell : cell + std::min(inCell, 6);
        const int to = inCell < 4 ? cell + std::max(inCell, 1) : cell + 7;
        for (int k = y; k <= last; ++k)
          for (int i = std::max(0, from); i <= std::min(width - 1, to); ++i)
            colours[static_cast<std::size_t>(k) * width + i] = colour;
      }
      y = last + 1;
    }
}

// The box's pixels with the long thin marks widened: whether a mark is long, and where
// its neighbours are, the page around the box tells.
std::vector<std::uint8_t> markedPixels(const Screen& screen, const CellBox& box) {
  const int left = std::max(0, (box.left - 2) * 8);
  const int right = std::min(Screen::Width, (box.right + 1) * 8);
  const int width = right - left;
  std::vector<std::uint8_t> page(static_cast<std::size_t>(width) * Screen::Height);
  for (int y = 0; y < Screen::Height; ++y)
    for (int x = 0; x < width; ++x)
      page[static_cast<std::size_t>(y) * width + x] = shown(screen, left + x, y);
  widenThinMarks(page, width, Screen::Height, left);
  const int columns = box.right - box.left + 1;
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(columns) * 8 * (box.bottom - box.top + 1) * 8);
  for (int y = (box.top - 1) * 8; y < box.bottom * 8; ++y)
    for (int x = (box.left - 1) * 8; x < box.right * 8; ++x)
      out.push_back(page[static_cast<std::size_t>(y) * width + (x - left)]);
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
