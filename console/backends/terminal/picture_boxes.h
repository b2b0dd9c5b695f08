#pragma once
#include "console/backends/terminal/picture_encoder.h"
#include <algorithm>
#include <array>
#include <vector>

using CellFlags = std::array<bool, Screen::Rows * Screen::Columns>;

namespace PictureBoxes {
// Few rectangles that together hold every changed cell and nothing but picture cells, so
// that an image sent for each never covers text.
std::vector<CellBox> covering(const CellFlags& changed, const CellFlags& picture);
} // namespace PictureBoxes
