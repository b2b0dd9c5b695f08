/*
 * Draws a few pixels on a graphics screen, writes it as a PNG and has ImageMagick decode the file,
 * so that the picture is judged by another program than its writer. The decoded bytes must match,
 * pixel by pixel, the frame that FrameRender gives for the same screen.
 */
#include "console/backends/frame/frame_render.h"
#include "tests/support/command_output.h"
#include "tests/support/test_paths.h"
#include "tools/screen_png.h"
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using namespace rideo;

// The screen shot read back by ImageMagick's identify.
namespace {

TEST(ScreenPng, WritesTheScreenAsTheWindowDrawsIt) {
  Screen screen;
  screen.mode = DisplayMode::Graphics;
  screen.background = 5;
  screen.pixel(639, 199) = 14;
  screen.pixel(100, 50) = 12;
  const std::string path = (TestPaths::freshFolder("screen_png") / "shot.png").string();
  writeScreenPng(screen, path);

  EXPECT_EQ(TestCommands::output("identify -format '%w %h %[channels]' '" + path + "'"),
            "640 400 srgb");
  const std::string rgb =
      TestCommands::output("stream -map rgb -storage-type char '" + path + "' - 2>/dev/null");
  // Three bytes for each pixel. The loop below indexes up to the last of them, so a short output
  // has to stop the test here.
  ASSERT_EQ(rgb.size(), 640u * 400 * 3);
  const Frame frame = FrameRender::render(screen);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * 640 + x) * 3;
      ASSERT_EQ((Rgb{static_cast<std::uint8_t>(rgb[at]), static_cast<std::uint8_t>(rgb[at + 1]),
                     static_cast<std::uint8_t>(rgb[at + 2])}),
                rgbOf(frame.at(x, y)))
          << x << "," << y;
    }
  // Screen row y reaches picture row 2y + 1: 199 gives 399, and 50 gives 101.
  EXPECT_EQ(rgbOf(frame.at(639, 399)), Palette[14]);
  EXPECT_EQ(rgbOf(frame.at(100, 101)), Palette[12]);
  EXPECT_EQ(rgbOf(frame.at(0, 0)), Palette[5]);
}

TEST(ScreenPng, AnUnwritablePathIsItsReason) {
  const auto path = TestPaths::freshFolder("screen_png_missing") / "no" / "such" / "shot.png";
  try {
    writeScreenPng(Screen{}, path.string());
    FAIL() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot create " + path.string() + ": No such file or directory");
  }
}
} // namespace
