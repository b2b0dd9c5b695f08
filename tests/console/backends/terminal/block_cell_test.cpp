/*
 * Checks how an 8 by 8 pixel cell is reduced to four quarters in two colours. Each table row is
 * drawn into the top left cell of a fresh graphics screen, and BlockCells::fromPixels must return
 * the expected quarters, foreground and background. A separate test uses a cell at the right edge
 * to check that pixels just outside it are not read.
 */
#include "console/backends/terminal/block_cell.h"
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {
struct Case {
  std::string name;
  // Pixels drawn as 0 count as this colour: with 5 here, rows of 5 above rows of 0 give one plain
  // cell, {0, 5, 5}.
  std::uint8_t background;
  std::vector<std::string> pixels; // 8 rows of 8 hex digits, the cell at row 1, column 1
  // Quarter bits, then foreground, then background. Where no quarter is set, both colours are the
  // same.
  BlockCell expected;
};

// One bit for each quarter, so halves are sums: UL | LL is 5 for the left, UR | LR is 10 for the
// right.
constexpr std::uint8_t UL = 1, UR = 2, LL = 4, LR = 8;

// The shown background need not be the screen's. In the post case colour 2 fills five of eight
// columns, 40 pixels against 24, so it becomes the background and the screen's colour 1 is drawn
// as the left half.
const std::vector<Case> Cases = {
    {"empty cell shows the background colour",
     1,
     {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
      "00000000"},
     {0, 1, 1}},
    {"one-pixel tick on the left half",
     1,
     {"00e00000", "00e00000", "00e00000", "00e00000", "00e00000", "00e00000", "00e00000",
      "00e00000"},
     {UL | LL, 14, 1}},
    {"one-pixel tick on the right half",
     0,
     {"00000e00", "00000e00", "00000e00", "00000e00", "00000e00", "00000e00", "00000e00",
      "00000e00"},
     {UR | LR, 14, 0}},
    {"a single pixel still shows",
     2,
     {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000040",
      "00000000"},
     {LR, 4, 2}},
    {"top line",
     0,
     {"ffffffff", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
      "00000000"},
     {UL | UR, 15, 0}},
    {"pixel value 0 and the background colour are one colour",
     5,
     {"55555555", "55555555", "55555555", "55555555", "00000000", "00000000", "00000000",
      "00000000"},
     {0, 5, 5}},
    {"half and half: the background stays the background",
     1,
     {"44440000", "44440000", "44440000", "44440000", "44440000", "44440000", "44440000",
      "44440000"},
     {UL | LL, 4, 1}},
    {"a hole in a filled cell shows in the background colour",
     0,
     {"44444444", "44444444", "44444444", "44444444", "44444444", "44444444", "44444444",
      "44444440"},
     {LR, 0, 4}},
    {"third colour joins the foreground",
     1,
     {"22000022", "22000022", "00000000", "00000000", "00000000", "00000000", "30000000",
      "00000000"},
     {UL | UR | LL, 2, 1}},
    {"a post wider than half the cell keeps its half",
     1,
     {"11222221", "11222221", "11222221", "11222221", "11222221", "11222221", "11222221",
      "11222221"},
     {UL | LL, 1, 2}},
    {"detail in every quarter is a full cell",
     0,
     {"00033000", "00033000", "00033000", "33333333", "00033000", "00033000", "00033000",
      "00033000"},
     {0, 3, 3}},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class BlockCellTable : public ::testing::TestWithParam<Case> {};

TEST_P(BlockCellTable, QuartersAndColours) {
  const Case& c = GetParam();
  auto screen = std::make_unique<Screen>();
  screen->mode = DisplayMode::Graphics;
  screen->background = c.background;
  // Digits are parsed singly, so "e" gives 14 and stoi cannot run on into the next pixel.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      screen->pixel(x, y) =
          static_cast<std::uint8_t>(std::stoi(c.pixels[y].substr(x, 1), nullptr, 16));
  BlockCell got = BlockCells::fromPixels(*screen, 1, 1);
  EXPECT_EQ(int(got.quadrants), int(c.expected.quadrants)) << c.name;
  EXPECT_EQ(int(got.fg), int(c.expected.fg)) << c.name;
  EXPECT_EQ(int(got.bg), int(c.expected.bg)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Terminal, BlockCellTable, ::testing::ValuesIn(Cases));

TEST(BlockCell, ReadsThePixelsOfItsOwnCell) {
  auto screen = std::make_unique<Screen>();
  screen->mode = DisplayMode::Graphics;
  // Cell (row 9, column 80) covers x 632 to 639, y 64 to 71.
  screen->pixel(639, 64) = 12;
  screen->pixel(631, 64) = 9; // the cell to the left
  // Colour 9 in the result would mean a neighbour was read.
  screen->pixel(639, 72) = 9; // the cell below
  BlockCell got = BlockCells::fromPixels(*screen, 9, 80);
  EXPECT_EQ(got, (BlockCell{UR, 12, 0}));
}
} // namespace
