#include "console/backends/terminal/block_cell.h"
#include <array>

namespace {
using Counts = std::array<int, 16>;

// The colour with the highest count; ties go to `preferred`, then to the lower number.
int mostCommon(const Counts& counts, int preferred, int excluded = -1) {
  int best = -1;
  for (int c = 0; c < 16; ++c) {
    if (c == excluded || counts[c] == 0)
      continue;
    if (best < 0 || counts[c] > counts[best] || (counts[c] == counts[best] && c == preferred))
      best = c;
  }
  return best;
}
} // namespace

namespace BlockCells {
BlockCell fromPixels(const Screen& screen, int row, int column) {
  const int background = screen.background & 15;
  Counts cell{};
  std::array<Counts, 4> quarter{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      int p = screen.pixel((column - 1) * 8 + x, (row - 1) * 8 + y) & 15;
      int colour = p == 0 ? background : p;
      ++cell[colour];
      ++quarter[(y / 4) * 2 + x / 4][colour];
    }
  const int dominant = mostCommon(cell, background);

  // Each quarter's colour other than the dominant one; its count in the cell breaks ties.
  std::array<int, 4> shown{};
  Counts quartersOf{};
  for (int q = 0; q < 4; ++q) {
    int other = mostCommon(quarter[q], -1, dominant);
    shown[q] = other;
    if (other >= 0)
      ++quartersOf[other];
  }
  int fg = -1;
  for (int c = 0; c < 16; ++c)
    if (quartersOf[c] > 0 && (fg < 0 || quartersOf[c] > quartersOf[fg] ||
                              (quartersOf[c] == quartersOf[fg] && cell[c] > cell[fg])))
      fg = c;

  BlockCell block{0, static_cast<std::uint8_t>(dominant), static_cast<std::uint8_t>(dominant)};
  if (fg < 0)
    return block;
  for (int q = 0; q < 4; ++q)
    if (shown[q] >= 0)
      block.quadrants |= static_cast<std::uint8_t>(1 << q);
  block.fg = static_cast<std::uint8_t>(fg);
  // Detail in every quarter: each quarter takes the more common of the two colours, so a
  // post five pixels wide keeps its half of the cell; thin lines through every quarter
  // (a cross) still show, as a full cell of their colour.
  if (block.quadrants == 0xF) {
    std::uint8_t majority = 0;
    for (int q = 0; q < 4; ++q)
      if (quarter[q][fg] >= quarter[q][dominant])
        majority |= static_cast<std::uint8_t>(1 << q);
    if (majority != 0)
      block.quadrants = majority;
  }
  if (block.quadrants == 0xF) // a full block is a space on the foreground colour
    block = {0, block.fg, block.fg};
  return block;
}
} // namespace BlockCells
