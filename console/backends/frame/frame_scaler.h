#pragma once
#include "console/backends/frame/frame_render.h"
#include <cstdint>
#include <vector>

namespace rideo {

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

// The columns of one frame row that changed, first to last; none when first > last.
struct ChangedSpan {
  int first = Frame::Width, last = -1;
  bool any() const { return first <= last; }
};

// A rectangle of the shown frame that a scale rewrote.
struct ShownArea {
  int x = 0, y = 0, width = 0, height = 0;
};

namespace FrameScaler {
// Gives the whole shown frame as its one area.
std::vector<ShownArea> scale(const Frame& frame, int width, int height, ScaledFrame& out);
// As scale, when `out` holds an earlier frame at this size and `changed` gives, for each frame
// row, the columns that differ from it: a quarter-step changes a few small places, and only
// what is made from them is worked out again. It gives what it rewrote: each run of shown
// rows made from changed rows, as wide as the columns made from the changed ones, top to
// bottom. Anything else scales the whole frame.
std::vector<ShownArea> rescale(const Frame& frame, const std::vector<ChangedSpan>& changed,
                               int width, int height, ScaledFrame& out);
} // namespace FrameScaler
} // namespace rideo
