#pragma once
#include "console/backend/screen.h"
#include "console/backends/terminal/graphics_mode.h"
#include <cstdint>
#include <string>
#include <vector>

namespace rideo {

// A rectangle of text cells, rows and columns counted from 1, corners included.
struct CellBox {
  int top = 1;
  int left = 1;
  int bottom = 1;
  int right = 1;
  friend bool operator==(const CellBox&, const CellBox&) = default;
};

// One cell of the symbol modes: a character in two of the sixteen colours.
struct SymbolCell {
  char32_t symbol = U' ';
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
};

// The page's pixels as the terminal shows them.
namespace PictureEncoder {
// A page pixel's colour 0 to 15 as shown, colour 0 the page's background.
inline std::uint8_t shown(const Screen& screen, int x, int y) {
  const std::uint8_t p = screen.pixel(x, y) & 15;
  return p == 0 ? (screen.background & 15) : p;
}
// The box's pixels as colours 0 to 15, row by row, each cell scaled to cellWidth by
// cellHeight pixels without blending, so that no line of one pixel is lost.
std::vector<std::uint8_t> scaled(const Screen& screen, const CellBox& box, int cellWidth,
                                 int cellHeight);
// The box as one iTerm2 inline image (through libchafa), drawn from the cursor's cell.
std::string iterm(const Screen& screen, const CellBox& box, int cellWidth, int cellHeight);
// The best-fitting character for each cell of the box, row by row (SymbolFit), the long
// thin marks widened so that they stay visible; Blocks keeps to the half blocks every
// console font has.
std::vector<SymbolCell> symbols(const Screen& screen, const CellBox& box, GraphicsMode mode);
} // namespace PictureEncoder
} // namespace rideo
