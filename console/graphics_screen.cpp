/*
 * Draws boxes, patterned lines and xor-ed images into the pixel page of the shared DeviceState.
 * enter must come first, since the other calls fail outside graphics mode. Drawing calls round
 * their coordinates, add the viewport's origin, write pixels and then mark the touched rectangle
 * through ScreenCells. Boxes and lines are clipped at the viewport, while an image that does not
 * fit is refused whole.
 */
#include "console/graphics_screen.h"
#include "console/device/device_state.h"
#include "console/device/screen_cells.h"
#include "console/devices.h"
#include "console/fatal.h"
#include "console/image_block.h"
#include "console/run_time_errors.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rideo {

namespace {
using RunTimeError::IllegalFunctionCall;

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int nearest(float value) {
  return static_cast<int>(std::lround(value));
}

// Called first by the drawing functions, so a wrong mode is reported before any bad argument.
DeviceState& graphicsState(Where where) {
  DeviceState& state = Devices::state();
  if (state.screen.mode != DisplayMode::Graphics)
    fail(IllegalFunctionCall, where);
  return state;
}

// While no viewport is set, coordinates count from the page's own corner.
int origin(const GraphicsViewport& v, bool x) {
  return v.set ? (x ? v.left : v.top) : 0;
}

void checkColour(int colour, Where where) {
  if (colour < 0 || colour > 15)
    fail(IllegalFunctionCall, where);
}

// All four edges belong to the viewport.
bool inside(const GraphicsViewport& v, int x, int y) {
  return x >= v.left && x <= v.right && y >= v.top && y <= v.bottom;
}

// Takes page coordinates with the corners in either order. The clipping keeps the row fill within
// the page, and a box wholly outside leaves left > right or top > bottom and draws nothing.
void fillRectangle(DeviceState& state, int x1, int y1, int x2, int y2, int colour) {
  const GraphicsViewport& v = state.viewport;
  const int left = std::max(std::min(x1, x2), v.left), right = std::min(std::max(x1, x2), v.right);
  const int top = std::max(std::min(y1, y2), v.top), bottom = std::min(std::max(y1, y2), v.bottom);
  if (left > right || top > bottom)
    return;
  for (int y = top; y <= bottom; ++y)
    std::fill_n(&state.screen.pixel(left, y), right - left + 1, static_cast<std::uint8_t>(colour));
  ScreenCells::markGraphic(state, left, top, right, bottom);
}
} // namespace

namespace GraphicsScreen {
void enter(Where) {
  DeviceState& state = Devices::state();
  // Entering again keeps the picture, viewport and colours as they are.
  if (state.screen.mode == DisplayMode::Graphics)
    return;
  state.screen.mode = DisplayMode::Graphics;
  state.screen.pixels.fill(0);
  state.screen.background = 0;
  state.background = 0;
  state.foreground = 15;
  state.viewport = GraphicsViewport{};
  state.viewTop = 1;
  state.viewBottom = 24;
  state.screen.cells.fill(Cell{' ', 15, 0, false});
  ScreenCells::touch(state);
}

void setViewport(int x1, int y1, int x2, int y2, int fillColour, Where where) {
  DeviceState& state = graphicsState(where);
  if (x1 > x2)
    std::swap(x1, x2);
  if (y1 > y2)
    std::swap(y1, y2);
  // Runs after the swaps, so testing x1 and y1 against 0 and x2 and y2 against the size covers
  // both corners. A viewport is at least two pixels wide and high.
  if (x1 == x2 || y1 == y2 || x1 < 0 || x2 >= Screen::Width || y1 < 0 || y2 >= Screen::Height)
    fail(IllegalFunctionCall, where);
  if (fillColour < -1)
    fail(IllegalFunctionCall, where);
  // Set before the fill, because fillRectangle clips to the viewport in the state.
  state.viewport = GraphicsViewport{true, x1, y1, x2, y2};
  // -1 asks for no fill; colours above 15 are drawn as 15.
  if (fillColour != -1)
    fillRectangle(state, x1, y1, x2, y2, std::min(fillColour, 15));
  ScreenCells::touch(state);
}

void fillBox(float x1, float y1, float x2, float y2, int colour, Where where) {
  DeviceState& state = graphicsState(where);
  checkColour(colour, where);
  const int ox = origin(state.viewport, true), oy = origin(state.viewport, false);
  fillRectangle(state, nearest(x1) + ox, nearest(y1) + oy, nearest(x2) + ox, nearest(y2) + oy,
                colour);
}

void line(float fx1, float fy1, float fx2, float fy2, int colour, std::uint16_t pattern,
          Where where) {
  DeviceState& state = graphicsState(where);
  checkColour(colour, where);
  const GraphicsViewport& v = state.viewport;
  const int ox = origin(v, true), oy = origin(v, false);
  int x1 = nearest(fx1) + ox, y1 = nearest(fy1) + oy, x2 = nearest(fx2) + ox,
      y2 = nearest(fy2) + oy;
  // Ordering the ends by x also fixes where the pattern starts, so a line given backwards looks
  // the same. The loop then only ever steps x upwards.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // Bresenham from the end with the smaller x; the pattern runs along the pixels drawn.
  const int dx = x2 - x1, dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // error weighs the x step against the y step. From (0,0) to (3,1), dx is 3, dy is -1 and error
  // starts at 2, which gives the pixels (0,0), (1,0), (2,1), (3,1). The pattern is read from its
  // top bit down.
  int error = dx + dy, x = x1, y = y1, bit = 15;
  // Starts inside out, so the first pixel drawn sets all four bounds; right stays -1 when none is
  // drawn.
  int left = Screen::Width, top = Screen::Height, right = -1, bottom = -1;
  for (;;) {
    if ((pattern >> bit) & 1 && inside(v, x, y)) {
      state.screen.pixel(x, y) = static_cast<std::uint8_t>(colour);
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
    // Advances on skipped and clipped pixels too, so clipping does not shift the dashes. After bit
    // 0 the pattern starts over at bit 15.
    bit = bit == 0 ? 15 : bit - 1;
    if (x == x2 && y == y2)
      break;
    // Taken before either step changes error: both tests must see the same value for a diagonal
    // move to come out right.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      ++x;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
  if (right >= 0)
    ScreenCells::markGraphic(state, left, top, right, bottom);
}

void putImage(float fx, float fy, std::span<const std::int16_t> image, PutMode, Where where) {
  DeviceState& state = graphicsState(where);
  const GraphicsViewport& v = state.viewport;
  // A block claiming more rows than it holds is refused rather than read past its end.
  const std::optional<ImageBlock::Size> size = ImageBlock::sizeOf(image);
  if (!size)
    fail(IllegalFunctionCall, where);
  const int width = size->width, height = size->height;
  const int x = nearest(fx) + origin(v, true), y = nearest(fy) + origin(v, false);
  const GraphicsViewport area = v.set ? v : GraphicsViewport{};
  // Testing two opposite corners is enough for a rectangle. At x = 632 on the full page, a width
  // of 8 ends at 639 and fits; 9 would fail. This comes before the first pixel write, so a refused
  // image leaves the page untouched.
  if (!inside(area, x, y) || !inside(area, x + width - 1, y + height - 1))
    fail(IllegalFunctionCall, where);
  for (int j = 0; j < height; ++j) {
    std::uint8_t* row = &state.screen.pixel(x, y + j);
    // Xor makes a second put of the same image at the same place restore what was there.
    for (int i = 0; i < width; ++i)
      row[i] ^= ImageBlock::valueAt(image, i, j);
  }
  ScreenCells::markGraphic(state, x, y, x + width - 1, y + height - 1);
}
} // namespace GraphicsScreen
} // namespace rideo
