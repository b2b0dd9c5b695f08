/*
 * Tests SymbolFit::fit, which turns a cell of 8 by 8 pixels into one character with a foreground
 * and a background colour. Each row of the table draws its cell as digits, which cell turns into
 * palette numbers, and the test compares the character and both colours with those expected.
 */
#include "console/backends/terminal/symbol_fit.h"
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace rideo;

namespace {
// A cell drawn as eight rows of eight colour digits (hexadecimal).
std::array<std::uint8_t, 64> cell(const std::vector<std::string>& rows) {
  // Stored row by row, so pixel (x, y) is at y * 8 + x. There must be eight strings of eight
  // digits, as neither count is checked; a character that is not hexadecimal makes stoi throw.
  std::array<std::uint8_t, 64> pixels{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      pixels[y * 8 + x] = static_cast<std::uint8_t>(std::stoi(rows[y].substr(x, 1), nullptr, 16));
  return pixels;
}

struct FitCase {
  std::string name;
  std::vector<std::string> rows;
  bool blocksOnly;
  char32_t symbol;
  int fg, bg;
};

// Many shapes can be drawn in two ways with the colours swapped, so the rows also fix which way is
// taken. The diagonal could be U+259A with 1 on 14, but U+259E with 14 on 1 is expected. In the
// last row the half block covers four columns where colour 1 fills three, so 8 of the 64 pixels
// differ.
const std::vector<FitCase> Cases = {
    {"one colour is a space on it",
     {"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111",
      "11111111"},
     false,
     U' ',
     1,
     1},
    {"a quadrant of red",
     {"11111111", "11111111", "11111111", "11111111", "11114444", "11114444", "11114444",
      "11114444"},
     false,
     U'\u2597',
     4,
     1},
    {"three eighths from the left",
     {"eee11111", "eee11111", "eee11111", "eee11111", "eee11111", "eee11111", "eee11111",
      "eee11111"},
     false,
     U'\u258D',
     14,
     1},
    {"two eighths from the right, as six from the left on the mark's colour",
     {"111111ee", "111111ee", "111111ee", "111111ee", "111111ee", "111111ee", "111111ee",
      "111111ee"},
     false,
     U'\u258A',
     1,
     14},
    {"a thin line across the middle",
     {"11111111", "11111111", "11111111", "88888888", "11111111", "11111111", "11111111",
      "11111111"},
     false,
     U'\u2500',
     8,
     1},
    {"the two colours it is made of, never a blend",
     {"1111eeee", "1111eeee", "1111eeee", "1111eeee", "eeee1111", "eeee1111", "eeee1111",
      "eeee1111"},
     false,
     U'\u259E',
     14,
     1},
    {"the console's half blocks only, on the commonest colour",
     {"111eeeee", "111eeeee", "111eeeee", "111eeeee", "111eeeee", "111eeeee", "111eeeee",
      "111eeeee"},
     true,
     U'\u258C',
     1,
     14},
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.name;
}

class SymbolFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(SymbolFitTable, TheCellsOwnColoursInTheBestShape) {
  const FitCase& c = GetParam();
  const SymbolCell got = SymbolFit::fit(cell(c.rows), c.blocksOnly);
  // Compared as integers, so a failure prints the code points as numbers.
  EXPECT_EQ(static_cast<std::uint32_t>(got.symbol), static_cast<std::uint32_t>(c.symbol));
  EXPECT_EQ(got.fg, c.fg);
  EXPECT_EQ(got.bg, c.bg);
}

// Test names may not hold spaces or commas, which the rows' names do, so the index is used: Case0,
// Case1.
INSTANTIATE_TEST_SUITE_P(Terminal, SymbolFitTable, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });
} // namespace
