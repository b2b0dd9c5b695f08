#pragma once
#include "console/backend/screen.h"
#include "console/backends/common/palette.h"
#include <cstdint>
#include <vector>

namespace rideo {

// The screen as the window shows it before scaling: 80x25 cells of 8x16 pixels in the text
// mode, the 640x200 page with every row doubled in the graphics mode. One pixel is
// 0xAARRGGBB. Each cell is 8 pixels wide and 16 high in either mode.
struct Frame {
  static constexpr int Width = 640;
  static constexpr int Height = 400;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(Width * Height);
  std::uint32_t at(int x, int y) const { return pixels[y * Width + x]; }
};

constexpr std::uint32_t argbOf(Rgb c) {
  return 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}
constexpr Rgb rgbOf(std::uint32_t argb) {
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
          static_cast<std::uint8_t>(argb)};
}

namespace FrameRender {
// The frame's pixel row `y`, Frame::Width pixels at `out`.
void renderRow(const Screen& screen, int y, std::uint32_t* out);
// Blinking foregrounds show steady; the cursor is an underline in its cell's colour.
void render(const Screen& screen, Frame& frame);
Frame render(const Screen& screen);
} // namespace FrameRender
} // namespace rideo
