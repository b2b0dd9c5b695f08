/*
 * Checks the arithmetic that places a 4:3 picture in a window and picks the first window's size.
 * Tables give results worked out by hand, with odd and very small sizes among them, and a sweep
 * over many sizes checks the rules that must hold for all of those.
 */
#include "console/backends/sdl/present_geometry.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
TEST(PresentGeometry, LargestCentredFourByThree) {
  struct Case {
    int outputWidth, outputHeight;
    PresentGeometry expected;
  };
  // The shorter side sets the scale and the rest is halved: 1920x1080 gives a width of 1080 * 4 /
  // 3 = 1440 and a left edge of (1920 - 1440) / 2 = 240. Divisions round down, so 100x50 gives a
  // width of 66 and a left edge of 17.
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}}, // pillarbox
      {800, 480, {80, 0, 640, 480}},
      {640, 800, {0, 160, 640, 480}}, // letterbox
      {2560, 1440, {320, 0, 1920, 1440}},
      {321, 240, {0, 0, 320, 240}}, // the odd column goes to the right
      {100, 50, {17, 0, 66, 50}},   // smaller than the frame
  };
  for (const Case& c : cases) {
    const PresentGeometry g = Present::geometry(c.outputWidth, c.outputHeight);
    SCOPED_TRACE(std::to_string(c.outputWidth) + "x" + std::to_string(c.outputHeight));
    EXPECT_EQ(g.x, c.expected.x);
    EXPECT_EQ(g.y, c.expected.y);
    EXPECT_EQ(g.width, c.expected.width);
    EXPECT_EQ(g.height, c.expected.height);
  }
}

TEST(PresentGeometry, FirstWindowIsTheLargestFourByThreeThatFitsWithAMargin) {
  struct Case {
    int usableWidth, usableHeight, width, height;
  };
  // The expected sizes are all multiples of 160x120. The margin shows in the first two rows: a
  // height of 768 takes 720 and leaves 48, but 741 would leave only 21 and so drops to 600. The
  // lower limit of 320x240 holds even where the display is smaller, as with 300x200.
  const Case cases[] = {
      {1366, 768, 960, 720},                          // a laptop
      {1366, 741, 800, 600},                          // the same under a panel
      {1920, 1080, 1280, 960},                        //
      {1920, 1050, 1280, 960},                        //
      {1280, 800, 960, 720},                          //
      {1024, 768, 960, 720},                          // narrower than high enough
      {800, 600, 640, 480},                           //
      {640, 480, 480, 360},                           //
      {3840, 2160, 2720, 2040}, {300, 200, 320, 240}, // never smaller than half the frame
      {0, 0, 320, 240},                               // the display told nothing
  };
  for (const Case& c : cases) {
    const WindowSize size = Present::firstWindow(c.usableWidth, c.usableHeight);
    EXPECT_EQ(size.width, c.width) << c.usableWidth << "x" << c.usableHeight;
    EXPECT_EQ(size.height, c.height) << c.usableWidth << "x" << c.usableHeight;
  }
}

TEST(PresentGeometry, AlwaysFitsTheOutput) {
  // The uneven steps try about 8000 shapes, from very tall to very wide, in place of 12 million.
  for (int w = 1; w <= 4000; w += 37)
    for (int h = 1; h <= 3000; h += 41) {
      const PresentGeometry g = Present::geometry(w, h);
      // An output under 4 pixels wide or 3 high may be overrun, but only up to that size.
      ASSERT_LE(g.x + g.width, std::max(w, 4));
      ASSERT_LE(g.y + g.height, std::max(h, 3));
      ASSERT_GE(g.width * 3, g.height * 4 - 4); // 4:3 to within a pixel
      ASSERT_LE(g.width * 3, g.height * 4 + 4);
    }
}
} // namespace
