/*
 * Finds the character and two colours that come closest to an 8 by 8 cell by trying every shape
 * with every pair of the cell's own colours. The shapes are 64-bit masks, built once and kept for
 * later calls. Errors are summed first for each colour over the cell and over each shape, so that
 * the search itself needs only three table values a candidate. A plain cell of one colour is the
 * starting point, and a candidate must beat the best so far to replace it.
 */
#include "console/backends/terminal/symbol_fit.h"
#include "console/backends/common/palette.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace rideo {

namespace {
// A character and the pixels of its cell that show the foreground, bit y * 8 + x.
struct Shape {
  char32_t symbol;
  std::uint64_t bits;
};

// The top-left pixel is bit 0 and the bottom-right one bit 63, the order of the pixels given to
// fit, so one index serves both.
constexpr std::uint64_t bit(int x, int y) {
  return std::uint64_t{1} << (y * 8 + x);
}

constexpr std::uint64_t rect(int left, int top, int right, int bottom) { // right, bottom: past
  std::uint64_t bits = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      bits |= bit(x, y);
  return bits;
}

// A quarter of a circle about a corner of the cell, through the middles of two edges.
std::uint64_t arc(double cx, double cy) {
  // A pixel belongs to the arc when its centre lies less than 0.75 from the circle of radius 4.
  // About (8, 8), the bottom row takes x = 3 (distance 4.53) and x = 4 (3.54), so the stroke is
  // two pixels wide there.
  std::uint64_t bits = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (std::abs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - 4.0) < 0.75)
        bits |= bit(x, y);
  return bits;
}

std::uint64_t diagonal(bool rising) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i)
    bits |= bit(rising ? 7 - i : i, i);
  return bits;
}

std::vector<Shape> blockShapes() {
  std::vector<Shape> shapes{{U'\u2580', rect(0, 0, 8, 4)},
                            {U'\u2584', rect(0, 4, 8, 8)},
                            {U'\u258C', rect(0, 0, 4, 8)},
                            {U'\u2590', rect(4, 0, 8, 8)}};
  return shapes;
}

std::vector<Shape> allShapes() {
  std::vector<Shape> shapes = blockShapes();
  for (int k = 1; k <= 7; ++k) {
    // The halves, k = 4, are already in from blockShapes. For k = 1 the two lines give U+2581, the
    // bottom row, and U+258F, the leftmost column.
    if (k != 4) {
      shapes.push_back({static_cast<char32_t>(U'\u2580' + k), rect(0, 8 - k, 8, 8)}); // lower
      shapes.push_back({static_cast<char32_t>(U'\u2590' - k), rect(0, 0, k, 8)});     // left
    }
  }
  shapes.push_back({U'\u2594', rect(0, 0, 8, 1)});
  shapes.push_back({U'\u2595', rect(7, 0, 8, 8)});
  const std::uint64_t ul = rect(0, 0, 4, 4), ur = rect(4, 0, 8, 4), ll = rect(0, 4, 4, 8),
                      lr = rect(4, 4, 8, 8);
  for (auto [symbol, bits] : {std::pair{U'\u2596', ll},
                              {U'\u2597', lr},
                              {U'\u2598', ul},
                              {U'\u2599', ul | ll | lr},
                              {U'\u259A', ul | lr},
                              {U'\u259B', ul | ur | ll},
                              {U'\u259C', ul | ur | lr},
                              {U'\u259D', ur},
                              {U'\u259E', ur | ll},
                              {U'\u259F', ur | ll | lr}})
    shapes.push_back({symbol, bits});
  // Box lines, one pixel thin through the middle, as fonts draw them.
  const std::uint64_t across = rect(0, 3, 8, 4), down = rect(3, 0, 4, 8);
  // All four arms include pixel (3, 3), so any two of them join into a corner without a gap.
  const std::uint64_t right = rect(3, 3, 8, 4), left = rect(0, 3, 4, 4);
  const std::uint64_t top = rect(3, 0, 4, 4), bottom = rect(3, 3, 4, 8);
  for (auto [symbol, bits] : {std::pair{U'\u2500', across},
                              {U'\u2502', down},
                              {U'\u250C', right | bottom},
                              {U'\u2510', left | bottom},
                              {U'\u2514', right | top},
                              {U'\u2518', left | top},
                              {U'\u256D', arc(8, 8)},
                              {U'\u256E', arc(0, 8)},
                              {U'\u256F', arc(0, 0)},
                              {U'\u2570', arc(8, 0)},
                              {U'\u2571', diagonal(true)},
                              {U'\u2572', diagonal(false)}})
    shapes.push_back({symbol, bits});
  return shapes;
}

// Squared distance in RGB: 0 for the same colour, and large differences weigh more than several
// small ones.
long distance(std::uint8_t a, std::uint8_t b) {
  const Rgb x = Palette[a & 15], y = Palette[b & 15];
  const long dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b;
  return dr * dr + dg * dg + db * db;
}
} // namespace

namespace SymbolFit {
SymbolCell fit(const std::array<std::uint8_t, 64>& pixels, bool blocksOnly) {
  static const std::vector<Shape> all = allShapes(), blocks = blockShapes();
  const std::vector<Shape>& shapes = blocksOnly ? blocks : all;
  std::vector<std::uint8_t> colours;
  for (std::uint8_t p : pixels)
    if (std::find(colours.begin(), colours.end(), p) == colours.end())
      colours.push_back(p);
  // One colour needs no search: a space shows it whole.
  if (colours.size() == 1)
    return {U' ', colours[0], colours[0]};
  // Most pixels first, and of equal counts the first seen: of equal fits, the one on the
  // commonest colour (the ground, mostly) is taken.
  std::array<int, 16> count{};
  for (std::uint8_t p : pixels)
    ++count[p & 15];
  std::stable_sort(colours.begin(), colours.end(),
                   [&](std::uint8_t a, std::uint8_t b) { return count[a & 15] > count[b & 15]; });
  // Each colour's error over the whole cell, and over each shape's pixels.
  std::vector<long> whole(colours.size(), 0);
  std::vector<std::vector<long>> within(shapes.size(), std::vector<long>(colours.size(), 0));
  for (std::size_t c = 0; c < colours.size(); ++c)
    for (int p = 0; p < 64; ++p) {
      const long d = distance(colours[c], pixels[p]);
      whole[c] += d;
      for (std::size_t s = 0; s < shapes.size(); ++s)
        if (shapes[s].bits >> p & 1)
          within[s][c] += d;
    }
  // A space in the commonest colour is the first candidate; another colour replaces it only with a
  // smaller error, so ties keep the earlier one.
  SymbolCell best{U' ', colours[0], colours[0]};
  long bestError = whole[0];
  for (std::size_t c = 1; c < colours.size(); ++c)
    if (whole[c] < bestError) {
      bestError = whole[c];
      best = {U' ', colours[c], colours[c]};
    }
  for (std::size_t bg = 0; bg < colours.size(); ++bg)
    for (std::size_t s = 0; s < shapes.size(); ++s)
      for (std::size_t fg = 0; fg < colours.size(); ++fg) {
        // With both colours alike a shape looks like the space already tried.
        if (fg == bg)
          continue;
        // The foreground's error inside the shape plus the background's outside it. With the upper
        // half in colour A and the lower in B, at distance D, U+2580 in A on B gives 0 + 32D - 32D
        // = 0, while a space in either colour gives 32D.
        const long error = within[s][fg] + whole[bg] - within[s][bg];
        if (error < bestError) {
          bestError = error;
          best = {shapes[s].symbol, colours[fg], colours[bg]};
        }
      }
  return best;
}
} // namespace SymbolFit
} // namespace rideo
