#pragma once
#include "console/backends/terminal/picture_encoder.h"
#include <algorithm>
#include <array>
#include <vector>

namespace rideo {

using CellFlags = std::array<bool, Screen::Rows * Screen::Columns>;

// A page cell's place in the arrays of cells, row by row.
inline int cellIndex(int row, int column) {
  return (row - 1) * Screen::Columns + (column - 1);
}

namespace PictureBoxes {
// Few rectangles that together hold every changed cell and nothing but picture cells, so
// that an image sent for each never covers text.
std::vector<CellBox> covering(const CellFlags& changed, const CellFlags& picture);
} // namespace PictureBoxes
} // namespace rideo
