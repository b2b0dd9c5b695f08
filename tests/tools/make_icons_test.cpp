#include "tests/support/test_paths.h"
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include <zlib.h>

// The icon tool run on our picture file, its PNGs read back.
namespace {
namespace fs = std::filesystem;

struct Image {
  int width = 0, height = 0, colourType = -1;
  std::vector<std::uint8_t> rgba;
  int alpha(int x, int y) const { return rgba[static_cast<std::size_t>((y * width + x) * 4 + 3)]; }
};

std::uint32_t bigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

Image readPng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  Image image;
  const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || !std::equal(signature.begin(), signature.end(), bytes.begin()))
    return image;
  std::vector<std::uint8_t> packed;
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = bigEndian(bytes, at);
    const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
    if (type == "IHDR") {
      image.width = static_cast<int>(bigEndian(bytes, at + 8));
      image.height = static_cast<int>(bigEndian(bytes, at + 12));
      image.colourType = bytes[at + 17];
    } else if (type == "IDAT") {
      packed.insert(packed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    }
    at += 12 + length;
  }
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4 + 1;
  std::vector<std::uint8_t> raw(stride * static_cast<std::size_t>(image.height));
  uLongf size = static_cast<uLongf>(raw.size());
  if (::uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK)
    return {};
  for (std::size_t row = 0; row < static_cast<std::size_t>(image.height); ++row)
    image.rgba.insert(image.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(row * stride + 1),
                      raw.begin() + static_cast<std::ptrdiff_t>((row + 1) * stride));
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
    int left = size, right = -1, top = size, bottom = -1, opaque = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (icon.alpha(x, y) > 0) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
          opaque += icon.alpha(x, y) >= 128;
        }
    EXPECT_GT(opaque, size * size / 20) << "hardly anything drawn";
    EXPECT_LE(std::abs(left - (size - 1 - right)), size / 8 + 1) << "not centred across";
    EXPECT_LE(std::abs(top - (size - 1 - bottom)), size / 8 + 1) << "not centred down";
    EXPECT_GE(right - left + 1, size * 3 / 4) << "not as large as the square allows";
  }
}

TEST(MakeIcons, ABadPictureFileOrSizeFailsWithoutWriting) {
  const fs::path folder = TestPaths::freshFolder("icons-bad");
  const std::string tool = RIDEO_MAKE_ICONS;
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
