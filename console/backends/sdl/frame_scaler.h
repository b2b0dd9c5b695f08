#pragma once
#include "console/backends/sdl/frame_render.h"
#include <cstdint>
#include <vector>

// The frame brought to the size it is shown at. Each shown pixel averages the frame pixels
// its footprint covers: inside a frame pixel the colour is exact and only the pixels on a
// boundary blend, so every row and column keeps its size to within one pixel and glyphs
// stay crisp at any size.
struct ScaleTap {
  int source;
  int weight; // in 1/256
};

struct ScaledFrame {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels; // 0xAARRGGBB, width x height
  // Kept from one frame to the next while the size stays.
  std::vector<std::vector<ScaleTap>> columns, rows;
  std::vector<std::uint32_t> across;
};

namespace FrameScaler {
void scale(const Frame& frame, int width, int height, ScaledFrame& out);
} // namespace FrameScaler
