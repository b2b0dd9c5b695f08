#pragma once
#include "console/device/device_state.h"
#include <cstdint>

namespace rideo {

// Cells and their pixels as the console services change them, in either display mode.
namespace ScreenCells {
// Writes one character in the current colours; in the graphics mode paints its 8x8 cell.
void put(DeviceState& state, int row, int column, std::uint8_t code);
// Blanks rows top to bottom in the current colours (pixel value 0 in the graphics mode).
void blankRows(DeviceState& state, int top, int bottom);
// Moves rows top + 1 to bottom up by one and blanks the bottom row.
void scrollUp(DeviceState& state, int top, int bottom);
// Marks the cells over a pixel rectangle as holding graphics.
void markGraphic(DeviceState& state, int left, int top, int right, int bottom);
// Records that the screen changed, for the backends.
inline void touch(DeviceState& state) {
  ++state.screen.version;
}
} // namespace ScreenCells
} // namespace rideo
