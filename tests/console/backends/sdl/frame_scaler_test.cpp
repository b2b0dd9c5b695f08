/*
 * Checks how a frame is resized, using pictures whose right result can be worked out by hand.
 * Whole multiples must copy pixels unchanged, a single colour must survive any size, and a
 * fractional stretch may mix colours only where two of them meet.
 */
#include "console/backends/sdl/frame_scaler.h"
#include <gtest/gtest.h>

namespace {
constexpr std::uint32_t Blue = 0xFF0000AA, Yellow = 0xFFFFFF55;

// A chequerboard of cells 8 wide and 16 high: (0,0) is blue, (8,0) and (0,16) are yellow, (8,16)
// is blue again.
Frame stripes() {
  Frame frame;
  for (int y = 0; y < Frame::Height; ++y)
    for (int x = 0; x < Frame::Width; ++x)
      frame.pixels[y * Frame::Width + x] = (x / 8 + y / 16) % 2 ? Yellow : Blue;
  return frame;
}

TEST(FrameScaler, WholeNumberSizesCopyEveryPixelExactly) {
  const Frame frame = stripes();
  for (int factor : {1, 2, 3}) {
    ScaledFrame out;
    FrameScaler::scale(frame, Frame::Width * factor, Frame::Height * factor, out);
    // The steps 7 and 5 share no factor with 2 or 3, so the samples fall on every position inside
    // an enlarged pixel. At factor 3, shown (5,7) must equal frame (1,2).
    for (int y = 0; y < out.height; y += 7)
      for (int x = 0; x < out.width; x += 5)
        ASSERT_EQ(out.pixels[y * out.width + x], frame.at(x / factor, y / factor))
            << factor << " " << x << "," << y;
  }
}

TEST(FrameScaler, OneColourStaysThatColourAtAnySize) {
  Frame frame;
  std::fill(frame.pixels.begin(), frame.pixels.end(), Yellow);
  // Larger, uneven and smaller sizes. Blend weights that did not add up to a whole would shift the
  // colour here.
  for (auto [w, h] : {std::pair{640, 480}, {1440, 1080}, {333, 250}, {97, 73}}) {
    ScaledFrame out;
    FrameScaler::scale(frame, w, h, out);
    ASSERT_EQ(out.pixels.size(), static_cast<std::size_t>(w) * h);
    for (std::uint32_t p : out.pixels)
      ASSERT_EQ(p, Yellow) << w << "x" << h;
  }
}

TEST(FrameScaler, OnlyBoundaryRowsBlendWhenStretchedTo480) {
  // Rows 0 to 15 blue, 16 to 31 yellow: frame row 16 starts at shown row 19.2.
  const Frame frame = stripes();
  ScaledFrame out;
  // Each shown row covers 1/1.2 of a frame row. Shown row 19 spans frame rows 15.83 to 16.67 and
  // so mixes both colours, row 18 ends at 15.83 and row 20 starts at 16.67. Column 0 is read
  // because the width is unchanged.
  FrameScaler::scale(frame, 640, 480, out);
  EXPECT_EQ(out.pixels[18 * 640], Blue);
  EXPECT_NE(out.pixels[19 * 640], Blue);
  EXPECT_NE(out.pixels[19 * 640], Yellow);
  EXPECT_EQ(out.pixels[20 * 640], Yellow);
  EXPECT_EQ(out.pixels[37 * 640], Yellow);
}
} // namespace
