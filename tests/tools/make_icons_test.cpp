/*
 * Runs the icon tool through the shell on the picture file and measures the PNGs it writes.
 * ImageMagick turns each PNG into a width, a height, a colour type and a flat pixel buffer, and
 * the alpha values then tell drawn pixels from empty ones. The good run checks size, clear
 * corners, margins and extent; the bad runs check for exit code 1 and for the absence of an icon.
 */
#include "tests/support/command_output.h"
#include "tests/support/test_paths.h"
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// The icon tool run on our picture file, its PNGs read back.
namespace {
namespace fs = std::filesystem;

struct Image {
  int width = 0, height = 0, colourType = -1;
  std::vector<std::uint8_t> rgba;
  // Four bytes a pixel, row by row, alpha last: in an image 16 wide, pixel (2, 1) has its alpha at
  // (16 + 2) * 4 + 3 = 75. The point must lie inside the image.
  int alpha(int x, int y) const { return rgba[static_cast<std::size_t>((y * width + x) * 4 + 3)]; }
};

// Read by ImageMagick: identify for the header, stream for the pixels.
Image readPng(const fs::path& path) {
  Image image;
  std::istringstream header(
      TestCommands::output("identify -format '%w %h %[channels]' '" + path.string() + "'"));
  std::string channels;
  header >> image.width >> image.height >> channels;
  // Uses the PNG numbers for colour types. If identify gives nothing, channels stays empty and the
  // result is -1.
  image.colourType = channels == "srgba" ? 6 : channels == "srgb" ? 2 : -1;
  // The rgba map gives four bytes a pixel even for a PNG without alpha, so the buffer's size alone
  // does not prove transparency.
  const std::string pixels = TestCommands::output("stream -map rgba -storage-type char '" +
                                                  path.string() + "' - 2>/dev/null");
  image.rgba.assign(pixels.begin(), pixels.end());
  return image;
}

int run(const std::string& command) {
  return WEXITSTATUS(std::system(command.c_str()));
}

TEST(MakeIcons, EachSizeIsTheRiderCentredOnATransparentSquare) {
  const fs::path folder = TestPaths::freshFolder("icons");
  ASSERT_EQ(run(std::string(RIDEO_MAKE_ICONS) + " " + RIDEO_PICTURE_FILE + " " + folder.string() +
                " 16 48 256"),
            0);
  for (int size : {16, 48, 256}) {
    SCOPED_TRACE(size);
    const Image icon = readPng(folder / ("rideometrics-" + std::to_string(size) + ".png"));
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    EXPECT_EQ(icon.colourType, 6); // RGBA
    ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(size * size * 4));
    for (int corner : {0, size - 1})
      EXPECT_EQ(icon.alpha(corner, corner), 0);
    // The bounds start inside out, so the first drawn pixel sets all four.
    int left = size, right = -1, top = size, bottom = -1, opaque = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (icon.alpha(x, y) > 0) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
          opaque += icon.alpha(x, y) >= 128;
        }
    EXPECT_GT(opaque, size * size / 20) << "hardly anything drawn";
    // Compares the two margins: at size 48, columns 5 to 41 leave 5 and 6, a difference of 1 where
    // 48 / 8 + 1 = 7 is allowed.
    EXPECT_LE(std::abs(left - (size - 1 - right)), size / 8 + 1) << "not centred across";
    EXPECT_LE(std::abs(top - (size - 1 - bottom)), size / 8 + 1) << "not centred down";
    EXPECT_GE(right - left + 1, size * 3 / 4) << "not as large as the square allows";
  }
}

TEST(MakeIcons, ABadPictureFileOrSizeFailsWithoutWriting) {
  const fs::path folder = TestPaths::freshFolder("icons-bad");
  const std::string tool = RIDEO_MAKE_ICONS;
  // Leaves a file of no bytes, which unlike missing.pic can be opened.
  std::ofstream(folder / "empty.pic").close();
  EXPECT_EQ(run(tool + " " + (folder / "missing.pic").string() + " " + folder.string() +
                " 16 2>/dev/null"),
            1);
  EXPECT_EQ(
      run(tool + " " + (folder / "empty.pic").string() + " " + folder.string() + " 16 2>/dev/null"),
      1);
  EXPECT_EQ(run(tool + " " + RIDEO_PICTURE_FILE + " " + folder.string() + " 0 2>/dev/null"), 1);
  EXPECT_FALSE(fs::exists(folder / "rideometrics-16.png"));
}
} // namespace
