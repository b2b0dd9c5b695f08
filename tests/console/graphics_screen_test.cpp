/*
 * Draws on the headless graphics page and reads pixels back to check viewports, boxes, patterned
 * lines, image blocks and text. Drawing calls take coordinates relative to the viewport, while the
 * checks use absolute screen positions, so a viewport starting at y 10 shifts the expected rows by
 * 10. Boxes are clipped at the viewport's edge, but images that cross it are refused with a fatal
 * error.
 */
#include "console/console.h"
#include "console/fatal.h"
#include "console/graphics_screen.h"
#include "tests/support/fatal_message.h"
#include "tests/support/headless_run.h"
#include <gtest/gtest.h>
#include <vector>

using namespace rideo;

namespace {
struct GraphicsPage : ::testing::Test {
  // As a member this is constructed before SetUp runs, so the headless console is in place when
  // graphics mode is entered.
  HeadlessRun run;
  void SetUp() override { GraphicsScreen::enter(); }
  std::uint8_t px(int x, int y) { return run.screen().pixel(x, y); }
};

// A w x h block with every pixel of the given value.
std::vector<std::int16_t> solidImage(int w, int h, int value) {
  // Rows are padded to whole bytes: 10 pixels take (10 + 7) / 8 = 2 bytes in a plane.
  const int b = (w + 7) / 8;
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(w), 0, static_cast<std::uint8_t>(h),
                                     0};
  for (int j = 0; j < h; ++j)
    for (int plane = 0; plane < 4; ++plane)
      for (int k = 0; k < b; ++k) {
        std::uint8_t bits = 0;
        // The leftmost pixel is the highest bit. Value 6 is binary 0110, so it sets bits in planes
        // 1 and 2, and the padding past w stays 0.
        for (int bit = 0; bit < 8; ++bit)
          if (k * 8 + bit < w && (value >> plane & 1))
            bits |= 0x80 >> bit;
        bytes.push_back(bits);
      }
  if (bytes.size() % 2)
    bytes.push_back(0);
  std::vector<std::int16_t> words;
  // Bytes are paired low byte first, so 0x80 followed by 0x00 becomes the word 0x0080.
  for (std::size_t i = 0; i < bytes.size(); i += 2)
    words.push_back(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8));
  return words;
}

TEST_F(GraphicsPage, ViewportFillAndRelativeBox) {
  GraphicsScreen::setViewport(0, 10, 639, 60, 1);
  EXPECT_EQ(px(0, 9), 0);
  EXPECT_EQ(px(0, 10), 1);
  EXPECT_EQ(px(639, 60), 1);
  EXPECT_EQ(px(639, 61), 0);
  // Relative rows 0 to 50 land on screen rows 10 to 60, both ends included.
  GraphicsScreen::fillBox(42, 0, 46, 50, 2);
  EXPECT_EQ(px(42, 10), 2);
  EXPECT_EQ(px(46, 60), 2);
  EXPECT_EQ(px(47, 60), 1);
  EXPECT_EQ(px(41, 10), 1);
  GraphicsScreen::fillBox(610, 0, 606, 50, 4); // corners in either order
  EXPECT_EQ(px(606, 35), 4);
  GraphicsScreen::fillBox(630, -20, 700, 80, 3); // clipped
  EXPECT_EQ(px(639, 60), 3);
  EXPECT_EQ(px(639, 61), 0);
}

TEST_F(GraphicsPage, PatternedVerticalLine) {
  GraphicsScreen::setViewport(0, 10, 639, 60, 1);
  // 0xCCCC is 1100 repeated, read from the highest bit: two pixels drawn, then two left in the
  // viewport's colour.
  GraphicsScreen::line(100, 0, 100, 50, 14, 0xCCCC);
  const int expected[] = {14, 14, 1, 1, 14, 14, 1, 1};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(px(100, 10 + i), expected[i]) << i;
  EXPECT_EQ(px(100, 60), 1); // pixel 50 of the line: bit 15 - 50 % 16 = 13, a 0 bit
  GraphicsScreen::line(200.4f, 0, 200.4f, 50, 14, 0xFFFF);
  for (int y = 10; y <= 60; ++y)
    ASSERT_EQ(px(200, y), 14);
}

TEST_F(GraphicsPage, PatternStartsAtTheEndWithTheSmallerX) {
  // The pattern has its first bit alone set, so one pixel is drawn. It appears at x 0 although the
  // line is given from x 9.
  GraphicsScreen::line(9, 0, 0, 0, 5, 0x8000);
  EXPECT_EQ(px(0, 0), 5);
  EXPECT_EQ(px(9, 0), 0);
}

TEST_F(GraphicsPage, XorPutTwiceRestoresAndZeroIsTransparent) {
  GraphicsScreen::setViewport(0, 10, 639, 60, 1);
  auto image = solidImage(10, 6, 6);
  // Takes a copy of the whole page, so the comparisons below also catch stray changes outside the
  // image.
  const auto before = run.screen().pixels;
  GraphicsScreen::putImage(0, 4, image, PutMode::Xor);
  EXPECT_EQ(px(0, 14), 1 ^ 6);
  EXPECT_EQ(px(9, 19), 1 ^ 6);
  EXPECT_EQ(px(10, 19), 1);
  GraphicsScreen::putImage(0, 4, image, PutMode::Xor);
  EXPECT_EQ(run.screen().pixels, before);
  GraphicsScreen::putImage(3, 3, solidImage(5, 5, 0), PutMode::Xor);
  EXPECT_EQ(run.screen().pixels, before);
}

TEST_F(GraphicsPage, PlanesAndBitOrder) {
  // One row of 8 pixels: plane 0 = 0x80 (leftmost), plane 3 = 0x01 (rightmost).
  std::vector<std::int16_t> image = {8, 1, static_cast<std::int16_t>(0x0080),
                                     static_cast<std::int16_t>(0x0100)};
  // Unpacked low byte first, the two data words are 80 00 00 01, one byte for each plane.
  GraphicsScreen::putImage(0, 0, image, PutMode::Xor);
  EXPECT_EQ(px(0, 0), 1);
  EXPECT_EQ(px(7, 0), 8);
  EXPECT_EQ(px(3, 0), 0);
}

TEST_F(GraphicsPage, PutsReachingOutsideTheViewportFail) {
  GraphicsScreen::setViewport(0, 10, 639, 60, 1);
  auto image = solidImage(72, 47, 3);
  GraphicsScreen::putImage(568, 4, image, PutMode::Xor); // ends on x 639, y 50
  EXPECT_EQ(px(639, 60), 1 ^ 3);
  // One step further right would end on x 640, and one step further down on relative y 51, just
  // outside the viewport.
  EXPECT_THROW(GraphicsScreen::putImage(569, 4, image, PutMode::Xor), FatalError);
  EXPECT_THROW(GraphicsScreen::putImage(0, 5, image, PutMode::Xor), FatalError);
}

TEST_F(GraphicsPage, BlockClaimingMoreThanItHoldsIsRefused) {
  // 500 words are 1000 bytes, but the header set below asks for 4 + 1692 = 1696.
  std::vector<std::int16_t> image(500, 0);
  image[0] = 72;
  image[1] = 47; // 4 + 4 * 47 * 9 bytes > 1000
  EXPECT_THROW(GraphicsScreen::putImage(0, 0, image, PutMode::Xor), FatalError);
}

TEST_F(GraphicsPage, ViewportErrors) {
  // The refused cases are a viewport without width, a right edge past 639 and a negative top.
  EXPECT_EQ(fatalMessage([] { GraphicsScreen::setViewport(5, 10, 5, 60, -1); }),
            "Illegal function call");
  EXPECT_EQ(fatalMessage([] { GraphicsScreen::setViewport(0, 10, 640, 60, -1); }),
            "Illegal function call");
  EXPECT_EQ(fatalMessage([] { GraphicsScreen::setViewport(0, -1, 10, 60, -1); }),
            "Illegal function call");
  GraphicsScreen::setViewport(639, 60, 0, 10, 99); // corners reordered, colour capped at 15
  EXPECT_EQ(px(0, 10), 15);
}

TEST(GraphicsTextMode, ViewportIsIllegalInTheTextMode) {
  HeadlessRun run;
  EXPECT_EQ(fatalMessage([] { GraphicsScreen::setViewport(0, 0, 10, 10, -1); }),
            "Illegal function call");
}

TEST_F(GraphicsPage, SecondEnterKeepsThePicture) {
  GraphicsScreen::setViewport(0, 10, 639, 60, 1);
  GraphicsScreen::enter();
  EXPECT_EQ(px(0, 10), 1);
}

TEST_F(GraphicsPage, BackgroundColourFollowsSetColors) {
  Console::setColors(15, 5);
  EXPECT_EQ(run.screen().background, 5);
  Console::setColors(7, 0);
  EXPECT_EQ(run.screen().background, 0);
}

TEST_F(GraphicsPage, TextPaintsItsCellAndScrollsOnlyTheViewportRows) {
  GraphicsScreen::setViewport(0, 10, 639, 60, 1);
  // Text rows are 8 pixels high, so row 10 covers y 72 to 79, below the graphics viewport that
  // ends at y 60.
  Console::setTextViewport(10, 25);
  Console::locate(10);
  Console::print("\xDB"); // full block
  for (int y = 72; y < 80; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(px(x, y), 15);
  Console::locate(25);
  // Ending a line on the last text row scrolls rows 10 to 25 up by one.
  Console::printLine("");
  EXPECT_EQ(px(0, 72), 0); // row 10 scrolled away
  EXPECT_EQ(px(0, 10), 1); // the course area stays
}

TEST_F(GraphicsPage, ClearScopes) {
  GraphicsScreen::setViewport(0, 10, 639, 60, 1);
  Console::setTextViewport(10, 25);
  Console::locate(12, 5);
  Console::print("x");
  Console::clear(ClearScope::Graphics); // only the viewport, the cursor stays
  EXPECT_EQ(px(0, 10), 0);
  EXPECT_EQ(run.screen().cell(12, 5).ch, 'x');
  EXPECT_EQ(run.screen().cursorColumn, 6);
  Console::clear(ClearScope::Text);
  EXPECT_EQ(run.screen().cell(12, 5).ch, ' ');
  // Clearing the text moves the cursor to the first row of the text viewport, not to row 1.
  EXPECT_EQ(run.screen().cursorRow, 10);
}
} // namespace
