/*
 * Scales 640x400 frames to other sizes and checks the result against the source or against a
 * second, whole scaling. The first tests cover scale alone: exact copies, a plain colour, and
 * blending at borders. The later ones cover rescale, which works on an output that scale has
 * already filled, redraws the changed rows and returns the areas it touched.
 */
#include "console/backends/frame/frame_scaler.h"
#include <gtest/gtest.h>
#include <vector>

using namespace rideo;

namespace {
constexpr std::uint32_t Blue = 0xFF0000AA, Yellow = 0xFFFFFF55;

// A chequerboard of 8x16 cells, blue at the top left, so that neighbouring cells differ in both
// directions.
Frame stripes() {
  Frame frame;
  for (int y = 0; y < Frame::Height; ++y)
    for (int x = 0; x < Frame::Width; ++x)
      frame.pixels[y * Frame::Width + x] = (x / 8 + y / 16) % 2 ? Yellow : Blue;
  return frame;
}

TEST(FrameScaler, WholeNumberSizesCopyEveryPixelExactly) {
  const Frame frame = stripes();
  // The steps of 7 and 5 below share no divisor with 2 or 3, so the sampled points reach every
  // position inside an enlarged pixel.
  for (int factor : {1, 2, 3}) {
    ScaledFrame out;
    FrameScaler::scale(frame, Frame::Width * factor, Frame::Height * factor, out);
    for (int y = 0; y < out.height; y += 7)
      for (int x = 0; x < out.width; x += 5)
        ASSERT_EQ(out.pixels[y * out.width + x], frame.at(x / factor, y / factor))
            << factor << " " << x << "," << y;
  }
}

TEST(FrameScaler, OneColourStaysThatColourAtAnySize) {
  Frame frame;
  std::fill(frame.pixels.begin(), frame.pixels.end(), Yellow);
  // Sizes that are not whole multiples mix source pixels. The weights must add up to exactly one,
  // or rounding would darken a channel somewhere.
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
  // 480 / 400 is 1.2, so shown row 19 covers frame rows 15.83 to 16.67 and mixes both colours. Row
  // 37 ends at 31.67, still short of the next border at 32.
  FrameScaler::scale(frame, 640, 480, out);
  EXPECT_EQ(out.pixels[18 * 640], Blue);
  EXPECT_NE(out.pixels[19 * 640], Blue);
  EXPECT_NE(out.pixels[19 * 640], Yellow);
  EXPECT_EQ(out.pixels[20 * 640], Yellow);
  EXPECT_EQ(out.pixels[37 * 640], Yellow);
}
TEST(FrameScaler, RescalingTheChangedRowsGivesWhatAWholeScaleGives) {
  const Frame before = stripes();
  Frame after = before;
  std::vector<ChangedSpan> changed(Frame::Height);
  // A cyclist's band high up and a panel line lower down, as a quarter-step changes them.
  for (int y : {20, 21, 57, 119, 120, 250, 251, 399}) {
    const int from = y < 200 ? 100 : 0, to = y < 200 ? 159 : 639;
    // Both ends of a span are included, so 100 to 159 is 60 pixels. Rows left at their default
    // count as unchanged.
    changed[static_cast<std::size_t>(y)] = {from, to};
    for (int x = from; x <= to; ++x)
      after.pixels[y * Frame::Width + x] = 0xFFAA0000 + static_cast<std::uint32_t>(x);
  }
  for (auto [w, h] : {std::pair{640, 480}, {1120, 840}, {960, 720}, {701, 523}, {320, 240}}) {
    ScaledFrame partly, wholly;
    // The output must hold the earlier frame at the same size first, because rescale leaves the
    // unchanged rows as they are.
    FrameScaler::scale(before, w, h, partly);
    const std::vector<ShownArea> areas = FrameScaler::rescale(after, changed, w, h, partly);
    FrameScaler::scale(after, w, h, wholly);
    ASSERT_EQ(partly.pixels, wholly.pixels) << w << "x" << h;
    // Every pixel that differs from the frame before is inside what the rescale gave, and
    // the parts are runs of rows apart from each other, as narrow as the change.
    ScaledFrame earlier;
    FrameScaler::scale(before, w, h, earlier);
    std::vector<bool> covered(partly.pixels.size());
    int below = 0;
    for (const ShownArea& a : areas) {
      // The areas come from top to bottom and may touch but not overlap.
      EXPECT_GE(a.y, below) << w << "x" << h;
      below = a.y + a.height;
      for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x)
          covered[static_cast<std::size_t>(y) * w + x] = true;
    }
    for (std::size_t i = 0; i < covered.size(); ++i)
      ASSERT_TRUE(covered[i] || partly.pixels[i] == earlier.pixels[i]) << w << "x" << h << " " << i;
    ASSERT_EQ(areas.size(), 5u) << w << "x" << h; // 20-21, 57, 119-120, 250-251, 399
    // The first area is rows 20 and 21, whose change is 60 pixels wide. At 640 the limit is 63,
    // which leaves a little for blending at the sides; the fourth area changed over the full
    // width.
    EXPECT_LE(areas[0].width, 61 * w / Frame::Width + 2);
    EXPECT_EQ(areas[3].width, w);
  }
}

TEST(FrameScaler, ARescaleAtANewSizeScalesEverything) {
  const Frame frame = stripes();
  ScaledFrame out;
  FrameScaler::scale(frame, 640, 480, out);
  const std::vector<ShownArea> areas =
      FrameScaler::rescale(frame, std::vector<ChangedSpan>(Frame::Height), 800, 600, out);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].x, 0);
  EXPECT_EQ(areas[0].y, 0);
  EXPECT_EQ(areas[0].width, 800);
  EXPECT_EQ(areas[0].height, 600);
  ScaledFrame fresh;
  FrameScaler::scale(frame, 800, 600, fresh);
  EXPECT_EQ(out.pixels, fresh.pixels);
}
} // namespace
