#pragma once
#include "console/backend/screen.h"
#include <cstdint>

// A graphics cell as one quadrant block character: each 4x4 quarter of its 8x8 pixels
// shows either the foreground or the background colour.
struct BlockCell {
  std::uint8_t quadrants = 0; // bit 0 upper left, 1 upper right, 2 lower left, 3 lower right
  std::uint8_t fg = 0;        // colours 0 to 15, pixel value 0 already shown as the background
  std::uint8_t bg = 0;
  friend bool operator==(const BlockCell&, const BlockCell&) = default;
};

namespace BlockCells {
// The cell's most common colour is the background; a quarter with any other pixel in it
// shows that pixel's colour, so lines one pixel thin stay visible.
BlockCell fromPixels(const Screen& screen, int row, int column);
} // namespace BlockCells
